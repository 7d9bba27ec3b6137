/*
 * Gives the answers a subclass inherits until it overrides them: no text, no conversion, any
 * partial text accepted unchanged.
 */
#include "Foundation/NSFormatter.h"

NSString* NSFormatter::stringForObjectValue(NSObject*)
{
  return nil;
}

BOOL NSFormatter::getObjectValue_forString_errorDescription(NSObject**, NSString*, NSString**)
{
  return NO;
}

BOOL NSFormatter::isPartialStringValid_newEditingString_errorDescription(NSString*, NSString**, NSString**)
{
  return YES;
}
