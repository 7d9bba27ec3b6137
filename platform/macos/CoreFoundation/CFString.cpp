/*
 * Makes and reads immutable strings whose text is held as UTF-16. Creation from caller bytes goes
 * through MakeFromBytes, which decodes first and allocates an object only on success, so bad input
 * costs nothing to clean up. Reading goes the other way, encoding the whole text before any byte
 * reaches the caller's buffer. The creating functions give a new object at each call, except the
 * constant strings, which share one object per text through a locked table.
 */
#include "CoreFoundation/CFString.h"

#include "internal/StringObject.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

using macos::internal::DecodeText;
using macos::internal::EncodeText;

namespace
{

const __CFString* Text(CFStringRef string)
{
  return string;
}

CFStringRef MakeFromBytes(const char* bytes, size_t length, CFStringEncoding encoding)
{
  std::u16string text;
  // Null bytes give null even for length 0; an empty string needs a real pointer.
  if (!bytes || !DecodeText(bytes, length, encoding, &text)) return nullptr;
  return new __CFString(std::move(text));
}

}  // namespace

namespace macos
{
namespace internal
{

CFStringRef MakeString(const std::string& utf8)
{
  return new __CFString(FromUTF8Lossy(utf8));
}

std::string StringUTF8(CFStringRef string)
{
  // Null and empty strings both come back as empty text, so a caller that must tell them apart
  // tests the pointer itself.
  return string ? ToUTF8(Text(string)->text) : std::string();
}

}  // namespace internal
}  // namespace macos

const CFAllocatorRef kCFAllocatorDefault = nullptr;
// Only a distinct non-null address to compare with; nothing here reads through it.
const CFAllocatorRef kCFAllocatorNull = reinterpret_cast<CFAllocatorRef>(&kCFAllocatorDefault);

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* text, CFStringEncoding encoding)
{
  return text ? MakeFromBytes(text, std::strlen(text), encoding) : nullptr;
}

CFStringRef CFStringCreateWithCStringNoCopy(CFAllocatorRef, const char* text, CFStringEncoding encoding,
                                            CFAllocatorRef contentsDeallocator)
{
  // The text is immutable, so a copy behaves as the caller's bytes would; bytes handed over
  // are freed at once, since the copy no longer needs them.
  CFStringRef string = text ? MakeFromBytes(text, std::strlen(text), encoding) : nullptr;
  // The bytes go even when decoding failed and the result is null, so the caller must not touch
  // them afterwards. A null deallocator counts as the default one and frees too.
  if (text && contentsDeallocator != kCFAllocatorNull) std::free(const_cast<char*>(text));
  return string;
}

CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const UInt8* bytes, CFIndex length, CFStringEncoding encoding,
                                    Boolean)
{
  // A negative length would turn into a huge size_t in the cast below.
  if (length < 0) return nullptr;
  return MakeFromBytes(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length), encoding);
}

CFStringRef CFStringCreateCopy(CFAllocatorRef, CFStringRef string)
{
  return string ? new __CFString(Text(string)->text) : nullptr;
}

CFIndex CFStringGetLength(CFStringRef string)
{
  return string ? static_cast<CFIndex>(Text(string)->text.size()) : 0;
}

CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding)
{
  // One unit needs at most 3 bytes, and a surrogate pair takes 4 for its two units, so 10 units
  // never exceed 30 bytes.
  constexpr CFIndex kUTF8BytesPerUnit = 3;
  return encoding == kCFStringEncodingUTF8 ? length * kUTF8BytesPerUnit : length;
}

Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize, CFStringEncoding encoding)
{
  if (!string || !buffer || bufferSize <= 0) return false;
  std::string bytes;
  const bool encoded = EncodeText(Text(string)->text, encoding, &bytes);
  // Equality fails too, because the terminator needs a byte: 5 bytes of text need a buffer of 6.
  if (!encoded || static_cast<CFIndex>(bytes.size()) >= bufferSize)
  {
    buffer[0] = 0;
    return false;
  }
  std::memcpy(buffer, bytes.c_str(), bytes.size() + 1);
  return true;
}

UInt16 CFStringGetCharacterAtIndex(CFStringRef string, CFIndex index)
{
  if (!string || index < 0 || index >= CFStringGetLength(string)) return 0;
  return Text(string)->text[static_cast<size_t>(index)];
}

CFStringRef __CFStringMakeConstantString(const char* text)
{
  // Constants outlive every static object that may still use one at exit.
  static std::mutex* mutex = new std::mutex();
  static auto* constants = new std::map<std::string, CFStringRef>();
  // Held from lookup to insertion, so two threads asking for the same new text get the same
  // object.
  std::lock_guard<std::mutex> lock(*mutex);
  auto found = constants->find(text);
  if (found != constants->end()) return found->second;
  CFStringRef string = macos::internal::MakeString(text);
  macos::internal::ToObject(string)->MakeImmortal();
  constants->emplace(text, string);
  return string;
}
