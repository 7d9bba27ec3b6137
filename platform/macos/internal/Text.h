#pragma once
// Conversions between the text encodings the platform's strings take and give.
#include "CoreFoundation/CFString.h"

#include <string>

namespace macos
{
namespace internal
{

// False when the bytes are not valid in the encoding (or the encoding is unknown).
bool DecodeText(const char* bytes, size_t length, CFStringEncoding encoding, std::u16string* text);
// False when a character has no form in the encoding; with `lossy`, such characters
// become '?' instead.
bool EncodeText(const std::u16string& text, CFStringEncoding encoding, std::string* bytes, bool lossy = false);
std::string ToUTF8(const std::u16string& text);
std::u16string FromUTF8Lossy(const std::string& text);

}  // namespace internal
}  // namespace macos
