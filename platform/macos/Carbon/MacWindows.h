#pragma once
// Carbon windows. A window has attributes (compositing: bit 19), a structure rectangle (title
// bar included) and a content rectangle in global coordinates, a title bar region of a given
// height above the content, a root control (and, when composited, a content view), an event
// target, a port, a pixel buffer (Scripted/Screen.h) and a keyboard focus. The host or a test
// makes windows with CreateNewWindow or macos::CreateHostWindow. UI thread.
#include "Carbon/CarbonEvents.h"
#include "QuickDraw/QuickDraw.h"

typedef UInt32 WindowClass;
typedef UInt32 WindowAttributes;
typedef UInt16 WindowRegionCode;

enum : WindowClass
{
  kDocumentWindowClass = 6
};

enum : WindowAttributes
{
  kWindowNoAttributes = 0,
  kWindowCloseBoxAttribute = 1u << 0,
  kWindowCompositingAttribute = 1u << 19
};

enum : WindowRegionCode
{
  kWindowTitleBarRgn = 0,
  kWindowStructureRgn = 32,
  kWindowContentRgn = 33
};

// A window of the content bounds (global coordinates) with the default title bar (22) and
// backing scale (1.0).
OSStatus CreateNewWindow(WindowClass windowClass, WindowAttributes attributes, const Rect* contentBounds,
                         WindowRef* window);
void DisposeWindow(WindowRef window);
OSStatus GetWindowAttributes(WindowRef window, WindowAttributes* attributes);
// Bounds of a region in global coordinates.
OSStatus GetWindowBounds(WindowRef window, WindowRegionCode region, Rect* bounds);
// Structure or content bounds: moves or resizes the window. A new size gives new pixels of
// the background and the whole content to paint.
OSStatus SetWindowBounds(WindowRef window, WindowRegionCode region, const Rect* bounds);
// The region's outline as a rectangular region.
OSStatus GetWindowRegion(WindowRef window, WindowRegionCode region, RgnHandle outline);
CGrafPtr GetWindowPort(WindowRef window);
EventTargetRef GetWindowEventTarget(WindowRef window);
// A hidden window keeps its area to paint until it is shown again.
void ShowWindow(WindowRef window);
void HideWindow(WindowRef window);
Boolean IsWindowVisible(WindowRef window);

// The user focus window: the window that gets keyboard input. kUserFocusAuto returns the
// choice to the system (the front window). Recorded for tests.
#define kUserFocusAuto (reinterpret_cast<WindowRef>(static_cast<intptr_t>(-1)))
OSStatus SetUserFocusWindow(WindowRef window);
WindowRef GetUserFocusWindow();
