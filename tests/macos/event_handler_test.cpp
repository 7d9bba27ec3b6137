// Handler chains: order, CallNextEventHandler, the unhandled status, removal while
// dispatching, propagation from a control to its window, and typed parameters.
#include "MacPlatformFixture.h"

#include <string>

namespace
{

// Sends events straight to window and control targets and checks which handlers ran, in what
// order, and which status came back. Install points a Handler at the fixture's log and registers
// Logging with the Handler's address as user data; Send creates one mouse-down event, dispatches
// it and releases it, so the log can be read as soon as it returns. Because the callbacks reach
// the Handler through a raw pointer, it has to stay alive and in place for as long as events may
// be dispatched to it. The last test goes through the posted-input queue instead and disposes the
// window from inside its own handler.
constexpr EventTypeSpec kClick = {kEventClassMouse, kEventMouseDown};

// Each handler appends its name to the log and answers as told; a "next" handler first
// passes the event on and then appends what the rest answered.
struct Handler
{
  std::string name;
  // The default declines the event, so the dispatch moves on to the next older handler; a test
  // sets noErr where the chain should stop.
  OSStatus answer = eventNotHandledErr;
  bool callNext = false;
  std::string* log = nullptr;
  // Filled in by InstallEventHandler. RemovesItself needs it to name its own registration while it
  // is running.
  EventHandlerRef ref = nullptr;
  // Starts equal to noErr, so it tells something only after a handler with callNext has run.
  OSStatus nextAnswer = 0;
};

// The name is logged before the rest of the chain runs and the nested status after it, so names
// appear in order of entry and a status in brackets closes the nested part. What the rest answered
// is only recorded; the dispatcher gets the handler's own answer.
OSStatus Logging(EventHandlerCallRef call, EventRef event, void* data)
{
  auto* handler = static_cast<Handler*>(data);
  *handler->log += handler->name;
  if (handler->callNext)
  {
    handler->nextAnswer = CallNextEventHandler(call, event);
    *handler->log += "(" + std::to_string(handler->nextAnswer) + ")";
  }
  return handler->answer;
}

class EventHandlerTest : public MacPlatformFixture
{
protected:
  // A failing ASSERT returns from this method alone, not from the test that called it; the failure
  // is still recorded. It also requires the method to return void.
  void Install(EventTargetRef target, Handler* handler)
  {
    handler->log = &log;
    ASSERT_EQ(noErr, InstallEventHandler(target, Logging, 1, &kClick, handler, &handler->ref));
  }

  // The dispatch is synchronous and bypasses the loop's queue, so no run of the loop is needed.
  // The status is kept in a local because the event has to be released before returning.
  OSStatus Send(EventTargetRef target)
  {
    EventRef event = nullptr;
    CreateEvent(nullptr, kEventClassMouse, kEventMouseDown, 0, kEventAttributeNone, &event);
    const OSStatus result = SendEventToEventTarget(event, target);
    ReleaseEvent(event);
    return result;
  }

