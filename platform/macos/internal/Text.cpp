/*
 * Converts between UTF-16 text and UTF-8, Mac Roman or ASCII bytes. DecodeText and EncodeText
 * clear their output and then choose the conversion by encoding. Strict UTF-8 decoding and
 * FromUTF8Lossy share NextUTF8 and differ in what they do when it fails: one stops, the other puts
 * in a replacement character. Code points above 0xFFFF are split into surrogate pairs by
 * AppendUTF16 and joined again by ToUTF8. After a false return the output may hold the part
 * converted so far.
 */
#include "internal/Text.h"

namespace macos
{
namespace internal
{
namespace
{

// The upper half of Mac Roman, 0x80 to 0xFF, as Unicode.
constexpr char16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

constexpr char32_t kReplacement = 0xFFFD;

void AppendUTF16(char32_t code, std::u16string* text)
{
  if (code < 0x10000)
  {
    text->push_back(static_cast<char16_t>(code));
    return;
  }
  // Twenty bits remain, ten for each surrogate. 0x1F600 becomes 0xF600 here, which gives 0xD83D
  // and 0xDE00.
  code -= 0x10000;
  text->push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
  text->push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

// Surrogates are not checked for here; ToUTF8 replaces lone ones before it calls.
void AppendUTF8(char32_t code, std::string* bytes)
{
  if (code < 0x80)
  {
    bytes->push_back(static_cast<char>(code));
  }
  else if (code < 0x800)
  {
    // The lead byte marks the length and carries the top bits, and each following byte carries six
    // more: 0xE9 gives 0xC3 0xA9.
    bytes->push_back(static_cast<char>(0xC0 | code >> 6));
    bytes->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
  else if (code < 0x10000)
  {
    bytes->push_back(static_cast<char>(0xE0 | code >> 12));
    bytes->push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    bytes->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
  else
  {
    bytes->push_back(static_cast<char>(0xF0 | code >> 18));
    bytes->push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
    bytes->push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    bytes->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// One UTF-8 sequence at bytes[*index]; false for an invalid one (overlong, surrogate, too
// large, truncated).
bool NextUTF8(const unsigned char* bytes, size_t length, size_t* index, char32_t* code)
{
  // *index must be below length. On failure neither *index nor *code is changed, so the caller
  // decides how far to skip.
  const unsigned char lead = bytes[*index];
  int extra = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if (lead < 0x80)
  {
    *code = lead;
    ++*index;
    return true;
  }
  if ((lead & 0xE0) == 0xC0)
  {
    extra = 1;
    value = lead & 0x1F;
    // The smallest value that needs this length. The final check uses it to refuse overlong forms,
    // such as 0xC0 0x80, which would decode to 0.
    minimum = 0x80;
  }
  else if ((lead & 0xF0) == 0xE0)
  {
    extra = 2;
    value = lead & 0x0F;
    minimum = 0x800;
  }
  else if ((lead & 0xF8) == 0xF0)
  {
    extra = 3;
    value = lead & 0x07;
    minimum = 0x10000;
  }
  else
  {
    // Bytes 0x80 to 0xBF only continue a sequence, and 0xF8 and above have no place in UTF-8.
    return false;
  }
  // The remaining length includes the lead byte, so with extra at 2 at least three bytes must be
  // left. Testing this first keeps the loop below from reading past the end.
  if (length - *index <= static_cast<size_t>(extra)) return false;
  for (int i = 1; i <= extra; ++i)
  {
    const unsigned char next = bytes[*index + i];
    if ((next & 0xC0) != 0x80) return false;
    value = value << 6 | (next & 0x3F);
  }
  // Well-formed bytes can still spell a forbidden value: 0xED 0xA0 0x80 gives 0xD800, a surrogate.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  *index += extra + 1;
  *code = value;
  return true;
}

bool DecodeUTF8(const char* bytes, size_t length, std::u16string* text)
{
  const auto* data = reinterpret_cast<const unsigned char*>(bytes);
  size_t index = 0;
  while (index < length)
  {
    char32_t code = 0;
    if (!NextUTF8(data, length, &index, &code)) return false;
    AppendUTF16(code, text);
  }
  return true;
}

bool EncodeMacRoman(const std::u16string& text, std::string* bytes, bool lossy)
{
  for (char16_t unit : text)
  {
    if (unit < 0x80)
    {
      bytes->push_back(static_cast<char>(unit));
      continue;
    }
    // The decoding table is searched in reverse, by value: 0x00C4 is found at index 0 and becomes
    // byte 0x80.
    int found = -1;
    for (int i = 0; i < 128 && found < 0; ++i)
      if (kMacRomanHigh[i] == unit) found = i;
    if (found < 0 && !lossy) return false;
    // The loop goes by UTF-16 unit, so a surrogate pair becomes two question marks when lossy.
    bytes->push_back(found < 0 ? '?' : static_cast<char>(0x80 + found));
  }
  return true;
}

}  // namespace

bool DecodeText(const char* bytes, size_t length, CFStringEncoding encoding, std::u16string* text)
{
  text->clear();
  switch (encoding)
  {
  case kCFStringEncodingUTF8: return DecodeUTF8(bytes, length, text);
  case kCFStringEncodingMacRoman:
    // Each byte value has a character in Mac Roman, so this case cannot fail.
    for (size_t i = 0; i < length; ++i)
    {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      text->push_back(byte < 0x80 ? byte : kMacRomanHigh[byte - 0x80]);
    }
    return true;
  case kCFStringEncodingASCII:
    for (size_t i = 0; i < length; ++i)
    {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte >= 0x80) return false;
      text->push_back(byte);
    }
    return true;
  default: return false;
  }
}

bool EncodeText(const std::u16string& text, CFStringEncoding encoding, std::string* bytes, bool lossy)
{
  bytes->clear();
  switch (encoding)
  {
  // lossy plays no part here: a lone surrogate becomes the replacement character even when lossy
  // is false, and the call still succeeds.
  case kCFStringEncodingUTF8: *bytes = ToUTF8(text); return true;
  case kCFStringEncodingMacRoman: return EncodeMacRoman(text, bytes, lossy);
  case kCFStringEncodingASCII:
    for (char16_t unit : text)
    {
      if (unit >= 0x80 && !lossy) return false;
      bytes->push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    return true;
  default: return false;
  }
}

std::string ToUTF8(const std::u16string& text)
{
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i)
  {
    char32_t code = text[i];
    const bool high = code >= 0xD800 && code <= 0xDBFF;
    // A high surrogate counts only with a low one right after it. 0xD83D 0xDE00 joins to 0x1F600,
    // and the extra ++i steps over the second unit; any other surrogate is replaced.
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
    {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    else if (code >= 0xD800 && code <= 0xDFFF)
    {
      code = kReplacement;
    }
    AppendUTF8(code, &bytes);
  }
  return bytes;
}

std::u16string FromUTF8Lossy(const std::string& text)
{
  std::u16string result;
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  size_t index = 0;
  while (index < text.size())
  {
    char32_t code = 0;
    if (!NextUTF8(data, text.size(), &index, &code))
    {
      code = kReplacement;
      // NextUTF8 did not advance, so without this step the loop would never end. Only one byte is
      // skipped: a cut-off 0xE2 0x82 yields two replacement characters.
      ++index;
    }
    AppendUTF16(code, &result);
  }
  return result;
}

}  // namespace internal
}  // namespace macos
