#pragma once
// The standard folders of a domain, as Foundation finds them: the user's under $HOME, the
// local ones under /Library. Any thread.
#include "Foundation/NSArray.h"
#include "Foundation/NSString.h"

typedef NSUInteger NSSearchPathDirectory;
typedef NSUInteger NSSearchPathDomainMask;

enum : NSSearchPathDirectory
{
  NSApplicationSupportDirectory = 14,
  NSDesktopDirectory = 12
};

enum : NSSearchPathDomainMask
{
  NSUserDomainMask = 1,
  NSLocalDomainMask = 2
};

// An autoreleased array of path strings, the user's domain first; empty for a directory
// the domains lack. Without expansion, user folders start with "~".
NSArray* NSSearchPathForDirectoriesInDomains(NSSearchPathDirectory directory, NSSearchPathDomainMask domains,
                                             BOOL expandTilde);
NSString* NSHomeDirectory();
