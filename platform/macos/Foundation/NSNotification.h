#pragma once
// A notification: its name and the object it is about (retained). Any thread.
#include "Foundation/NSString.h"

class NSNotification : public NSObject
{
public:
  // Autoreleased.
  static NSNotification* notificationWithName_object(NSString* name, NSObject* object);
  NSString* name() const { return notificationName; }
  NSObject* object() const { return about; }

protected:
  void dealloc() override;

private:
  NSNotification() = default;
  NSString* notificationName = nil;
  NSObject* about = nil;
};

extern NSString* const NSControlTextDidEndEditingNotification;
