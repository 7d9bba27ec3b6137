/*
 * Installs one handler for a fixed list of events on a window and keeps the class and kind of each
 * that arrives. The static callback finds its object through the user data pointer, and Count
 * searches what it stored.
 */
#include "NextHandler.h"

namespace
{
const EventTypeSpec kSeenEvents[] = {
    {kEventClassMouse, kEventMouseDown},         {kEventClassMouse, kEventMouseUp},
    {kEventClassMouse, kEventMouseMoved},        {kEventClassMouse, kEventMouseDragged},
    {kEventClassMouse, kEventMouseWheelMoved},   {kEventClassKeyboard, kEventRawKeyDown},
    {kEventClassWindow, kEventWindowDeactivated}};
}

NextHandler::NextHandler(WindowRef window)
{
  InstallEventHandler(GetWindowEventTarget(window), Handle, sizeof kSeenEvents / sizeof kSeenEvents[0], kSeenEvents,
                      this, &handler);
}

NextHandler::~NextHandler()
{
  // The installed handler holds a raw pointer to this object, so it must not outlive it.
  RemoveEventHandler(handler);
}

size_t NextHandler::Count(EventClass eventClass, EventKind kind) const
{
  size_t n = 0;
  for (const Seen& s : seen)
    if (s.eventClass == eventClass && s.kind == kind) ++n;
  return n;
}

OSStatus NextHandler::Handle(EventHandlerCallRef, EventRef event, void* userData)
{
  auto* self = static_cast<NextHandler*>(userData);
  self->seen.push_back({GetEventClass(event), GetEventKind(event)});
  return self->answer;
}
