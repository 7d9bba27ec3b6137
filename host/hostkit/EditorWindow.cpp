/*
 * Opens a plug-in's editor in a window, drives the event loop and captures the result as a
 * picture. The open call asks the instance for its view size, makes the window and hands over its
 * port; drawing, painting and capture then work on that window until close undoes it. To get a
 * picture of the current state, paintCurrentState comes before writePNG, because it runs the loop
 * until the paint counter has moved.
 */
#include "EditorWindow.h"

#include "Scripted/Screen.h"

#include <cstdint>
#include <limits>

namespace
{

// The loop runs in slices this long while it waits for a paint: one tick of a 60 Hz timer.
constexpr double kLoopSliceSeconds = 1.0 / 60.0;

// A window's content is at least one point and at most what its 16-bit bounds hold.
bool fitsAWindow(int64_t width, int64_t height)
{
  return width > 0 && height > 0 && width <= std::numeric_limits<SInt16>::max() &&
         height <= std::numeric_limits<SInt16>::max();
}

}  // namespace

EditorWindow::EditorWindow(const PlugInInstance& plugIn) : instance(plugIn) {}

EditorWindow::~EditorWindow()
{
  // Closing calls into the instance, which is held by reference, so the instance must outlive this
  // object.
  close();
}

bool EditorWindow::open(const EditorWindowOptions& options, std::string& error)
{
  // The window member is null from here until the last step, so any failure below leaves the
  // editor closed, even if it was open before.
  close();
  const DigiEntryPoints& e = instance.library().entry();
  DigiRect rect{};
  const int32_t result = e.getViewRect(instance.handle(), &rect);
  if (result != DIGI_OK)
  {
    error = "the plug-in gave no editor area: " + instance.library().describe(result);
    return false;
  }
  // The difference is taken in 64 bits, so extreme coordinates cannot overflow before the size is
  // checked. A width of 32767 fits; 32768 is refused.
  const int64_t width = int64_t{rect.right} - rect.left;
  const int64_t height = int64_t{rect.bottom} - rect.top;
  if (!fitsAWindow(width, height))
  {
    error = "the plug-in's editor area cannot be a window: " + std::to_string(width) + " x " + std::to_string(height) +
            " points";
    return false;
  }
  macos::WindowDescription description;
  description.width = static_cast<SInt16>(width);
  description.height = static_cast<SInt16>(height);
  description.composited = options.composited;
  description.backingScale = options.backingScale;
  WindowRef made = macos::CreateHostWindow(description);
  if (!made)
  {
    error = "the window system made no window for the editor";
    return false;
  }
  const int32_t opened = e.setViewPort(instance.handle(), GetWindowPort(made));
  if (opened != DIGI_OK)
  {
    // The window is not yet stored in the member, so close() would not dispose of it.
    DisposeWindow(made);
    error = "the plug-in did not open its editor: " + instance.library().describe(opened);
    return false;
  }
  window = made;
  area = rect;
  return true;
}

void EditorWindow::close()
{
  if (!window)
  {
    return;
  }
  instance.library().entry().setViewPort(instance.handle(), nullptr);
  DisposeWindow(window);
  window = nullptr;
}

void EditorWindow::runEventLoop(double seconds)
{
  RunCurrentEventLoop(seconds);
}

bool EditorWindow::requestDraw(std::string& error) const
{
  const int32_t result = instance.library().entry().drawView(instance.handle(), &area);
  if (result != DIGI_OK)
  {
    error = "the editor refused to draw: " + instance.library().describe(result);
    return false;
  }
  return true;
}

// What was left to paint is painted first, so that the next paint is the one the timer
// makes for the request, which covers every control.
bool EditorWindow::paintCurrentState(std::string& error) const
{
  macos::RunUntilIdle();
  // The count is read before the request, so a paint that follows it cannot be missed.
  const long before = paintCount();
  if (!requestDraw(error))
  {
    return false;
  }
  const EventTime began = macos::ClockNow();
  while (paintCount() == before)
  {
    // The limit is tested between slices, so the wait can run slightly past it.
    if (macos::ClockNow() - began > kPaintLimitSeconds)
    {
      error = "the editor did not paint within " + std::to_string(kPaintLimitSeconds) + " seconds of its timer";
      return false;
    }
    runEventLoop(kLoopSliceSeconds);
  }
  return true;
}

long EditorWindow::paintCount() const
{
  return macos::PaintCount(window);
}

bool EditorWindow::writePNG(const std::string& path, std::string& error) const
{
  if (!macos::WriteWindowPNG(window, path))
  {
    error = "cannot write the editor's picture " + path;
    return false;
  }
  return true;
}
