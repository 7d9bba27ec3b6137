#pragma once
// Timers and the run loop. The run loop is the Carbon event loop seen from Foundation: a
// timer added in a mode that loop runs in (the default mode, or the common modes, which
// include it) fires from that loop on its clock, like a Carbon event-loop timer, first one
// interval after it was added and then every interval. A timer retains its target until it is
// invalidated; the run loop retains the timers added to it until then. A timer added only in
// another mode (event tracking, modal panels: neither ever runs here, the modal calls answer
// at once) never fires. UI thread.
#include "Carbon/CarbonEvents.h"
#include "Foundation/NSString.h"

#include <set>
#include <string>

typedef double NSTimeInterval;

extern NSString* const NSDefaultRunLoopMode;
extern NSString* const NSRunLoopCommonModes;
// The common modes as CoreFoundation names them: the same modes as NSRunLoopCommonModes.
extern NSString* const kCFRunLoopCommonModes;
extern NSString* const NSEventTrackingRunLoopMode;
extern NSString* const NSModalPanelRunLoopMode;

class NSTimer : public NSObject
{
public:
  // Not yet in a run loop; autoreleased.
  static NSTimer* timerWithTimeInterval_target_selector_userInfo_repeats(NSTimeInterval interval, NSObject* target,
                                                                         SEL selector, NSObject* userInfo,
                                                                         BOOL repeats);
  // The same, added to the current run loop in the default mode.
  static NSTimer* scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(NSTimeInterval interval,
                                                                                  NSObject* target, SEL selector,
                                                                                  NSObject* userInfo, BOOL repeats);
  // Takes the timer out of the run loop for good and lets go of its target.
  void invalidate();
  BOOL isValid() const { return valid; }
  NSTimeInterval timeInterval() const { return interval; }
  NSObject* userInfo() const { return info; }
  // Sends the action now (a valid timer only); a one-shot timer is then invalidated.
  void fire();

protected:
  void dealloc() override;

private:
  NSTimer() = default;
  static void Fire(EventLoopTimerRef, void* timer);
  void Schedule();

  NSTimeInterval interval = 0;
  NSObject* target = nil;
  SEL action = nullptr;
  NSObject* info = nil;
  bool repeats = false;
  bool valid = true;
  bool inRunLoop = false;
  std::set<std::string> modes;
  EventLoopTimerRef carbonTimer = nullptr;
  friend class NSRunLoop;
};

class NSRunLoop : public NSObject
{
public:
  // The loop of the user-interface thread; it lives as long as the process.
  static NSRunLoop* currentRunLoop();
  static NSRunLoop* mainRunLoop() { return currentRunLoop(); }
  void addTimer_forMode(NSTimer* timer, NSString* mode);
  // The mode the loop runs in: the default mode.
  NSString* currentMode() const { return NSDefaultRunLoopMode; }
  // Timers in the loop now.
  NSUInteger timerCount() const;

private:
  NSRunLoop() = default;
};
