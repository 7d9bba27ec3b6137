/*
 * Runs events, timers and painting from one process-wide LoopState, on a clock that is either real
 * or stepped. RunCurrentEventLoop hands over to RunStepped or RunReal, and both repeat RunPresent,
 * which works through queued events and due timers and then paints. Real time sleeps between
 * passes, while stepped time jumps straight to the next due timer. The quit calls only set flags,
 * which the loops test between steps.
 */
#include "internal/EventLoop.h"

#include "internal/Events.h"
#include "internal/Objects.h"
#include "Scripted/Screen.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

using macos::internal::CheckUIThread;

struct __EventLoopTimer
{
  EventLoopTimerUPP action = nullptr;
  void* userData = nullptr;
  EventTime start = 0;  // due time of firing 0
  EventTimerInterval interval = 0;
  long long firing = 0;          // the next firing's number
  unsigned long long order = 0;  // installation order, for ties
  // Erasing waits for DropRemovedTimers, so a callback can remove its own timer.
  bool removed = false;

  // Multiplying from start keeps rounding errors from piling up: start 10, interval 0.5 and firing
  // 3 give 11.5.
  EventTime Due() const { return start + static_cast<double>(firing) * interval; }
};

struct OpaqueEventLoopRef
{};

struct OpaqueEventQueueRef
{};

namespace
{

// Ticks due within this of the end of a step count as due: n x (1 / fps) rarely lands on
// the exact double of the step's end.
constexpr EventTime kDueTolerance = 1e-9;
// Longest sleep of the real-time loop between looks at its queue.
constexpr EventTime kLongestSleep = 0.01;

struct QueuedEvent
{
  // Retained by QueueEvent or QueueEventFirst when the entry is made.
  EventRef event;
  WindowRef window;
};

struct LoopState
{
  bool stepped = false;
  EventTime steppedNow = 0;
  std::chrono::steady_clock::time_point realStart = std::chrono::steady_clock::now();
  std::deque<QueuedEvent> queue;
  // Held by pointer, so the handles given to callers stay valid when the vector grows.
  std::vector<std::unique_ptr<__EventLoopTimer>> timers;
  unsigned long long nextOrder = 0;
  // May be set from another thread to end a run.
  std::atomic<bool> quit{false};
  // FinishRun resets quit but not this flag; RunApplicationEventLoop clears it on entry.
  std::atomic<bool> applicationQuit{false};
};

LoopState& Loop()
{
  static LoopState state;
  return state;
}

EventTime RealNow()
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Loop().realStart).count();
}

// The earliest due timer (ties: installed first), or null.
__EventLoopTimer* NextTimer()
{
  __EventLoopTimer* next = nullptr;
  for (auto& timer : Loop().timers)
  {
    if (timer->removed) continue;
    if (!next || timer->Due() < next->Due() || (timer->Due() == next->Due() && timer->order < next->order))
      next = timer.get();
  }
  return next;
}

void DropRemovedTimers()
{
  auto& timers = Loop().timers;
  // The index moves on only when nothing was erased, because the next timer slides into the gap.
  for (size_t i = 0; i < timers.size();)
  {
    if (timers[i]->removed)
      timers.erase(timers.begin() + static_cast<long>(i));
    else
      ++i;
  }
}

void Fire(__EventLoopTimer* timer, EventTime now)
{
  // Counted before the callback, so a new fire time set inside the callback is not disturbed
  // afterwards.
  ++timer->firing;
  // A zero interval means a single firing. On the real clock missed firings collapse into one:
  // with start 0 and interval 1, firing 2 handled at 5.3 moves the next one to 6. Stepped time
  // fires each of them.
  if (timer->interval <= 0)
    timer->removed = true;
  else if (!Loop().stepped)
    while (timer->Due() <= now) ++timer->firing;
  timer->action(timer, timer->userData);
}

bool DispatchOneQueuedEvent()
{
  if (Loop().queue.empty()) return false;
  QueuedEvent queued = Loop().queue.front();
  // Popped before routing, so a handler that runs the loop again does not meet the same event.
  Loop().queue.pop_front();
  macos::internal::EventHolder hold(queued.event);
  macos::internal::RouteQueuedEvent(queued.event, queued.window);
  return true;
}