  std::string log;
};

TEST_F(EventHandlerTest, TheMostRecentHandlerRunsFirstAndAnAnswerStopsTheChain)
{
  WindowRef window = MakeWindow(100, 100);
  Handler first{"A"};
  Handler second{"B", noErr};
  Handler third{"C"};
  Install(GetWindowEventTarget(window), &first);
  Install(GetWindowEventTarget(window), &second);
  Install(GetWindowEventTarget(window), &third);
  // C is newest and declines, B takes the event with noErr, and A, installed first, is not
  // reached: the log ends at CB.
  EXPECT_EQ(noErr, Send(GetWindowEventTarget(window)));
  EXPECT_EQ("CB", log);
}

TEST_F(EventHandlerTest, NoHandlerTakingTheEventAnswersNotHandled)
{
  WindowRef window = MakeWindow(100, 100);
  Handler only{"A"};
  Install(GetWindowEventTarget(window), &only);
  EXPECT_EQ(eventNotHandledErr, Send(GetWindowEventTarget(window)));
  EXPECT_EQ("A", log);
  EventRef other = nullptr;
  // A mouse-up does not match kClick, so A is skipped and the status is the same as if it had
  // declined.
  CreateEvent(nullptr, kEventClassMouse, kEventMouseUp, 0, kEventAttributeNone, &other);
  EXPECT_EQ(eventNotHandledErr, SendEventToEventTarget(other, GetWindowEventTarget(window)));
  ReleaseEvent(other);
  EXPECT_EQ("A", log) << "a handler sees only the kinds it registered";
}

TEST_F(EventHandlerTest, CallNextRunsTheRestOfTheChainOnceAndReturnsItsAnswer)
{
  WindowRef window = MakeWindow(100, 100);
  // 7 is neither noErr nor eventNotHandledErr, so finding it in nextAnswer shows that A's status
  // came through CallNextEventHandler unchanged.
  Handler oldest{"A", 7};
  Handler middle{"B"};
  Handler newest{"C", eventNotHandledErr, true};
  Install(GetWindowEventTarget(window), &oldest);
  Install(GetWindowEventTarget(window), &middle);
  Install(GetWindowEventTarget(window), &newest);
  // C passes on; B declines, A answers 7, which C sees; C's own answer (not handled)
  // then ends the dispatch without running B and A again.
  EXPECT_EQ(eventNotHandledErr, Send(GetWindowEventTarget(window)));
  EXPECT_EQ("CBA(7)", log);
  EXPECT_EQ(7, newest.nextAnswer);
}

TEST_F(EventHandlerTest, CallNextAtTheEndOfTheChainAnswersNotHandled)
{
  WindowRef window = MakeWindow(100, 100);
  Handler only{"A", noErr, true};
  Install(GetWindowEventTarget(window), &only);
  EXPECT_EQ(noErr, Send(GetWindowEventTarget(window)));
  // The bracketed number is eventNotHandledErr: nothing follows A, so the nested call reports
  // that, while the dispatch as a whole still returns A's own noErr.
  EXPECT_EQ("A(-9874)", log);
}

// Drops its own registration while the dispatcher is still inside the call, then declines, so the
// dispatcher has to find the next handler after the current entry has gone. The Handler struct
// belongs to the test and stays valid.
OSStatus RemovesItself(EventHandlerCallRef, EventRef, void* data)
{
  auto* handler = static_cast<Handler*>(data);
  *handler->log += handler->name;
  RemoveEventHandler(handler->ref);
  return eventNotHandledErr;
}

TEST_F(EventHandlerTest, AHandlerRemovedWhileDispatchingIsNotCalledAgain)
{
  WindowRef window = MakeWindow(100, 100);
  Handler older{"A"};
  Install(GetWindowEventTarget(window), &older);
  Handler removing{"R"};
  // Set by hand because Install registers Logging, and this handler needs a different callback.
  removing.log = &log;
  ASSERT_EQ(noErr,
            InstallEventHandler(GetWindowEventTarget(window), RemovesItself, 1, &kClick, &removing, &removing.ref));
  EXPECT_EQ(eventNotHandledErr, Send(GetWindowEventTarget(window)));
  EXPECT_EQ(eventNotHandledErr, Send(GetWindowEventTarget(window)));
  // The first event gives R and then A, the second A alone. The ref left in the struct is now
  // stale, and removing it again is expected to give paramErr.
  EXPECT_EQ("RAA", log);
  EXPECT_EQ(paramErr, RemoveEventHandler(removing.ref));
}

TEST_F(EventHandlerTest, InputAControlLeavesGoesOnToItsWindowButADrawDoesNot)
{
  WindowRef window = MakeWindow(100, 100);
  ControlRef pane = AddPane(window, 0, 0, 50, 50);
  Handler onPane{"P"};
  Handler onWindow{"W", noErr};
  Install(GetControlEventTarget(pane), &onPane);
  Install(GetWindowEventTarget(window), &onWindow);
  // P declines, so the event goes on from the pane to its window, where W answers noErr.
  EXPECT_EQ(noErr, Send(GetControlEventTarget(pane)));
  EXPECT_EQ("PW", log);

  const EventTypeSpec draw = {kEventClassControl, kEventControlDraw};
  EventHandlerRef windowDraw = nullptr;
  // onWindow would answer noErr and add a W to the log, so a draw event that wrongly travelled up
  // would show both in the status and in the log.
  InstallEventHandler(GetWindowEventTarget(window), Logging, 1, &draw, &onWindow, &windowDraw);
  EventRef event = nullptr;
  CreateEvent(nullptr, kEventClassControl, kEventControlDraw, 0, kEventAttributeNone, &event);
  EXPECT_EQ(eventNotHandledErr, SendEventToEventTarget(event, GetControlEventTarget(pane)));
  ReleaseEvent(event);
  EXPECT_EQ("PW", log);
}

TEST_F(EventHandlerTest, ParametersAreReadInTheirOwnTypeOnly)
{
  EventRef event = nullptr;
  CreateEvent(nullptr, kEventClassMouse, kEventMouseDown, 0, kEventAttributeNone, &event);
  const UInt32 modifiers = cmdKey | shiftKey;
  SetEventParameter(event, kEventParamKeyModifiers, typeUInt32, sizeof(modifiers), &modifiers);
  UInt32 read = 0;
  UInt32 size = 0;
  EXPECT_EQ(noErr, GetEventParameter(event, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof(read), &size, &read));
  EXPECT_EQ(modifiers, read);
  EXPECT_EQ(sizeof(UInt32), size);
  EventParamType actual = 0;
  // The wildcard accepts whatever type is stored and reports it through actual; the next request
  // names a specific wrong type and fails instead of converting.
  EXPECT_EQ(noErr,
            GetEventParameter(event, kEventParamKeyModifiers, typeWildCard, &actual, sizeof(read), nullptr, &read));
  EXPECT_EQ(typeUInt32, actual);
  EXPECT_EQ(errAECoercionFail,
            GetEventParameter(event, kEventParamKeyModifiers, typeSInt16, nullptr, sizeof(read), nullptr, &read));
  // A parameter that was not set has an error of its own, distinct from one present in another
  // type.
  EXPECT_EQ(eventParameterNotFoundErr,
            GetEventParameter(event, kEventParamClickCount, typeUInt32, nullptr, sizeof(read), nullptr, &read));
  UInt8 firstByte = 0;
  // With a buffer size of 1 a single byte may be written, which is all firstByte can hold, yet
  // size reports the full 4.
  EXPECT_EQ(noErr, GetEventParameter(event, kEventParamKeyModifiers, typeUInt32, nullptr, 1, &size, &firstByte));
  EXPECT_EQ(sizeof(UInt32), size) << "a short buffer takes what fits and learns the whole size";
  ReleaseEvent(event);
}

TEST_F(EventHandlerTest, EventsCountAsLiveUntilTheLastRelease)
{
  // Counts are compared with a baseline, since other events may be alive when the test starts.
  const long before = macos::LiveObjectCount(macos::ObjectKind::Event);
  EventRef event = nullptr;
  CreateEvent(nullptr, kEventClassMouse, kEventMouseDown, 0, kEventAttributeNone, &event);
  // Creation gave one reference and this adds a second, so the first release leaves the event
  // alive and the next one ends it.
  RetainEvent(event);
  ReleaseEvent(event);
  EXPECT_EQ(before + 1, macos::LiveObjectCount(macos::ObjectKind::Event));
  ReleaseEvent(event);
  EXPECT_EQ(before, macos::LiveObjectCount(macos::ObjectKind::Event));
}

}  // namespace

namespace
{

// User data is the window itself here, not a Handler. Declining after the disposal makes the
// dispatcher carry on with a target that no longer exists, which is the case under test.
OSStatus DisposesTheWindow(EventHandlerCallRef, EventRef, void* data)
{
  DisposeWindow(static_cast<WindowRef>(data));
  return eventNotHandledErr;
}

class WindowClosingTest : public MacPlatformFixture
{};

TEST_F(WindowClosingTest, AHandlerMayDisposeItsWindowWhileTheEventIsDispatched)
{
  macos::WindowDescription description;
  WindowRef window = macos::CreateHostWindow(description);
  EventHandlerRef handler = nullptr;
  InstallEventHandler(GetWindowEventTarget(window), DisposesTheWindow, 1, &kClick, window, &handler);
  macos::ScriptedUser::PostClick(window, HIPoint{5, 5});
  macos::RunUntilIdle();
  // The stale pointer serves only as a key to look up: a disposed window has no port, and no input
  // posted for it may stay queued.
  EXPECT_EQ(nullptr, GetWindowPort(window));
  EXPECT_EQ(0u, macos::PendingEventCount());
}

}  // namespace
