/*
 * Makes URL objects from ready text or from a file path. Text is refused when it holds a blank or
 * control character; a path is made absolute and put behind the file scheme.
 */
#include "Foundation/NSURL.h"

#include <unistd.h>

#include <climits>

namespace
{

constexpr const char* kFileScheme = "file://";

bool UsableInURL(const std::string& text)
{
  if (text.empty()) return false;
  // The cast lets UTF-8 bytes from 0x80 up pass; as signed chars they would be negative and count
  // as control characters.
  for (char c : text)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
  return true;
}

std::string AbsolutePath(const std::string& path)
{
  if (!path.empty() && path[0] == '/') return path;
  char folder[PATH_MAX];
  if (!getcwd(folder, sizeof(folder))) return path;
  return std::string(folder) + "/" + path;
}

}  // namespace

NSURL* NSURL::URLWithString(NSString* text)
{
  if (!text || !UsableInURL(text->utf8())) return nil;
  return NSAutorelease(new NSURL(text->utf8(), false));
}

NSURL* NSURL::fileURLWithPath(NSString* path)
{
  if (!path || path->utf8().empty()) return nil;
  return NSAutorelease(new NSURL(kFileScheme + AbsolutePath(path->utf8()), true));
}

NSString* NSURL::absoluteString() const
{
  return NSString::stringWithUTF8String(text.c_str());
}
