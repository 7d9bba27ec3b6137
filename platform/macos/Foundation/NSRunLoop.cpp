/*
 * Runs Foundation timers on the Carbon main event loop. Adding a timer keeps a retained pointer in
 * one shared list and, for a firing mode, installs a Carbon timer whose callback leads to fire().
 * invalidate() undoes all of this and is also the way a one-shot timer ends. A delayed perform is
 * a one-shot timer aimed at a small helper object.
 */
#include "Foundation/NSRunLoop.h"

#include "Foundation/NSAutoreleasePool.h"
#include "internal/Objects.h"

#include <algorithm>
#include <vector>

namespace
{

NSString* ImmortalString(const char* text)
{
  NSString* string = NSString::alloc()->initWithUTF8String(text);
  // These strings live as long as the process, so they are taken out of the live count.
  macos::internal::CountObject(macos::ObjectKind::Foundation, -1);
  return string;
}

std::vector<NSTimer*>& LoopTimers()
{
  // Holds one reference to each timer, taken in addTimer_forMode and given back in invalidate.
  static std::vector<NSTimer*> timers;
  return timers;
}

bool FiringMode(const std::string& mode)
{
  // Modes are compared by their text, so a different string object with the same characters also
  // matches.
  return mode == NSDefaultRunLoopMode->utf8() || mode == NSRunLoopCommonModes->utf8();
}

// What performSelector:withObject:afterDelay: leaves for its timer: the target, the
// selector and the argument, held until it runs.
class DelayedPerform : public NSObject
{
public:
  DelayedPerform(NSObject* target, SEL selector, NSObject* argument)
    : target(NSRetain(target)), selector(selector), argument(NSRetain(argument))
  {}
  // The parameter is the timer that fired; it is ignored, and the stored argument is passed on
  // instead.
  void run(NSObject*) { (target->*selector)(argument); }

protected:
  void dealloc() override
  {
    target->release();
    if (argument) argument->release();
    NSObject::dealloc();
  }

private:
  NSObject* target;
  SEL selector;
  NSObject* argument;
};

}  // namespace

NSString* const NSDefaultRunLoopMode = ImmortalString("kCFRunLoopDefaultMode");
NSString* const NSRunLoopCommonModes = ImmortalString("kCFRunLoopCommonModes");
// Copies a pointer set during start-up, so it must stay below the definition of
// NSRunLoopCommonModes.
NSString* const kCFRunLoopCommonModes = NSRunLoopCommonModes;
NSString* const NSEventTrackingRunLoopMode = ImmortalString("NSEventTrackingRunLoopMode");
NSString* const NSModalPanelRunLoopMode = ImmortalString("NSModalPanelRunLoopMode");

NSTimer* NSTimer::timerWithTimeInterval_target_selector_userInfo_repeats(NSTimeInterval interval, NSObject* target,
                                                                         SEL selector, NSObject* userInfo, BOOL repeats)
{
  auto* timer = new NSTimer();
  // As Foundation does, an interval of zero or less is taken as a tenth of a millisecond.
  timer->interval = interval > 0 ? interval : 0.0001;
  timer->target = NSRetain(target);
  timer->action = selector;
  timer->info = NSRetain(userInfo);
  timer->repeats = repeats;
  return NSAutorelease(timer);
}

NSTimer* NSTimer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(NSTimeInterval interval,
                                                                                  NSObject* target, SEL selector,
                                                                                  NSObject* userInfo, BOOL repeats)
{
  NSTimer* timer =
      timerWithTimeInterval_target_selector_userInfo_repeats(interval, target, selector, userInfo, repeats);
  NSRunLoop::currentRunLoop()->addTimer_forMode(timer, NSDefaultRunLoopMode);
  return timer;
}

// Each firing from the loop has a pool of its own, as a run-loop pass has.
void NSTimer::Fire(EventLoopTimerRef, void* timer)
{
  NSAutoreleasePool* pool = NSAutoreleasePool::alloc()->init();
  static_cast<NSTimer*>(timer)->fire();
  pool->release();
}

void NSTimer::fire()
{
  if (!valid) return;
  // The action may invalidate the timer and so drop the run loop's reference; this one keeps the
  // object alive until the end.
  retain();
  if (target && action) (target->*action)(this);
  // Done after the action, so that the action can still read userInfo().
  if (!repeats) invalidate();
  release();
}

void NSTimer::Schedule()
{
  // A timer added in both the default and the common modes still gets just one Carbon timer.
  if (carbonTimer || !valid) return;
  // The first delay is one interval, and a repeat of 0 means fire once: interval 0.5 installs 0.5
  // and 0.5 when repeating, otherwise 0.5 and 0.0.
  InstallEventLoopTimer(GetMainEventLoop(), interval, repeats ? interval : 0.0, Fire, this, &carbonTimer);
}

void NSTimer::invalidate()
{
  if (!valid) return;
  // Cleared first, so that a nested call, such as one from the target's own dealloc, returns at
  // once.
  valid = false;
  if (carbonTimer) RemoveEventLoopTimer(carbonTimer);
  carbonTimer = nullptr;
  // The fields are emptied before the releases, because a release can run other code that looks at
  // this timer.
  NSObject* heldTarget = target;
  NSObject* heldInfo = info;
  target = nil;
  info = nil;
  if (heldTarget) heldTarget->release();
  if (heldInfo) heldInfo->release();
  if (inRunLoop)
  {
    inRunLoop = false;
    auto& timers = LoopTimers();
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
    // This may be the last reference, so nothing may touch the timer after it.
    release();
  }
}

void NSTimer::dealloc()
{
  // Has work to do only for a timer that is still valid, such as one never added to a run loop; it
  // then lets go of the target and user info.
  invalidate();
  NSObject::dealloc();
}

NSRunLoop* NSRunLoop::currentRunLoop()
{
  macos::internal::CheckUIThread("NSRunLoop currentRunLoop");
  static NSRunLoop* loop = [] {
    auto* made = new NSRunLoop();
    macos::internal::CountObject(macos::ObjectKind::Foundation, -1);
    return made;
  }();
  return loop;
}

void NSRunLoop::addTimer_forMode(NSTimer* timer, NSString* mode)
{
  macos::internal::CheckUIThread("NSRunLoop addTimer:forMode:");
  if (!timer || !mode || !timer->valid) return;
  // Adding the timer again in another mode must not retain or list it twice.
  if (!timer->inRunLoop)
  {
    timer->inRunLoop = true;
    LoopTimers().push_back(NSRetain(timer));
  }
  timer->modes.insert(mode->utf8());
  if (FiringMode(mode->utf8())) timer->Schedule();
}

NSUInteger NSRunLoop::timerCount() const
{
  return LoopTimers().size();
}

void NSObject::performSelector_withObject_afterDelay(SEL selector, NSObject* argument, double delay)
{
  auto* perform = new DelayedPerform(this, selector, argument);
  NSTimer* timer = NSTimer::timerWithTimeInterval_target_selector_userInfo_repeats(
      delay, perform, Selector(&DelayedPerform::run), nil, NO);
  // The timer now holds the only reference to the helper, which therefore goes away when the timer
  // is invalidated.
  perform->release();
  NSRunLoop::currentRunLoop()->addTimer_forMode(timer, NSDefaultRunLoopMode);
}
