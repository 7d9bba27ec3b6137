/*
 * Copies a CFString into a fixed buffer as UTF-8, first in one call and, if that fails, character
 * by character. The slower path joins surrogate pairs into code points, encodes each one and stops
 * before the first that is broken or does not fit.
 */
#include "Utf8Prefix.h"

#include <cstring>

namespace
{
constexpr UInt32 kHighSurrogateFirst = 0xD800;
constexpr UInt32 kLowSurrogateFirst = 0xDC00;
constexpr UInt32 kSurrogateEnd = 0xE000;

bool IsHighSurrogate(UInt32 unit)
{
  return unit >= kHighSurrogateFirst && unit < kLowSurrogateFirst;
}
bool IsLowSurrogate(UInt32 unit)
{
  return unit >= kLowSurrogateFirst && unit < kSurrogateEnd;
}

// The UTF-8 bytes of a code point; returns their count (1 to 4).
size_t EncodeUtf8(UInt32 c, char* out)
{
  if (c < 0x80)
  {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800)
  {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000)
  {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}
}  // namespace

size_t CopyUtf8Prefix(CFStringRef string, char* buffer, size_t size)
{
  if (CFStringGetCString(string, buffer, static_cast<CFIndex>(size), kCFStringEncodingUTF8)) return std::strlen(buffer);
  const CFIndex units = CFStringGetLength(string);
  size_t used = 0;
  for (CFIndex i = 0; i < units; ++i)
  {
    UInt32 c = CFStringGetCharacterAtIndex(string, i);
    // The second half of a valid pair is skipped below, so one met here stands alone.
    if (IsLowSurrogate(c)) break;
    if (IsHighSurrogate(c))
    {
      const UInt32 low = i + 1 < units ? CFStringGetCharacterAtIndex(string, i + 1) : 0;
      if (!IsLowSurrogate(low)) break;
      // Each half carries ten bits: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - kHighSurrogateFirst) << 10) + (low - kLowSurrogateFirst);
      ++i;
    }
    char bytes[4];
    const size_t n = EncodeUtf8(c, bytes);
    // The extra one keeps a byte free for the terminator.
    if (used + n + 1 > size) break;
    std::memcpy(buffer + used, bytes, n);
    used += n;
  }
  buffer[used] = '\0';
  return used;
}
