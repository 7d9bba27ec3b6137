#pragma once
// The object behind CFStringRef.
#include "internal/Objects.h"
#include "internal/Text.h"

struct __CFString : macos::internal::CFObject
{
  explicit __CFString(std::u16string text)
    : CFObject(macos::ObjectKind::String, macos::internal::kTypeString), text(std::move(text))
  {}

  std::u16string text;
};

namespace macos
{
namespace internal
{

// A new string (one reference) of UTF-8 text, invalid sequences replaced.
CFStringRef MakeString(const std::string& utf8);
// The text of a string as UTF-8; empty for null.
std::string StringUTF8(CFStringRef string);

}  // namespace internal
}  // namespace macos
