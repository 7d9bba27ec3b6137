#pragma once
// Sets of UTF-16 units. Class factories give autoreleased sets. Any thread.
#include "Foundation/NSString.h"

#include <set>

class NSCharacterSet : public NSObject
{
public:
  static NSCharacterSet* characterSetWithCharactersInString(NSString* characters);
  BOOL characterIsMember(unichar character) const { return members.count(character) != 0; }

private:
  NSCharacterSet() = default;
  std::set<unichar> members;
};
