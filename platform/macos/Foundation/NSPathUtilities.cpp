/*
 * Turns a directory and a mask of domains into path strings, using a small table of folders in
 * which the user's start with a tilde. Pairs the table lacks are skipped, so the array may be
 * empty but is never null.
 */
#include "Foundation/NSPathUtilities.h"

#include <cstdlib>
#include <string>

namespace
{

// The folder of a directory in a domain; null when the domain has none.
const char* FolderOf(NSSearchPathDirectory directory, NSSearchPathDomainMask domain)
{
  switch (directory)
  {
  case NSDesktopDirectory: return domain == NSUserDomainMask ? "~/Desktop" : nullptr;
  case NSApplicationSupportDirectory:
    if (domain == NSUserDomainMask) return "~/Library/Application Support";
    return domain == NSLocalDomainMask ? "/Library/Application Support" : nullptr;
  default: return nullptr;
  }
}

}  // namespace

NSArray* NSSearchPathForDirectoriesInDomains(NSSearchPathDirectory directory, NSSearchPathDomainMask domains,
                                             BOOL expandTilde)
{
  NSMutableArray* paths = NSMutableArray::array();
  // The order is fixed here, whatever the mask: application support with mask 3 gives the user's
  // folder, then the local one; the desktop with mask 3 gives one path.
  for (NSSearchPathDomainMask domain : {NSUserDomainMask, NSLocalDomainMask})
  {
    const char* folder = (domains & domain) ? FolderOf(directory, domain) : nullptr;
    if (!folder) continue;
    NSString* path = NSString::stringWithUTF8String(folder);
    paths->addObject(expandTilde ? path->stringByExpandingTildeInPath() : path);
  }
  return paths;
}

NSString* NSHomeDirectory()
{
  const char* home = std::getenv("HOME");
  return NSString::stringWithUTF8String(home ? home : "/");
}
