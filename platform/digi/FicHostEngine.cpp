/*
 * Keeps a copy of the last well-formed token dispatched to it, behind one mutex, so that it can be
 * read back later, and reports a fixed engine version.
 */
#include "FicHostEngine.h"

#include <mutex>

namespace
{
constexpr int32_t kEngineVersion = 0x0A21;  // 10.2.1

std::mutex& TokenMutex()
{
  static std::mutex mutex;
  return mutex;
}

SFicSDSToken& LastToken()
{
  static SFicSDSToken token{};
  return token;
}
}  // namespace

int32_t FicGetVersion()
{
  return kEngineVersion;
}

ComponentResult FicSDSDispatchToken(const SFicSDSToken* token)
{
  // A refused token leaves the stored one unchanged.
  if (!token || token->length != kSDSTokenLength) return DIGI_ERR_BAD_ARGUMENT;
  std::lock_guard<std::mutex> lock(TokenMutex());
  LastToken() = *token;
  return kNoErr;
}

SFicSDSToken FicLastDispatchedToken()
{
  std::lock_guard<std::mutex> lock(TokenMutex());
  return LastToken();
}

void DirectMidi_FreeClient(void*) {}
