/*
 * Keeps each string as UTF-8 and converts it to UTF-16 whenever units are counted or indexed. The
 * factories decode their input first and wrap the result in an autoreleased object; input that
 * cannot be decoded gives null. The path methods work on the text alone and do not look at the
 * disk.
 */
#include "Foundation/NSString.h"

#include "internal/Text.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace
{

CFStringEncoding ToCFEncoding(NSStringEncoding encoding, bool* known)
{
  *known = true;
  switch (encoding)
  {
  case NSUTF8StringEncoding: return kCFStringEncodingUTF8;
  case NSMacOSRomanStringEncoding: return kCFStringEncodingMacRoman;
  case NSASCIIStringEncoding: return kCFStringEncodingASCII;
  // The encoding returned here is a filler; the caller must look at known before using it.
  default: *known = false; return kCFStringEncodingUTF8;
  }
}

// The text as UTF-8, or false when the bytes are not valid in the encoding.
bool Decode(const char* text, NSStringEncoding encoding, std::string* utf8)
{
  bool known = false;
  const CFStringEncoding cfEncoding = ToCFEncoding(encoding, &known);
  std::u16string decoded;
  // The length comes from strlen, so the text ends at its first zero byte.
  if (!text || !known || !macos::internal::DecodeText(text, std::strlen(text), cfEncoding, &decoded)) return false;
  *utf8 = macos::internal::ToUTF8(decoded);
  return true;
}

}  // namespace

NSString* NSString::alloc()
{
  return new NSString();
}

NSString* NSString::make(std::string utf8)
{
  // Makes a plain NSString even when reached through NSMutableString, because this alloc() is
  // NSString's own.
  NSString* string = alloc();
  string->text = std::move(utf8);
  return NSAutorelease(string);
}

NSString* NSString::initWithUTF8String(const char* utf8)
{
  return initWithCString_encoding(utf8, NSUTF8StringEncoding);
}

NSString* NSString::initWithCString_encoding(const char* bytes, NSStringEncoding encoding)
{
  if (!Decode(bytes, encoding, &text))
  {
    // Gives back the reference from alloc(), so a caller must go on with the returned pointer and
    // drop the one it called this on.
    release();
    return nullptr;
  }
  return this;
}

NSString* NSString::string()
{
  return make(std::string());
}

NSString* NSString::stringWithUTF8String(const char* utf8)
{
  return stringWithCString_encoding(utf8, NSUTF8StringEncoding);
}

NSString* NSString::stringWithCString_encoding(const char* bytes, NSStringEncoding encoding)
{
  std::string utf8;
  return Decode(bytes, encoding, &utf8) ? make(std::move(utf8)) : nullptr;
}

NSString* NSString::stringWithString(NSString* other)
{
  return other ? make(other->text) : nullptr;
}

NSUInteger NSString::length() const
{
  return macos::internal::FromUTF8Lossy(text).size();
}

const char* NSString::UTF8String() const
{
  return text.c_str();
}

const char* NSString::cString() const
{
  // The result is kept in a member so that the pointer stays usable after the return; the next
  // cString() call rewrites it.
  macos::internal::EncodeText(macos::internal::FromUTF8Lossy(text), kCFStringEncodingMacRoman, &romanText, true);
  return romanText.c_str();
}

BOOL NSString::isEqualToString(NSString* other) const
{
  return other && other->text == text;
}

NSString* NSString::lastPathComponent() const
{
  std::string path = text;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t slash = path.rfind('/');
  // "/a/b/" has become "/a/b" and gives "b"; "/" alone is kept whole and gives "/".
  if (slash == std::string::npos || path.size() == 1) return make(path);
  return make(path.substr(slash + 1));
}

NSString* NSString::pathExtension() const
{
  const std::string last = lastPathComponent()->text;
  const size_t dot = last.rfind('.');
  // A dot in first place belongs to the name: ".profile" gives an empty extension, "a.tar.gz"
  // gives "gz".
  return make(dot == std::string::npos || dot == 0 ? std::string() : last.substr(dot + 1));
}

NSString* NSString::stringByDeletingPathExtension() const
{
  const size_t slash = text.rfind('/');
  const size_t dot = text.rfind('.');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // The dot must lie past the first character of the last name. In "/a.b/c" the dot is at 2 and
  // the name starts at 5, so nothing is cut; "/a/b.txt" becomes "/a/b".
  if (dot == std::string::npos || dot <= nameStart) return make(text);
  return make(text.substr(0, dot));
}

NSString* NSString::stringByDeletingLastPathComponent() const
{
  std::string path = text;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return make(std::string());
  // "/a" gives "/" rather than an empty text; "a/b" gives "a", and a bare "a" gives an empty
  // string.
  return make(slash == 0 ? std::string("/") : path.substr(0, slash));
}

NSString* NSString::stringByAppendingPathComponent(NSString* component) const
{
  if (!component || component->text.empty()) return make(text);
  if (text.empty()) return make(component->text);
  const bool slashed = text.back() == '/';
  return make(text + (slashed ? "" : "/") + component->text);
}

unichar NSString::characterAtIndex(NSUInteger index) const
{
  // Converts the whole text on each call, so a loop over a long string is costly. A character
  // outside the basic plane takes two indexes.
  const std::u16string units = macos::internal::FromUTF8Lossy(text);
  return index < units.size() ? units[index] : 0;
}

int NSString::intValue() const
{
  // strtoll stops at its own limits on overflow, so even longer numbers reach the clamps below:
  // "3000000000" gives INT_MAX.
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

NSString* NSString::stringByExpandingTildeInPath() const
{
  // "~" and "~/x" are expanded, "~other/x" is not. With HOME as /Users/me, "~/x" gives
  // "/Users/me/x", the slash coming from the old text.
  const bool tilde = !text.empty() && text[0] == '~' && (text.size() == 1 || text[1] == '/');
  const char* home = std::getenv("HOME");
  if (!tilde || !home) return make(text);
  return make(std::string(home) + text.substr(1));
}

NSMutableString* NSMutableString::alloc()
{
  return new NSMutableString();
}

NSMutableString* NSMutableString::stringWithUTF8String(const char* utf8)
{
  std::string decoded;
  if (!Decode(utf8, NSUTF8StringEncoding, &decoded)) return nullptr;
  // Allocated here because make() would give a string that cannot be changed.
  NSMutableString* string = alloc();
  string->text = std::move(decoded);
  return NSAutorelease(string);
}

void NSMutableString::insertString_atIndex(NSString* inserted, NSUInteger index)
{
  if (!inserted) return;
  std::u16string units = macos::internal::FromUTF8Lossy(text);
  // The index counts UTF-16 units, hence the conversion; it is clamped because insert throws when
  // past the end.
  units.insert(std::min<size_t>(index, units.size()), macos::internal::FromUTF8Lossy(inserted->utf8()));
  text = macos::internal::ToUTF8(units);
}

void NSMutableString::appendString(NSString* appended)
{
  if (appended) text += appended->utf8();
}

void NSMutableString::setString(NSString* replacement)
{
  text = replacement ? replacement->utf8() : std::string();
}
