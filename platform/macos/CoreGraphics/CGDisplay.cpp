/*
 * Models one display and its cursor in process memory. Size and scale sit in a single settings
 * object that SetMainDisplay replaces, while cursor state lives in the records shared through
 * internal/Records.h. The cursor calls check the thread, refuse any display but the main one, and
 * then touch only those records.
 */
#include "CoreGraphics/CGDisplay.h"

#include "internal/Objects.h"
#include "internal/Records.h"

namespace
{

constexpr CGDirectDisplayID kMainDisplay = 1;

struct DisplaySettings
{
  size_t width = 1440;
  size_t height = 900;
  double scale = 1.0;
};

DisplaySettings& Display()
{
  static DisplaySettings settings;
  return settings;
}

}  // namespace

CGDirectDisplayID CGMainDisplayID()
{
  return kMainDisplay;
}

size_t CGDisplayPixelsHigh(CGDirectDisplayID display)
{
  return display == kMainDisplay ? Display().height : 0;
}

size_t CGDisplayPixelsWide(CGDirectDisplayID display)
{
  return display == kMainDisplay ? Display().width : 0;
}

CGError CGDisplayHideCursor(CGDirectDisplayID display)
{
  macos::internal::CheckUIThread("CGDisplayHideCursor");
  auto& records = macos::internal::GetRecords();
  // Counted before the checks, so refused and failing hides count too; cursorHideLevel rises only
  // on success.
  ++records.cursorHideCalls;
  if (display != kMainDisplay) return kCGErrorIllegalArgument;
  if (records.cursorHideFails) return kCGErrorFailure;
  ++records.cursorHideLevel;
  return kCGErrorSuccess;
}

CGError CGDisplayShowCursor(CGDirectDisplayID display)
{
  macos::internal::CheckUIThread("CGDisplayShowCursor");
  auto& records = macos::internal::GetRecords();
  if (display != kMainDisplay) return kCGErrorIllegalArgument;
  // Stops at zero, so a surplus show succeeds and does not cancel a later hide.
  if (records.cursorHideLevel > 0) --records.cursorHideLevel;
  return kCGErrorSuccess;
}

CGError CGDisplayMoveCursorToPoint(CGDirectDisplayID display, CGPoint point)
{
  macos::internal::CheckUIThread("CGDisplayMoveCursorToPoint");
  if (display != kMainDisplay) return kCGErrorIllegalArgument;
  macos::internal::GetRecords().mouseLocation = point;
  ++macos::internal::GetRecords().cursorMoves;
  return kCGErrorSuccess;
}

namespace macos
{

void SetMainDisplay(size_t width, size_t height, double scale)
{
  // A zero or negative scale becomes 1.0; width and height are stored as given.
  Display() = DisplaySettings{width, height, scale > 0 ? scale : 1.0};
}

double MainDisplayScale()
{
  return Display().scale;
}

}  // namespace macos
