#pragma once
// AppKit events. A window of this platform's AppKit makes them from the Carbon events the
// loop sends it (the Carbon event stays behind as eventRef, retained): mouse buttons,
// moves, drags, wheels and scrolls, and keys. Locations are in the window's base
// coordinates (origin bottom-left, y up, points). Autoreleased. UI thread.
#include "AppKit/NSGeometry.h"
#include "Carbon/CarbonEvents.h"
#include "Foundation/NSString.h"

typedef NSUInteger NSEventType;
typedef NSUInteger NSEventModifierFlags;

enum : NSEventType
{
  NSLeftMouseDown = 1,
  NSLeftMouseUp = 2,
  NSRightMouseDown = 3,
  NSRightMouseUp = 4,
  NSMouseMoved = 5,
  NSLeftMouseDragged = 6,
  NSRightMouseDragged = 7,
  NSKeyDown = 10,
  NSKeyUp = 11,
  NSApplicationDefined = 15,
  NSScrollWheel = 22
};

enum : NSEventModifierFlags
{
  NSAlphaShiftKeyMask = 1ul << 16,
  NSShiftKeyMask = 1ul << 17,
  NSControlKeyMask = 1ul << 18,
  NSAlternateKeyMask = 1ul << 19,
  NSCommandKeyMask = 1ul << 20
};

class NSWindow;
class NSGraphicsContext;

class NSEvent : public NSObject
{
public:
  static NSEvent* otherEventWithType_location_modifierFlags_timestamp_windowNumber_context_subtype_data1_data2(
      NSEventType type, NSPoint location, NSEventModifierFlags flags, double timestamp, NSInteger windowNumber,
      NSGraphicsContext* context, short subtype, NSInteger data1, NSInteger data2);
  // The mouse's place on the screen (screen coordinates: origin at the main display's
  // bottom-left, y up).
  static NSPoint mouseLocation();
  // The event for a Carbon event sent to the window; nil for a kind AppKit does not take.
  static NSEvent* eventWithCarbonEvent(EventRef event, NSWindow* window);

  NSEventType type() const { return eventType; }
  NSPoint locationInWindow() const { return location; }
  NSEventModifierFlags modifierFlags() const { return modifiers; }
  double timestamp() const { return time; }
  NSInteger windowNumber() const { return number; }
  NSWindow* window() const { return eventWindow; }
  NSGraphicsContext* context() const { return graphicsContext; }
  NSInteger clickCount() const { return clicks; }
  CGFloat deltaX() const { return dx; }
  CGFloat deltaY() const { return dy; }
  unsigned short keyCode() const { return key; }
  NSString* characters() const;
  NSString* charactersIgnoringModifiers() const;
  // The Carbon event behind the event, null for one made by otherEventWithType.
  EventRef eventRef() const { return carbonEvent; }
  short subtype() const { return eventSubtype; }
  NSInteger data1() const { return firstData; }
  NSInteger data2() const { return secondData; }

protected:
  void dealloc() override;

private:
  NSEvent() = default;
  NSEventType eventType = 0;
  NSPoint location{0, 0};
  NSEventModifierFlags modifiers = 0;
  double time = 0;
  NSInteger number = 0;
  NSWindow* eventWindow = nil;
  NSGraphicsContext* graphicsContext = nil;
  NSInteger clicks = 0;
  CGFloat dx = 0;
  CGFloat dy = 0;
  unsigned short key = 0;
  std::string text;  // UTF-8
  EventRef carbonEvent = nullptr;
  short eventSubtype = 0;
  NSInteger firstData = 0;
  NSInteger secondData = 0;
};
