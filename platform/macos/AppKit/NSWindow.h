#pragma once
// Windows and screens.
//
// Every NSWindow stands on a Carbon window of the window system (Carbon/MacWindows.h): one
// made for a Carbon window (initWithWindowRef:) wraps the host's window and leaves its events
// and drawing to its Carbon handlers; one made with a content rectangle makes a Carbon window
// of its own (composited; borderless with style mask 0: no title bar), hidden until it is
// ordered front, disposed with the NSWindow. Such a window turns the Carbon mouse and key
// events the loop sends it into NSEvents (sendEvent:) and paints its views into its pixels
// (NSView.h), so a test reads them back like any window's.
//
// Frames are in screen coordinates: points, origin at the main display's bottom-left, y up.
// Ordering front shows the Carbon window, ordering out hides it. close orders out and, when
// the window is released when closed, releases it. A parent window retains its child
// windows. The key window gets the keys of the application; the main window is the last
// window ordered front that can become main (not a borderless one). UI thread.
#include "AppKit/NSView.h"
#include "Carbon/HIView.h"

class NSEvent;
class NSScreen;

typedef NSUInteger NSWindowStyleMask;
typedef NSUInteger NSBackingStoreType;
typedef NSInteger NSWindowOrderingMode;

enum : NSWindowStyleMask
{
  NSBorderlessWindowMask = 0,
  NSTitledWindowMask = 1
};

enum : NSBackingStoreType
{
  NSBackingStoreBuffered = 2
};

enum : NSWindowOrderingMode
{
  NSWindowBelow = -1,
  NSWindowOut = 0,
  NSWindowAbove = 1
};

class NSScreen : public NSObject
{
public:
  // The main display (Scripted/Screen.h); lives as long as the process.
  static NSScreen* mainScreen();
  NSRect frame() const;
  CGFloat backingScaleFactor() const;

private:
  NSScreen() = default;
};

class NSWindow : public NSResponder
{
public:
  static NSWindow* alloc();
  // Nil (and the object released) for a window that is not one of the window system's.
  NSWindow* initWithWindowRef(WindowRef window);
  NSWindow* initWithContentRect_styleMask_backing_defer(NSRect contentRect, NSWindowStyleMask style,
                                                        NSBackingStoreType backing, BOOL defer);

  WindowRef windowRef() const { return carbonWindow; }
  NSInteger windowNumber() const { return number; }
  NSWindowStyleMask styleMask() const { return style; }
  // Zero once the window system's window is gone.
  NSRect frame() const;
  NSView* contentView() const { return content; }
  void setContentView(NSView* view);

  void orderFront(NSObject* sender);
  void orderOut(NSObject* sender);
  void makeKeyAndOrderFront(NSObject* sender);
  void makeKeyWindow();
  BOOL isKeyWindow() const;
  BOOL isMainWindow() const;
  BOOL isVisible() const;
  virtual BOOL canBecomeKeyWindow();
  virtual BOOL canBecomeMainWindow();
  void close();
  // Redisplays the whole window at the next paint.
  void display();

  void setReleasedWhenClosed(BOOL released) { releasedWhenClosed = released; }
  BOOL isReleasedWhenClosed() const { return releasedWhenClosed; }
  void setCanHide(BOOL hides) { canHideFlag = hides; }
  BOOL canHide() const { return canHideFlag; }
  void setHasShadow(BOOL shadow) { shadowFlag = shadow; }
  BOOL hasShadow() const { return shadowFlag; }
  void setOpaque(BOOL opaque) { opaqueFlag = opaque; }
  BOOL isOpaque() const { return opaqueFlag; }
  void setAlphaValue(CGFloat alpha);
  CGFloat alphaValue() const { return alpha; }

  void addChildWindow_ordered(NSWindow* child, NSWindowOrderingMode place);
  void removeChildWindow(NSWindow* child);
  // Autoreleased copy.
  NSArray* childWindows() const;
  NSWindow* parentWindow() const { return parent; }

  BOOL makeFirstResponder(NSResponder* responder);
  NSResponder* firstResponder() const { return responder; }
  void setAcceptsMouseMovedEvents(BOOL accepts) { mouseMoved = accepts; }
  BOOL acceptsMouseMovedEvents() const { return mouseMoved; }

  NSScreen* screen() const;
  CGFloat backingScaleFactor() const;
  NSPoint convertBaseToScreen(NSPoint point) const;

  // Delivers the event to its view: mouse presses to the view under the mouse, drags and
  // releases to the view that took the press, moves (when accepted) to the first responder,
  // keys to the first responder.
  void sendEvent(NSEvent* event);

  // The platform's own.
  static NSWindow* ForWindowRef(WindowRef window);
  void setNeedsDisplayInBase(NSRect rect);
  void ViewLeaving(NSView* view);

protected:
  NSWindow() = default;
  void dealloc() override;

private:
  static OSStatus HandleInput(EventHandlerCallRef, EventRef event, void* window);
  static OSStatus HandleDraw(EventHandlerCallRef, EventRef event, void* window);
  void MakeCarbonWindow(NSRect contentRect);
  void DrawViews(CGContextRef context, const HIRect& area);
  void DrawView(NSView* view, CGContextRef context, const HIRect& area);
  void ShowToolTip(NSPoint location);
  void DeliverDrop(EventRef event);
  CGFloat ContentHeight() const;

  WindowRef carbonWindow = nullptr;
  bool ownsCarbonWindow = false;
  ControlRef pane = nullptr;
  EventHandlerRef inputHandler = nullptr;
  EventHandlerRef drawHandler = nullptr;
  NSInteger number = 0;
  NSWindowStyleMask style = NSTitledWindowMask;
  NSView* content = nil;
  NSResponder* responder = nil;
  NSView* mouseTarget = nil;  // retained while a press is tracked
  NSWindow* parent = nil;
  NSMutableArray* children = nil;
  bool releasedWhenClosed = true;
  bool canHideFlag = true;
  bool shadowFlag = true;
  bool opaqueFlag = true;
  bool mouseMoved = false;
  CGFloat alpha = 1.0;
};
