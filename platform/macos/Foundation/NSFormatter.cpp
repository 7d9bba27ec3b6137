#include "Foundation/NSFormatter.h"

NSString* NSFormatter::stringForObjectValue_(NSObject*)
{
  return nil;
}

BOOL NSFormatter::getObjectValue_forString_errorDescription_(NSObject**, NSString*, NSString**)
{
  return NO;
}

BOOL NSFormatter::isPartialStringValid_newEditingString_errorDescription_(NSString*, NSString**, NSString**)
{
  return YES;
}
