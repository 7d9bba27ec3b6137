#pragma once
// The main display and its cursor. The display's size and scale are macos settings
// (Scripted/Screen.h); hiding nests (each hide needs a show), and a hide can be made to fail
// for tests. Cursor positions are global (points, origin top-left). UI thread.
#include "CoreGraphics/CGGeometry.h"

#include <cstddef>

typedef UInt32 CGDirectDisplayID;
typedef SInt32 CGError;

enum : CGError
{
  kCGErrorSuccess = 0,
  kCGErrorFailure = 1000,
  kCGErrorIllegalArgument = 1001
};

CGDirectDisplayID CGMainDisplayID();
size_t CGDisplayPixelsHigh(CGDirectDisplayID display);
size_t CGDisplayPixelsWide(CGDirectDisplayID display);
CGError CGDisplayHideCursor(CGDirectDisplayID display);
CGError CGDisplayShowCursor(CGDirectDisplayID display);
CGError CGDisplayMoveCursorToPoint(CGDirectDisplayID display, CGPoint point);
