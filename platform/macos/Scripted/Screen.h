#pragma once
// The screen and system that the host program and tests drive the platform with: windows
// of the host with their pixels (read back, written as PNG), the event loop's clock, the
// user-interface thread check, the system settings a test may change, and the live-object
// counts of reference-counted objects.
#include "ApplicationServices/ApplicationServices.h"
#include "Carbon/Carbon.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace macos
{

// One device pixel of a window: bytes R, G, B, A in memory.
struct PixelRGBA
{
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 255;

  bool operator==(const PixelRGBA& other) const { return r == other.r && g == other.g && b == other.b && a == other.a; }
  bool operator!=(const PixelRGBA& other) const { return !(*this == other); }
};

struct WindowDescription
{
  SInt16 left = 100;  // content's top-left in global coordinates (points)
  SInt16 top = 100;
  SInt16 width = 400;  // content size in points
  SInt16 height = 300;
  bool composited = true;
  SInt16 titleBarHeight = 22;
  double backingScale = 1.0;  // device pixels per point: 1.0 or 2.0
  PixelRGBA background{255, 255, 255, 255};
};

// A visible document window. The structure is the content with the title bar above it.
// DisposeWindow frees it. UI thread.
WindowRef CreateHostWindow(const WindowDescription& description);
// Changes the backing scale; the pixels become the background again.
void SetWindowBackingScale(WindowRef window, double scale);
double GetWindowBackingScale(WindowRef window);
// Moves the port's local origin: the port's bounds become (top, left, top + height,
// left + width) for the content's height and width.
void SetPortOrigin(CGrafPtr port, SInt16 left, SInt16 top);

// The window's content pixels: width x height device pixels (points x backing scale), rows
// top first, rowBytes apart. Valid until the window is resized, rescaled or disposed.
struct WindowPixels
{
  int width = 0;
  int height = 0;
  int rowBytes = 0;
  const uint8_t* data = nullptr;
};
WindowPixels GetWindowPixels(WindowRef window);
// Device pixel (x, y); a pixel outside the buffer reads as all zero.
PixelRGBA ReadWindowPixel(WindowRef window, int x, int y);
void FillWindowPixels(WindowRef window, PixelRGBA colour);
// Writes the content pixels as an 8-bit RGBA PNG; false when the file cannot be written.
bool WriteWindowPNG(WindowRef window, const std::string& path);
// Reads an 8-bit RGBA (or any colour type, converted) PNG; false for a file that is not one.
bool ReadPNGFile(const std::string& path, std::vector<PixelRGBA>* pixels, int* width, int* height);

// The loop's clock. The real clock (default) follows steady time; the stepped clock only
// moves when the loop runs (RunCurrentEventLoop(seconds) advances it by exactly that).
void UseSteppedClock(EventTime start = 0.0);
void UseRealClock();
bool IsClockStepped();
EventTime ClockNow();
// One pass with no clock advance: queued events are dispatched, timers due now fire, and
// what needs display is painted, until nothing is left to do.
void RunUntilIdle();
size_t PendingEventCount();
size_t InstalledTimerCount();
// Asks for a full repaint of the window at the next loop pass (composited: the content
// view needs display; otherwise its controls are updated).
void InvalidateWindow(WindowRef window);
// Paint passes done for the window (draw events sent to its views count once per pass).
long PaintCount(WindowRef window);

// The user-interface thread: the thread of the first window-system call (windows, views,
// events, timers, menus, CG drawing) after start or UnbindUIThread. A window-system call
// from another thread is reported to the handler (default: a message on stderr) and counted.
void SetThreadViolationHandler(std::function<void(const char* call)> handler);
long ThreadViolationCount();
void UnbindUIThread();

// The main display: its size in pixels and its scale (the NSScreen backing scale). The
// default is 1440 x 900 at 1.0.
void SetMainDisplay(size_t width, size_t height, double scale = 1.0);
double MainDisplayScale();

// System settings.
void SetSystemVersion(SInt32 version);
void SetGestaltFails(bool fails);
void SetSystemProfileAvailable(bool available);
long OpenProfileCount();
std::string FontFamilyName(ATSFontFamilyRef family);
long NSApplicationLoadCount();

enum class ColorSpaceModel
{
  DeviceRGB,
  Platform
};
ColorSpaceModel GetColorSpaceModel(CGColorSpaceRef space);

// Objects alive now, by kind or all together.
enum class ObjectKind
{
  String,
  Menu,
  ColorSpace,
  DataProvider,
  Image,
  Context,
  Event,
  Region,
  Foundation,
  All
};
long LiveObjectCount(ObjectKind kind = ObjectKind::All);
long AutoreleasedWithoutPoolCount();

}  // namespace macos
