#include "EditorWindow.h"

#include "Scripted/Screen.h"

namespace {

// The loop runs in slices this long while it waits for a paint: one tick of a 60 Hz timer.
constexpr double kLoopSliceSeconds = 1.0 / 60.0;
// Where the window's content lies on the screen, in points.
constexpr SInt16 kWindowLeft = 100;
constexpr SInt16 kWindowTop = 100;

}  // namespace

EditorWindow::EditorWindow(const PlugInInstance& plugIn) : instance(plugIn) {}

EditorWindow::~EditorWindow()
{
  close();
}

bool EditorWindow::open(const EditorWindowOptions& options, std::string& error)
{
  close();
  const DigiEntryPoints& e = instance.library().entry();
  DigiRect rect {};
  const int32_t result = e.getViewRect(instance.handle(), &rect);
  if (result != DIGI_OK || rect.right <= rect.left || rect.bottom <= rect.top) {
    error = "the plug-in has no editor to open: " + instance.library().describe(result);
    return false;
  }
  macos::WindowSpec spec;
  spec.left = kWindowLeft;
  spec.top = kWindowTop;
  spec.width = static_cast<SInt16>(rect.right - rect.left);
  spec.height = static_cast<SInt16>(rect.bottom - rect.top);
  spec.composited = options.composited;
  spec.backingScale = options.backingScale;
  WindowRef made = macos::CreateHostWindow(spec);
  if (!made) {
    error = "the window system made no window for the editor";
    return false;
  }
  const int32_t opened = e.setViewPort(instance.handle(), GetWindowPort(made));
  if (opened != DIGI_OK) {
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
  if (!window) {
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
  if (result != DIGI_OK) {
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
  const long before = paintCount();
  if (!requestDraw(error)) {
    return false;
  }
  const EventTime began = macos::ClockNow();
  while (paintCount() == before) {
    if (macos::ClockNow() - began > kPaintLimitSeconds) {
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
  if (!macos::WriteWindowPNG(window, path)) {
    error = "cannot write the editor's picture " + path;
    return false;
  }
  return true;
}
