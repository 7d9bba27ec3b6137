/*
 * Makes notifications that hold their name and object until dealloc, and defines one name shared
 * by the whole process.
 */
#include "Foundation/NSNotification.h"

#include "internal/Objects.h"

namespace
{

NSString* ImmortalString(const char* text)
{
  NSString* string = NSString::alloc()->initWithUTF8String(text);
  // The constructor counted this string as live; it is never released, so it is taken back out of
  // the count.
  macos::internal::CountObject(macos::ObjectKind::Foundation, -1);
  return string;
}

}  // namespace

NSString* const NSControlTextDidEndEditingNotification = ImmortalString("NSControlTextDidEndEditingNotification");

NSNotification* NSNotification::notificationWithName_object(NSString* name, NSObject* object)
{
  auto* notification = new NSNotification();
  notification->notificationName = NSRetain(name);
  notification->about = NSRetain(object);
  return NSAutorelease(notification);
}

void NSNotification::dealloc()
{
  if (notificationName) notificationName->release();
  if (about) about->release();
  NSObject::dealloc();
}
