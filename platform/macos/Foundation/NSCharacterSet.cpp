/*
 * Builds a set by reading the string one UTF-16 unit at a time; nil gives an empty set.
 */
#include "Foundation/NSCharacterSet.h"

NSCharacterSet* NSCharacterSet::characterSetWithCharactersInString(NSString* characters)
{
  auto* set = new NSCharacterSet();
  const NSUInteger length = characters ? characters->length() : 0;
  for (NSUInteger i = 0; i < length; ++i) set->members.insert(characters->characterAtIndex(i));
  return NSAutorelease(set);
}
