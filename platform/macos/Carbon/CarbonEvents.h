#pragma once
// Carbon events, event targets with handler chains, the main event loop and its timers.
//
// Handler chains: every window, control and the application has an event target. Handlers
// are installed on a target for a table of (class, kind) pairs. SendEventToEventTarget runs
// the target's handlers that registered the event's type, the most recently installed first;
// a handler answers noErr (handled: dispatch stops) or eventNotHandledErr (the next handler
// runs). CallNextEventHandler, from inside a handler, runs the rest of the chain at once and
// returns its answer. After the last handler comes the target's standard behaviour (for
// example an edit-text control inserting a typed character); when nothing took the event the
// answer is eventNotHandledErr (-9874). Events sent to a control that it leaves unhandled go
// on to its superview's target and so on up to the window's, then the application's.
//
// The loop: events posted by the scripted user (Scripted/ScriptedUser.h) wait in the main
// queue; RunCurrentEventLoop dispatches them in order, fires due timers and paints what needs
// display, on the loop's clock: real time for the host program, a clock a test steps
// (macos::UseSteppedClock in Scripted/Screen.h). Every call here is UI-thread only.
#include "MacTypes.h"

struct OpaqueEventRef;
typedef OpaqueEventRef* EventRef;
struct OpaqueEventTargetRef;
typedef OpaqueEventTargetRef* EventTargetRef;
struct OpaqueEventHandlerRef;
typedef OpaqueEventHandlerRef* EventHandlerRef;
struct OpaqueEventHandlerCallRef;
typedef OpaqueEventHandlerCallRef* EventHandlerCallRef;
struct OpaqueEventLoopRef;
typedef OpaqueEventLoopRef* EventLoopRef;
struct __EventLoopTimer;
typedef __EventLoopTimer* EventLoopTimerRef;
struct OpaqueEventQueueRef;
typedef OpaqueEventQueueRef* EventQueueRef;

typedef UInt32 EventClass;
typedef UInt32 EventKind;
typedef OSType EventParamName;
typedef OSType EventParamType;
typedef UInt32 EventAttributes;
typedef double EventTimeout;
typedef double EventTimerInterval;
typedef UInt32 EventModifiers;
typedef UInt16 EventMouseButton;
typedef UInt16 EventMouseWheelAxis;
typedef SInt16 EventPriority;

struct EventTypeSpec
{
  EventClass eventClass;
  EventKind eventKind;
};

typedef OSStatus (*EventHandlerProcPtr)(EventHandlerCallRef callRef, EventRef event, void* userData);
typedef EventHandlerProcPtr EventHandlerUPP;
typedef void (*EventLoopTimerProcPtr)(EventLoopTimerRef timer, void* userData);
typedef EventLoopTimerProcPtr EventLoopTimerUPP;

inline EventHandlerUPP NewEventHandlerUPP(EventHandlerProcPtr proc)
{
  return proc;
}
inline void DisposeEventHandlerUPP(EventHandlerUPP) {}
inline EventLoopTimerUPP NewEventLoopTimerUPP(EventLoopTimerProcPtr proc)
{
  return proc;
}
inline void DisposeEventLoopTimerUPP(EventLoopTimerUPP) {}

constexpr EventTime kEventDurationSecond = 1.0;
constexpr EventTime kEventDurationMillisecond = 0.001;
constexpr EventTime kEventDurationForever = -1.0;
constexpr EventTime kEventDurationNoWait = 0.0;

enum : EventClass
{
  kEventClassMouse = MacFourCC("mous"),
  kEventClassKeyboard = MacFourCC("keyb"),
  kEventClassTextInput = MacFourCC("text"),
  kEventClassApplication = MacFourCC("appl"),
  kEventClassWindow = MacFourCC("wind"),
  kEventClassControl = MacFourCC("cntl"),
  kEventClassCommand = MacFourCC("cmds")
};

enum : EventKind
{
  kEventMouseDown = 1,
  kEventMouseUp = 2,
  kEventMouseMoved = 5,
  kEventMouseDragged = 6,
  kEventMouseWheelMoved = 10,
  kEventMouseScroll = 11,
  // A file drop of the scripted user onto an AppKit window (this platform's own kind).
  kEventFileDrop = 0x7164,
  kEventRawKeyDown = 1,
  kEventRawKeyRepeat = 2,
  kEventRawKeyUp = 3,
  kEventWindowActivated = 5,
  kEventWindowDeactivated = 6,
  kEventControlDraw = 4
};

enum : EventParamName
{
  kEventParamDirectObject = MacFourCC("----"),
  kEventParamWindowRef = MacFourCC("wind"),
  kEventParamMouseLocation = MacFourCC("mloc"),
  kEventParamWindowMouseLocation = MacFourCC("wmou"),
  kEventParamKeyModifiers = MacFourCC("kmod"),
  kEventParamMouseButton = MacFourCC("mbtn"),
  kEventParamClickCount = MacFourCC("ccnt"),
  kEventParamMouseWheelAxis = MacFourCC("mwax"),
  kEventParamMouseWheelDelta = MacFourCC("mwdl"),
  kEventParamKeyCode = MacFourCC("kcod"),
  kEventParamKeyMacCharCodes = MacFourCC("kchr"),
  kEventParamKeyUnicodes = MacFourCC("kuni"),
  kEventParamMouseWheelSmoothHorizontalDelta = MacFourCC("saxx"),
  kEventParamMouseWheelSmoothVerticalDelta = MacFourCC("saxy"),
  kEventParamDroppedPaths = MacFourCC("Qdrp"),
  kEventParamRgnHandle = MacFourCC("rgnh"),
  kEventParamCGContextRef = MacFourCC("cntx"),
  kEventParamGrafPort = MacFourCC("graf")
};

