#pragma once
// Foundation's root class as C++: AppKit and Foundation classes are C++ classes with the
// platform's names whose methods are named after the selectors (a selector's parts joined by
// "_": pathForResource:ofType: is pathForResource_ofType). Reference counting is real:
// alloc()->init() gives one reference, retain/release count, the last release destroys
// (dealloc), autorelease hands a reference to the innermost NSAutoreleasePool of the thread.
// Live objects are counted (macos::LiveObjectCount). A subclass gives itself a static alloc()
// returning its own type, overrides dealloc to let go of what it holds, and calls the base.
#include <cstddef>

typedef signed char BOOL;
typedef long NSInteger;
typedef unsigned long NSUInteger;
constexpr BOOL YES = 1;
constexpr BOOL NO = 0;
constexpr std::nullptr_t nil = nullptr;

class NSObject
{
public:
  static NSObject* alloc();
  NSObject* init() { return this; }
  NSObject* retain();
  void release();
  NSObject* autorelease();
  NSUInteger retainCount() const;
  // Sends the selector with the object to this object once the loop's clock has moved on by
  // the delay (on the run loop's timers, in the default mode); both are retained until then.
  void performSelector_withObject_afterDelay(void (NSObject::*selector)(NSObject*), NSObject* argument, double delay);

protected:
  NSObject();
  virtual ~NSObject();
  // Runs at the last release; the base destroys the object.
  virtual void dealloc();

  NSObject(const NSObject&) = delete;
  NSObject& operator=(const NSObject&) = delete;

private:
  NSUInteger references = 1;
};

// A selector of the target-action kind: a method taking the sender (or the timer, the item).
typedef void (NSObject::*SEL)(NSObject* sender);

// The selector of a subclass's action method.
template <class T>
SEL Selector(void (T::*method)(NSObject*))
{
  return static_cast<SEL>(method);
}

// retain/autorelease typed for the caller's class.
template <class T>
T* NSRetain(T* object)
{
  if (object) object->retain();
  return object;
}

template <class T>
T* NSAutorelease(T* object)
{
  if (object) object->autorelease();
  return object;
}
