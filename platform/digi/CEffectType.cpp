/*
 * Translates between channel counts and stem format codes through one table indexed by channel
 * count, and stores an effect type's identifiers, stem formats and process creator for later
 * reading.
 */
#include "CEffectType.h"

namespace
{
constexpr int32_t kStemFormats[] = {-1, 0, 1, 2, 3, 5, 6, 8, 12};
constexpr int kMaxStemChannels = 8;
constexpr int32_t kNoStemFormat = -1;
}  // namespace

int32_t StemFormatOfChannels(int channels)
{
  if (channels < 0 || channels > kMaxStemChannels) return kNoStemFormat;
  return kStemFormats[channels];
}

int ChannelsOfStemFormat(int32_t stemFormat)
{
  // Starts at 1 because entry 0 holds the "none" code, which must give 0; code 3 is found at 4
  // channels.
  for (int channels = 1; channels <= kMaxStemChannels; ++channels)
  {
    if (kStemFormats[channels] == stemFormat) return channels;
  }
  return 0;
}

CEffectType::CEffectType(int32_t typeId, int32_t plugInId, int32_t category)
  : typeId(typeId), plugInId(plugInId), category(category)
{}

void CEffectType::DefineStemFormats(int32_t input, int32_t output, int32_t sideChain)
{
  inputStem = input;
  outputStem = output;
  sideChainStem = sideChain;
}

void CEffectType::AttachEffectProcessCreator(ProcessCreator rtasCreator, ProcessCreator)
{
  creator = rtasCreator;
}
