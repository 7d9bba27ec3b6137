// The loop on the stepped clock: timer ticks and their times, and the scripted user's input
// reaching the window's handlers with the parameters Carbon gives.
#include "MacPlatformFixture.h"

#include <string>
#include <vector>

namespace
{

using macos::ScriptedUser::MouseOptions;

// Runs the event loop and checks when timers fire and what window handlers read from scripted
// input. Callbacks such as Tick and SeeInput write what they observe into a struct on the test's
// stack, passed as user data, and the assertions follow once the loop has returned. Posted input
// waits in a queue until RunUntilIdle or RunCurrentEventLoop delivers it; on the stepped clock the
// second also moves time forward, firing timers on the way. Repeating timers are removed before
// the test ends, because their user data points at locals. The closing tests cover quitting from a
// handler and a run on the real clock.
struct TickLog
{
  std::string name;
  std::vector<std::string>* order = nullptr;
  std::vector<EventTime> times;
};

// Stores the event time seen inside the callback, which on the stepped clock is the tick's due
// time and not the end of the run. The order list is optional; several logs can share one to show
// how their ticks interleave.
void Tick(EventLoopTimerRef, void* data)
{
  auto* log = static_cast<TickLog*>(data);
  log->times.push_back(GetCurrentEventTime());
  if (log->order) log->order->push_back(log->name);
}

class EventLoopTest : public MacPlatformFixture
{};

TEST_F(EventLoopTest, AStepFiresEveryDueTickAtItsOwnTime)
{
  TickLog log;
  EventLoopTimerRef timer = nullptr;
  ASSERT_EQ(noErr, InstallEventLoopTimer(GetMainEventLoop(), 0, 1.0 / 60, Tick, &log, &timer));
  // Half a second holds 30 intervals of 1/60, and with the tick at time 0 that makes 31: a tick
  // due exactly at the end of the run still fires.
  EXPECT_EQ(eventLoopTimedOutErr, RunCurrentEventLoop(0.5));
  ASSERT_EQ(31u, log.times.size()) << "ticks at 0, 1/60, ..., 30/60";
  // EXPECT_DOUBLE_EQ tolerates only 4 units in the last place, so rounding errors must not build
  // up from tick to tick.
  for (size_t i = 0; i < log.times.size(); ++i) EXPECT_DOUBLE_EQ(static_cast<double>(i) / 60, log.times[i]);
  EXPECT_DOUBLE_EQ(0.5, macos::ClockNow());
  RunCurrentEventLoop(0.5);
  // The tick at 0.5 has already fired and does not repeat, so the second run adds those at 31/60
  // to 60/60, 30 more.
  EXPECT_EQ(61u, log.times.size());
  RemoveEventLoopTimer(timer);
  RunCurrentEventLoop(1.0);
  EXPECT_EQ(61u, log.times.size());
  EXPECT_EQ(0u, macos::InstalledTimerCount());
}

TEST_F(EventLoopTest, RunningUntilIdleFiresOnlyWhatIsDueNow)
{
  TickLog log;
  EventLoopTimerRef timer = nullptr;
  InstallEventLoopTimer(GetMainEventLoop(), 0.25, 0.25, Tick, &log, &timer);
  // The clock stands at 0 and the first tick is due at 0.25; running until idle does not move time
  // to reach it.
  macos::RunUntilIdle();
  EXPECT_TRUE(log.times.empty());
  RunCurrentEventLoop(0.25);
  EXPECT_EQ(1u, log.times.size());
  // Time is now 0.25 and the next tick is due at 0.5, so nothing more fires.
  macos::RunUntilIdle();
  EXPECT_EQ(1u, log.times.size());
  RemoveEventLoopTimer(timer);
}

TEST_F(EventLoopTest, TimersDueTogetherFireInTheOrderInstalled)
{
  std::vector<std::string> order;
  TickLog fast{"fast", &order, {}};
  TickLog slow{"slow", &order, {}};
  EventLoopTimerRef fastTimer = nullptr;
  EventLoopTimerRef slowTimer = nullptr;
  // slow is installed before fast although it is declared after it, so the expected order can come
  // only from installation.
  InstallEventLoopTimer(GetMainEventLoop(), 0, 0.5, Tick, &slow, &slowTimer);
  InstallEventLoopTimer(GetMainEventLoop(), 0, 0.25, Tick, &fast, &fastTimer);
  RunCurrentEventLoop(1.0);
  // Both fire at 0, 0.5 and 1.0, slow first each time; fast alone fires at 0.25 and 0.75. That
  // gives slow fast, fast, slow fast, fast, slow fast.
  const std::vector<std::string> expected = {"slow", "fast", "fast", "slow", "fast", "fast", "slow", "fast"};
  EXPECT_EQ(expected, order);
  RemoveEventLoopTimer(fastTimer);
  RemoveEventLoopTimer(slowTimer);
}

TEST_F(EventLoopTest, AOneShotTimerFiresOnce)
{
  TickLog log;
  EventLoopTimerRef timer = nullptr;
  // An interval of 0 makes the timer fire once, after its initial delay of 0.1.
  InstallEventLoopTimer(GetMainEventLoop(), 0.1, 0, Tick, &log, &timer);
  RunCurrentEventLoop(1.0);
  ASSERT_EQ(1u, log.times.size());
  EXPECT_DOUBLE_EQ(0.1, log.times[0]);
}

// Records the mouse parameters a window handler reads.
struct MouseSeen
{
  int events = 0;
  HIPoint where{0, 0};
  UInt32 modifiers = 0;
  EventMouseButton button = 0;
  UInt32 clicks = 0;
  SInt32 delta = 0;
  EventMouseWheelAxis axis = 0;
  UInt32 keyCode = 0;
  unsigned char character = 0;
  EventKind kind = 0;
};

// Asks for every parameter whatever the event kind and ignores the statuses, so a field means
// something only after an event that carries its parameter. Sizes and types must match the fields
// of MouseSeen. Returning noErr takes the event.
OSStatus SeeInput(EventHandlerCallRef, EventRef event, void* data)
{
  auto* seen = static_cast<MouseSeen*>(data);
  ++seen->events;
  seen->kind = GetEventKind(event);
  GetEventParameter(event, kEventParamWindowMouseLocation, typeHIPoint, nullptr, sizeof(HIPoint), nullptr,
                    &seen->where);
  GetEventParameter(event, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof(UInt32), nullptr, &seen->modifiers);
  GetEventParameter(event, kEventParamMouseButton, typeMouseButton, nullptr, sizeof(seen->button), nullptr,
                    &seen->button);
  GetEventParameter(event, kEventParamClickCount, typeUInt32, nullptr, sizeof(UInt32), nullptr, &seen->clicks);
  GetEventParameter(event, kEventParamMouseWheelDelta, typeSInt32, nullptr, sizeof(SInt32), nullptr, &seen->delta);
  GetEventParameter(event, kEventParamMouseWheelAxis, typeMouseWheelAxis, nullptr, sizeof(seen->axis), nullptr,
                    &seen->axis);
  GetEventParameter(event, kEventParamKeyCode, typeUInt32, nullptr, sizeof(UInt32), nullptr, &seen->keyCode);
  GetEventParameter(event, kEventParamKeyMacCharCodes, typeChar, nullptr, 1, nullptr, &seen->character);
  return noErr;
}

TEST_F(EventLoopTest, MouseEventsReachTheWindowWithTheirLocationInTheStructure)
{
  WindowRef window = MakeWindow(200, 100);
  MouseSeen seen;
  const EventTypeSpec types[] = {{kEventClassMouse, kEventMouseDown}, {kEventClassMouse, kEventMouseWheelMoved}};
  EventHandlerRef handler = nullptr;
  InstallEventHandler(GetWindowEventTarget(window), SeeInput, 2, types, &seen, &handler);
  Rect titleBar;
  GetWindowBounds(window, kWindowTitleBarRgn, &titleBar);
  // This height is the offset between content coordinates, in which input is posted, and structure
  // coordinates, in which the handler receives it.
  EXPECT_EQ(22, titleBar.bottom - titleBar.top);

  MouseOptions options;
  options.modifiers = cmdKey;
  options.button = kEventMouseButtonSecondary;
  options.clickCount = 2;
  // Posted at (10.5, 20.25) in the content, the click arrives at (10.5, 42.25): x is unchanged and
  // y gains the 22 points of title bar. The fractions show that nothing is rounded.
  macos::ScriptedUser::PostMouseDown(window, HIPoint{10.5, 20.25}, options);
  EXPECT_EQ(1u, macos::PendingEventCount());
  EXPECT_EQ(0, seen.events) << "posted input waits for the loop";
  macos::RunUntilIdle();
  EXPECT_EQ(1, seen.events);
  EXPECT_DOUBLE_EQ(10.5, seen.where.x);
  EXPECT_DOUBLE_EQ(20.25 + 22, seen.where.y);
  EXPECT_EQ(static_cast<UInt32>(cmdKey), seen.modifiers);
  EXPECT_EQ(kEventMouseButtonSecondary, seen.button);
  EXPECT_EQ(2u, seen.clicks);

  // A negative delta on the X axis shows that both the sign and the axis survive. A timed run
  // delivers queued input just as RunUntilIdle does.
  macos::ScriptedUser::PostWheel(window, HIPoint{1, 1}, -3, kEventMouseWheelAxisX);
  RunCurrentEventLoop(0.1);
  EXPECT_EQ(2, seen.events);
  EXPECT_EQ(-3, seen.delta);
  EXPECT_EQ(kEventMouseWheelAxisX, seen.axis);
}

TEST_F(EventLoopTest, KeysGoToTheWindowWhenNothingHasTheFocus)
{
  WindowRef window = MakeWindow(200, 100);
  MouseSeen seen;
  const EventTypeSpec keyDown = {kEventClassKeyboard, kEventRawKeyDown};
  EventHandlerRef handler = nullptr;
  InstallEventHandler(GetWindowEventTarget(window), SeeInput, 1, &keyDown, &seen, &handler);
  // The capital letter arrives as key code 12 with shift among the modifiers, and the character
  // parameter already holds the shifted form. Only key-down is registered, so exactly one event is
  // counted.
  macos::ScriptedUser::PostTyping(window, "Q");
  macos::RunUntilIdle();
  EXPECT_EQ(1, seen.events);
  EXPECT_EQ(12u, seen.keyCode);
  EXPECT_EQ('Q', seen.character);
  EXPECT_EQ(static_cast<UInt32>(shiftKey), seen.modifiers);
}

TEST_F(EventLoopTest, DeactivationCarriesItsWindow)
{
  WindowRef window = MakeWindow(200, 100);
  struct Seen
  {
    WindowRef window = nullptr;
  } seen;
  const EventTypeSpec deactivated = {kEventClassWindow, kEventWindowDeactivated};
  EventHandlerRef handler = nullptr;
  // A lambda without captures converts to the plain function pointer Carbon wants; the result
  // therefore has to travel through the user data.
  InstallEventHandler(
      GetWindowEventTarget(window),
      [](EventHandlerCallRef, EventRef event, void* data) -> OSStatus {
        GetEventParameter(event, kEventParamDirectObject, typeWindowRef, nullptr, sizeof(WindowRef), nullptr,
                          &static_cast<Seen*>(data)->window);
        return eventNotHandledErr;
      },
      1, &deactivated, &seen, &handler);
  macos::ScriptedUser::PostWindowDeactivated(window);
  macos::RunUntilIdle();
  EXPECT_EQ(window, seen.window);
}

TEST_F(EventLoopTest, EventsOfADisposedWindowAreDropped)
{
  macos::WindowDescription description;
  WindowRef window = macos::CreateHostWindow(description);
  macos::ScriptedUser::PostClick(window, HIPoint{1, 1});
  DisposeWindow(window);
  // The loop has not run, so it is the disposal itself that must take the window's input out of
  // the queue.
  EXPECT_EQ(0u, macos::PendingEventCount());
}

}  // namespace