bool FireOneDueTimer(EventTime now)
{
  __EventLoopTimer* timer = NextTimer();
  if (!timer || timer->Due() > now + kDueTolerance) return false;
  // The callback sees its due time as the present; max keeps the clock from going back for an
  // overdue timer.
  if (Loop().stepped) Loop().steppedNow = std::max(Loop().steppedNow, timer->Due());
  Fire(timer, now);
  return true;
}

// Everything due at the clock's present: queued events first, then due timers (each
// followed by the events it caused), then one paint.
void RunPresent()
{
  for (;;)
  {
    // A quit leaves the remaining events and timers for a later run, but the paint below still
    // happens.
    if (Loop().quit) break;
    if (DispatchOneQueuedEvent()) continue;
    if (FireOneDueTimer(macos::ClockNow())) continue;
    break;
  }
  DropRemovedTimers();
  macos::internal::PaintPendingWindows();
}

OSStatus FinishRun()
{
  if (Loop().quit)
  {
    // Cleared here so that one quit request ends one run.
    Loop().quit = false;
    return eventLoopQuitErr;
  }
  return eventLoopTimedOutErr;
}

OSStatus RunStepped(EventTimeout timeout)
{
  RunPresent();
  // A zero or negative timeout, forever included, handles just the present.
  if (timeout <= 0) return FinishRun();
  const EventTime end = Loop().steppedNow + timeout;
  while (!Loop().quit)
  {
    __EventLoopTimer* timer = NextTimer();
    if (!timer || timer->Due() > end + kDueTolerance) break;
    Loop().steppedNow = std::max(Loop().steppedNow, timer->Due());
    RunPresent();
  }
  // After a quit the clock stays where it stopped. Otherwise it goes on to the end: a timeout of 1
  // with a timer every 0.4 fires at 0.4 and 0.8 and finishes at 1.0.
  if (!Loop().quit)
  {
    Loop().steppedNow = std::max(Loop().steppedNow, end);
    RunPresent();
  }
  return FinishRun();
}

OSStatus RunReal(EventTimeout timeout)
{
  const bool forever = timeout < 0;
  const EventTime end = RealNow() + (forever ? 0 : timeout);
  for (;;)
  {
    RunPresent();
    if (Loop().quit || Loop().applicationQuit) break;
    const EventTime now = RealNow();
    if (!forever && now >= end) break;
    // The sleep lasts until the cap, the next due time or the end, whichever comes first: at 5.000
    // with a timer due at 5.004 it is 4 ms. The cap limits how late a quit from another thread is
    // noticed.
    EventTime wake = now + kLongestSleep;
    if (__EventLoopTimer* timer = NextTimer()) wake = std::min(wake, timer->Due());
    if (!forever) wake = std::min(wake, end);
    if (wake > now) std::this_thread::sleep_for(std::chrono::duration<double>(wake - now));
  }
  return FinishRun();
}

}  // namespace

namespace macos
{
namespace internal
{

EventTime LoopClockNow()
{
  return Loop().stepped ? Loop().steppedNow : RealNow();
}

void QueueEvent(EventRef event, WindowRef window)
{
  Loop().queue.push_back(QueuedEvent{RetainEvent(event), window});
}

void QueueEventFirst(EventRef event, WindowRef window)
{
  // Two calls in a row are dispatched in reverse order.
  Loop().queue.push_front(QueuedEvent{RetainEvent(event), window});
}

void DropQueuedEvents(WindowRef window)
{
  auto& queue = Loop().queue;
  for (size_t i = 0; i < queue.size();)
  {
    if (queue[i].window == window)
    {
      ReleaseEvent(queue[i].event);
      queue.erase(queue.begin() + static_cast<long>(i));
    }
    else
    {
      ++i;
    }
  }
}

}  // namespace internal

void UseSteppedClock(EventTime start)
{
  // Installed timers keep their absolute due times across the switch.
  Loop().stepped = true;
  Loop().steppedNow = start;
}

void UseRealClock()
{
  Loop().stepped = false;
}

bool IsClockStepped()
{
  return Loop().stepped;
}

EventTime ClockNow()
{
  return internal::LoopClockNow();
}

void RunUntilIdle()
{
  CheckUIThread("RunUntilIdle");
  RunPresent();
}

size_t PendingEventCount()
{
  return Loop().queue.size();
}

size_t InstalledTimerCount()
{
  size_t count = 0;
  for (auto& timer : Loop().timers) count += timer->removed ? 0 : 1;
  return count;
}

}  // namespace macos