enum : EventParamType
{
  typeWildCard = MacFourCC("****"),
  typeWindowRef = MacFourCC("wind"),
  typeControlRef = MacFourCC("ctrl"),
  typeHIPoint = MacFourCC("hipt"),
  typeQDPoint = MacFourCC("QDpt"),
  typeUInt32 = MacFourCC("magn"),
  typeSInt32 = MacFourCC("long"),
  typeSInt16 = MacFourCC("shor"),
  typeChar = MacFourCC("TEXT"),
  typeUnicodeText = MacFourCC("utxt"),
  typeIEEE64BitFloatingPoint = MacFourCC("doub"),
  typeMouseButton = MacFourCC("mbtn"),
  typeMouseWheelAxis = MacFourCC("mwax"),
  typeQDRgnHandle = MacFourCC("rgnh"),
  typeCGContextRef = MacFourCC("cntx"),
  typeGrafPtr = MacFourCC("grfp")
};

// Modifier bits of 'kmod'.
enum : EventModifiers
{
  cmdKey = 0x100,
  shiftKey = 0x200,
  alphaLock = 0x400,
  optionKey = 0x800,
  controlKey = 0x1000
};

enum : EventMouseButton
{
  kEventMouseButtonPrimary = 1,
  kEventMouseButtonSecondary = 2,
  kEventMouseButtonTertiary = 3
};

enum : EventMouseWheelAxis
{
  kEventMouseWheelAxisX = 0,
  kEventMouseWheelAxisY = 1
};

enum : EventAttributes
{
  kEventAttributeNone = 0,
  kEventAttributeUserEvent = 1
};

enum : EventPriority
{
  kEventPriorityLow = 0,
  kEventPriorityStandard = 1,
  kEventPriorityHigh = 2
};

// Events: reference counted (CreateEvent gives one reference), with typed parameters.
// GetEventParameter wants the stored type (or typeWildCard), else errAECoercionFail; it
// copies at most bufferSize bytes and reports the stored size; a missing parameter gives
// eventParameterNotFoundErr.
OSStatus CreateEvent(const void* allocator, EventClass eventClass, EventKind kind, EventTime when,
                     EventAttributes flags, EventRef* event);
EventRef RetainEvent(EventRef event);
void ReleaseEvent(EventRef event);
EventClass GetEventClass(EventRef event);
EventKind GetEventKind(EventRef event);
EventTime GetEventTime(EventRef event);
OSStatus SetEventParameter(EventRef event, EventParamName name, EventParamType type, UInt32 size, const void* data);
OSStatus GetEventParameter(EventRef event, EventParamName name, EventParamType desiredType, EventParamType* actualType,
                           UInt32 bufferSize, UInt32* actualSize, void* data);

EventTargetRef GetApplicationEventTarget();
OSStatus InstallEventHandler(EventTargetRef target, EventHandlerUPP handler, ItemCount numTypes,
                             const EventTypeSpec* list, void* userData, EventHandlerRef* outRef);
OSStatus RemoveEventHandler(EventHandlerRef handler);
OSStatus AddEventTypesToHandler(EventHandlerRef handler, ItemCount numTypes, const EventTypeSpec* list);
OSStatus CallNextEventHandler(EventHandlerCallRef callRef, EventRef event);
OSStatus SendEventToEventTarget(EventRef event, EventTargetRef target);

EventLoopRef GetMainEventLoop();
EventLoopRef GetCurrentEventLoop();
EventQueueRef GetMainEventQueue();
// Queues the event for the loop to send to its target: the window of its kEventParamWindowRef
// parameter (mouse, window events), the window's keyboard focus or the window (keyboard
// events), else the application. Takes its own reference.
OSStatus PostEventToQueue(EventQueueRef queue, EventRef event, EventPriority priority);
EventTime GetCurrentEventTime();

// Runs the loop for the given time on its clock (the stepped clock is advanced by it):
// queued events, due timers and paints, in time order; after the events and timers due at a
// moment, every window with an area to paint is painted once. eventLoopTimedOutErr when the
// time ran out, eventLoopQuitErr when QuitEventLoop ended it. On the stepped clock a
// negative (forever) timeout runs only what is due now.
OSStatus RunCurrentEventLoop(EventTimeout timeout);
// Any thread: the running loop ends at its next look.
OSStatus QuitEventLoop(EventLoopRef loop);
// Runs until QuitApplicationEventLoop (on the stepped clock: what is due now).
void RunApplicationEventLoop();
// Any thread.
void QuitApplicationEventLoop();

// Timers fire first at installation time + fireDelay, then every interval (0: once). A
// timer's n-th firing is due at start + n x interval exactly (no drift). On the stepped
// clock every due tick fires, one after the other, with the clock at its due time; on the
// real clock a loop that falls behind fires once and skips the missed ticks.
OSStatus InstallEventLoopTimer(EventLoopRef loop, EventTimerInterval fireDelay, EventTimerInterval interval,
                               EventLoopTimerUPP action, void* userData, EventLoopTimerRef* timer);
OSStatus RemoveEventLoopTimer(EventLoopTimerRef timer);
OSStatus SetEventLoopTimerNextFireTime(EventLoopTimerRef timer, EventTimerInterval nextFire);