namespace
{

// Counts the click, then asks the main loop to stop. The request takes effect once this handler
// has returned, before the next queued event is delivered.
OSStatus QuitsTheLoop(EventHandlerCallRef, EventRef, void* data)
{
  ++*static_cast<int*>(data);
  QuitEventLoop(GetMainEventLoop());
  return noErr;
}

class LoopEndTest : public MacPlatformFixture
{};

TEST_F(LoopEndTest, QuittingFromAHandlerEndsTheRunAndLeavesLaterInputQueued)
{
  WindowRef window = MakeWindow(50, 50);
  int clicks = 0;
  const EventTypeSpec down = {kEventClassMouse, kEventMouseDown};
  EventHandlerRef handler = nullptr;
  InstallEventHandler(GetWindowEventTarget(window), QuitsTheLoop, 1, &down, &clicks, &handler);
  macos::ScriptedUser::PostMouseDown(window, HIPoint{1, 1});
  macos::ScriptedUser::PostMouseDown(window, HIPoint{2, 2});
  // The run ends with the quit status rather than the timeout, well before its 10 seconds are up,
  // and the second click stays queued.
  EXPECT_EQ(eventLoopQuitErr, RunCurrentEventLoop(10.0));
  EXPECT_EQ(1, clicks);
  EXPECT_EQ(1u, macos::PendingEventCount());
  EXPECT_DOUBLE_EQ(0.0, macos::ClockNow()) << "the run ended before the clock moved";
  // A quit ends one run only: the next delivers the remaining click, whose handler quits again.
  EXPECT_EQ(eventLoopQuitErr, RunCurrentEventLoop(10.0));
  EXPECT_EQ(2, clicks);
}

TEST_F(LoopEndTest, OnTheRealClockARunWithoutTimeDoesWhatIsDueAndReturns)
{
  macos::UseRealClock();
  WindowRef window = MakeWindow(50, 50);
  int ticks = 0;
  EventLoopTimerRef timer = nullptr;
  // The first tick is due at once, while the 1000-second interval keeps a second one from falling
  // due during the test on the real clock.
  InstallEventLoopTimer(
      GetMainEventLoop(), 0, 1000.0, [](EventLoopTimerRef, void* data) { ++*static_cast<int*>(data); }, &ticks, &timer);
  macos::ScriptedUser::PostWindowActivated(window);
  // With no time to wait, the run still fires the due timer and empties the queue, then reports a
  // timeout.
  EXPECT_EQ(eventLoopTimedOutErr, RunCurrentEventLoop(kEventDurationNoWait));
  EXPECT_EQ(1, ticks);
  EXPECT_EQ(0u, macos::PendingEventCount());
  RemoveEventLoopTimer(timer);
}

}  // namespace