EventLoopRef GetMainEventLoop()
{
  static OpaqueEventLoopRef loop;
  return &loop;
}

EventLoopRef GetCurrentEventLoop()
{
  return GetMainEventLoop();
}

EventQueueRef GetMainEventQueue()
{
  static OpaqueEventQueueRef queue;
  return &queue;
}

OSStatus PostEventToQueue(EventQueueRef queue, EventRef event, EventPriority)
{
  CheckUIThread("PostEventToQueue");
  if (!queue || !event) return paramErr;
  WindowRef window = nullptr;
  GetEventParameter(event, kEventParamWindowRef, typeWindowRef, nullptr, sizeof(window), nullptr, &window);
  macos::internal::QueueEvent(event, window);
  return noErr;
}

EventTime GetCurrentEventTime()
{
  return macos::internal::LoopClockNow();
}

OSStatus RunCurrentEventLoop(EventTimeout timeout)
{
  CheckUIThread("RunCurrentEventLoop");
  return Loop().stepped ? RunStepped(timeout) : RunReal(timeout);
}

OSStatus QuitEventLoop(EventLoopRef loop)
{
  if (!loop) return paramErr;
  Loop().quit = true;
  return noErr;
}

void RunApplicationEventLoop()
{
  CheckUIThread("RunApplicationEventLoop");
  Loop().applicationQuit = false;
  while (!Loop().applicationQuit)
  {
    if (Loop().stepped)
    {
      // Stepped time does not advance by itself here, so one pass is all there is to do.
      RunPresent();
      return;
    }
    RunReal(kEventDurationForever);
    // QuitEventLoop ends just the inner run; this loop starts another until applicationQuit is
    // set.
    Loop().quit = false;
  }
}

void QuitApplicationEventLoop()
{
  Loop().applicationQuit = true;
}

OSStatus InstallEventLoopTimer(EventLoopRef loop, EventTimerInterval fireDelay, EventTimerInterval interval,
                               EventLoopTimerUPP action, void* userData, EventLoopTimerRef* timer)
{
  CheckUIThread("InstallEventLoopTimer");
  // An infinite interval would make Due() multiply 0 by infinity at firing 0, which gives NaN.
  if (!loop || !action || !timer || fireDelay < 0 || interval < 0 || !std::isfinite(interval)) return paramErr;
  auto installed = std::make_unique<__EventLoopTimer>();
  installed->action = action;
  installed->userData = userData;
  installed->start = macos::internal::LoopClockNow() + fireDelay;
  installed->interval = interval;
  installed->order = Loop().nextOrder++;
  *timer = installed.get();
  Loop().timers.push_back(std::move(installed));
  return noErr;
}

OSStatus RemoveEventLoopTimer(EventLoopTimerRef timer)
{
  CheckUIThread("RemoveEventLoopTimer");
  for (auto& installed : Loop().timers)
  {
    if (installed.get() == timer && !installed->removed)
    {
      installed->removed = true;
      return noErr;
    }
  }
  return paramErr;
}

OSStatus SetEventLoopTimerNextFireTime(EventLoopTimerRef timer, EventTimerInterval nextFire)
{
  CheckUIThread("SetEventLoopTimerNextFireTime");
  for (auto& installed : Loop().timers)
  {
    if (installed.get() == timer && !installed->removed)
    {
      // Restarts the series: at time 10, nextFire 2 and interval 5 give firings at 12, 17 and 22.
      installed->start = macos::internal::LoopClockNow() + nextFire;
      installed->firing = 0;
      return noErr;
    }
  }
  return paramErr;
}
