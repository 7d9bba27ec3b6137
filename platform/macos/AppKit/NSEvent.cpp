/*
 * Turns Carbon events into AppKit ones and also builds events from plain values. For a Carbon
 * event, the class and kind first decide the AppKit type, and whatever has no type is turned away
 * before an object is made. Key-down events then get a key code and text, while mouse events get a
 * location, click count and wheel deltas from ReadMouse. The resulting event holds its own
 * reference to the Carbon event or graphics context, dropped in dealloc.
 */
#include "AppKit/NSEvent.h"

#include "AppKit/NSGraphicsContext.h"
#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGDisplay.h"
#include "internal/Events.h"
#include "internal/Records.h"
#include "internal/Text.h"
#include "internal/WindowSystem.h"

#include <vector>

using macos::internal::GetParameter;

namespace
{

// Tests each Carbon modifier bit on its own, so combinations add up: shiftKey with cmdKey gives
// 0x20000 | 0x100000 = 0x120000. Carbon bits not listed here are dropped.
NSEventModifierFlags FlagsOf(UInt32 carbon)
{
  NSEventModifierFlags flags = 0;
  if (carbon & alphaLock) flags |= NSAlphaShiftKeyMask;
  if (carbon & shiftKey) flags |= NSShiftKeyMask;
  if (carbon & controlKey) flags |= NSControlKeyMask;
  if (carbon & optionKey) flags |= NSAlternateKeyMask;
  if (carbon & cmdKey) flags |= NSCommandKeyMask;
  return flags;
}

// Zero means a kind with no AppKit type, which eventWithCarbonEvent turns into nil. Any button
// other than the secondary one counts as left.
NSEventType MouseType(EventKind kind, EventMouseButton button)
{
  const bool right = button == kEventMouseButtonSecondary;
  switch (kind)
  {
  case kEventMouseDown: return right ? NSRightMouseDown : NSLeftMouseDown;
  case kEventMouseUp: return right ? NSRightMouseUp : NSLeftMouseUp;
  case kEventMouseDragged: return right ? NSRightMouseDragged : NSLeftMouseDragged;
  case kEventMouseMoved: return NSMouseMoved;
  case kEventMouseWheelMoved:
  case kEventMouseScroll: return NSScrollWheel;
  default: return 0;
  }
}

// The key's characters: the Unicode text when the event has it, else its Mac Roman byte.
std::string KeyText(EventRef event)
{
  // The first call passes no buffer and only asks for the size in bytes; the second fills a buffer
  // of that size. Six bytes, for example, make three UTF-16 units.
  UInt32 size = 0;
  if (GetEventParameter(event, kEventParamKeyUnicodes, typeUnicodeText, nullptr, 0, &size, nullptr) == noErr)
  {
    std::vector<char16_t> units(size / sizeof(char16_t));
    GetEventParameter(event, kEventParamKeyUnicodes, typeUnicodeText, nullptr,
                      static_cast<UInt32>(units.size() * sizeof(char16_t)), nullptr, units.data());
    return macos::internal::ToUTF8(std::u16string(units.begin(), units.end()));
  }
  unsigned char byte = 0;
  if (!GetParameter(event, kEventParamKeyMacCharCodes, typeChar, &byte)) return std::string();
  std::u16string decoded;
  const char raw = static_cast<char>(byte);
  macos::internal::DecodeText(&raw, 1, kCFStringEncodingMacRoman, &decoded);
  return macos::internal::ToUTF8(decoded);
}

void ReadMouse(EventRef event, NSWindow* window, NSPoint* location, NSInteger* clicks, CGFloat* dx, CGFloat* dy)
{
  HIPoint inStructure{0, 0};
  GetParameter(event, kEventParamWindowMouseLocation, typeHIPoint, &inStructure);
  WindowRef carbon = window->windowRef();
  // Carbon measures y downwards from the top of the window structure, title bar included, while
  // AppKit measures upwards from the bottom of the content. With a title bar of 22 and a content
  // height of 400, a Carbon y of 122 lies 100 below the content's top and becomes 300.
  const double titleBar = carbon ? carbon->titleBarHeight : 0;
  const double contentHeight = carbon ? carbon->Height() : 0;
  *location = NSMakePoint(inStructure.x, contentHeight - (inStructure.y - titleBar));
  UInt32 count = 0;
  if (GetParameter(event, kEventParamClickCount, typeUInt32, &count)) *clicks = count;
  // Vertical is the starting axis, for a wheel event that has a delta but names no axis.
  EventMouseWheelAxis axis = kEventMouseWheelAxisY;
  SInt32 delta = 0;
  if (GetParameter(event, kEventParamMouseWheelDelta, typeSInt32, &delta))
  {
    GetParameter(event, kEventParamMouseWheelAxis, typeMouseWheelAxis, &axis);
    (axis == kEventMouseWheelAxisX ? *dx : *dy) = delta;
  }
  // Read after the whole-number delta so that a smooth delta, where the event has one, replaces
  // it.
  GetParameter(event, kEventParamMouseWheelSmoothHorizontalDelta, typeIEEE64BitFloatingPoint, dx);
  GetParameter(event, kEventParamMouseWheelSmoothVerticalDelta, typeIEEE64BitFloatingPoint, dy);
}

}  // namespace

