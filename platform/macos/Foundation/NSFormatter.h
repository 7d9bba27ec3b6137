#pragma once
// The base of text formatters: a text field asks its formatter whether a partly typed text
// may stand (isPartialStringValid) before it takes it. The base accepts every text and
// converts nothing. UI thread.
#include "Foundation/NSString.h"

class NSFormatter : public NSObject
{
public:
  NSFormatter* init() { return this; }
  virtual NSString* stringForObjectValue(NSObject* object);
  virtual BOOL getObjectValue_forString_errorDescription(NSObject** object, NSString* string, NSString** error);
  virtual BOOL isPartialStringValid_newEditingString_errorDescription(NSString* partial, NSString** replacement,
                                                                      NSString** error);

protected:
  NSFormatter() = default;
};
