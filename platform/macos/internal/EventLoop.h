#pragma once
// The main event loop's clock, queue and timers, shared by the window system.
#include "Carbon/CarbonEvents.h"
#include "QuickDraw/QuickDraw.h"

namespace macos
{
namespace internal
{

EventTime LoopClockNow();
// Queues the event (taking a reference) for the window (null: the application).
void QueueEvent(EventRef event, WindowRef window);
// Queues the event ahead of every queued one.
void QueueEventFirst(EventRef event, WindowRef window);
// Forgets the queued events of a window that goes away.
void DropQueuedEvents(WindowRef window);

// Provided by the window system: sends a queued event where it belongs, and paints what
// needs display.
void RouteQueuedEvent(EventRef event, WindowRef window);
void PaintPendingWindows();

}  // namespace internal
}  // namespace macos
