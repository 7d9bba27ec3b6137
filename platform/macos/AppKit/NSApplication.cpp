/*
 * Keeps the one application object with its key and main windows and the event in delivery. Posted
 * events that wrap a Carbon event go to the event queue, aimed at the window that is key at that
 * moment. The windows are not retained, so WindowGone has to clear them before they dangle.
 */
#include "AppKit/NSApplication.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSWindow.h"
#include "internal/EventLoop.h"
#include "internal/Objects.h"

#include <atomic>
#include <mutex>

namespace
{

std::atomic<long>& LoadCalls()
{
  static std::atomic<long> calls{0};
  return calls;
}

std::atomic<NSApplication*>& Shared()
{
  static std::atomic<NSApplication*> application{nullptr};
  return application;
}

}  // namespace

NSApplication* NSApplication::sharedApplication()
{
  static std::once_flag made;
  std::call_once(made, [] {
    // The application lives as long as the process and is not counted as a leak.
    Shared() = new NSApplication();
    macos::internal::CountObject(macos::ObjectKind::Foundation, -1);
  });
  return Shared();
}

void NSApplication::postEvent_atStart(NSEvent* event, BOOL atStart)
{
  macos::internal::CheckUIThread("NSApplication postEvent:atStart:");
  if (!event) return;
  // Counted before the test below, so events without a Carbon event are included.
  ++posted;
  if (!event->eventRef()) return;
  WindowRef target = key ? key->windowRef() : nullptr;
  if (atStart)
    macos::internal::QueueEventFirst(event->eventRef(), target);
  else
    macos::internal::QueueEvent(event->eventRef(), target);
}

void NSApplication::WindowGone(NSWindow* window)
{
  if (key == window) key = nil;
  if (main == window) main = nil;
}

void NSApplication::SetCurrentEvent(NSEvent* event)
{
  NSEvent* old = current;
  // Retained before the old one is released, so setting the same event again cannot free it.
  current = NSRetain(event);
  if (old) old->release();
}

BOOL NSApplicationLoad()
{
  ++LoadCalls();
  NSApplication::sharedApplication();
  return YES;
}

NSApplication* NSAppInstance()
{
  return Shared();
}

namespace macos
{

long NSApplicationLoadCount()
{
  return LoadCalls();
}

}  // namespace macos