NSEvent* NSEvent::otherEventWithType_location_modifierFlags_timestamp_windowNumber_context_subtype_data1_data2(
    NSEventType type, NSPoint location, NSEventModifierFlags flags, double timestamp, NSInteger windowNumber,
    NSGraphicsContext* context, short subtype, NSInteger data1, NSInteger data2)
{
  auto* event = new NSEvent();
  event->eventType = type;
  event->location = location;
  event->modifiers = flags;
  event->time = timestamp;
  event->number = windowNumber;
  // The event's own reference, released in dealloc.
  event->graphicsContext = NSRetain(context);
  event->eventSubtype = subtype;
  event->firstData = data1;
  event->secondData = data2;
  return NSAutorelease(event);
}

NSPoint NSEvent::mouseLocation()
{
  const CGPoint global = macos::internal::GetRecords().mouseLocation;
  // Flips y from a top-left to a bottom-left origin: on a display 900 pixels high, a y of 100
  // becomes 800.
  return NSMakePoint(global.x, static_cast<CGFloat>(CGDisplayPixelsHigh(CGMainDisplayID())) - global.y);
}

NSEvent* NSEvent::eventWithCarbonEvent(EventRef carbon, NSWindow* window)
{
  const EventClass eventClass = GetEventClass(carbon);
  const EventKind kind = GetEventKind(carbon);
  NSEventType type = 0;
  // Stays primary for mouse events that carry no button, such as moves.
  EventMouseButton button = kEventMouseButtonPrimary;
  if (eventClass == kEventClassMouse)
  {
    GetParameter(carbon, kEventParamMouseButton, typeMouseButton, &button);
    type = MouseType(kind, button);
  }
  else if (eventClass == kEventClassKeyboard && (kind == kEventRawKeyDown || kind == kEventRawKeyRepeat))
  {
    type = NSKeyDown;
  }
  // Leaving here, before the allocation, means there is nothing to release. A missing window also
  // gives nil, since the window number and the mouse location are read from it.
  if (!type || !window) return nil;
  auto* event = new NSEvent();
  event->eventType = type;
  // Held without a retain, so the event does not keep its window alive.
  event->eventWindow = window;
  event->number = window->windowNumber();
  event->time = GetEventTime(carbon);
  // Keeps the Carbon event alive for eventRef() as long as this event lives.
  event->carbonEvent = RetainEvent(carbon);
  UInt32 carbonModifiers = 0;
  GetParameter(carbon, kEventParamKeyModifiers, typeUInt32, &carbonModifiers);
  event->modifiers = FlagsOf(carbonModifiers);
  if (type == NSKeyDown)
  {
    UInt32 code = 0;
    GetParameter(carbon, kEventParamKeyCode, typeUInt32, &code);
    event->key = static_cast<unsigned short>(code);
    event->text = KeyText(carbon);
  }
  else
  {
    ReadMouse(carbon, window, &event->location, &event->clicks, &event->dx, &event->dy);
  }
  return NSAutorelease(event);
}

NSString* NSEvent::characters() const
{
  return NSString::stringWithUTF8String(text.c_str());
}

NSString* NSEvent::charactersIgnoringModifiers() const
{
  return characters();
}

void NSEvent::dealloc()
{
  // Each factory sets only one of these two references, so either may be null.
  if (carbonEvent) ReleaseEvent(carbonEvent);
  if (graphicsContext) graphicsContext->release();
  NSObject::dealloc();
}
