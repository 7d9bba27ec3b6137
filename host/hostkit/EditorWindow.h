#pragma once
// The plug-in's editor shown as a host shows it: the instance's views give the size they
// take, the window system makes a host window of that size, and the window's port is given
// to the instance, which opens the editor there. The event loop then runs the editor's
// timer and paints into the window's pixels, which can be written as a PNG file. Closing
// takes the port away first (the editor closes) and disposes of the window after that; an
// editor window is closed before its instance is freed.
// Everything here runs on the host's user-interface thread, the window system's thread.
#include "PlugInInstance.h"

#include <string>

struct OpaqueWindowPtr;

struct EditorWindowOptions
{
  int backingScale = 1;  // device pixels per point, 1 or 2
  bool composited = true;
};

class EditorWindow
{
public:
  // How long, on the loop's clock, the editor may take to paint a requested redraw.
  static constexpr int kPaintLimitSeconds = 5;

  explicit EditorWindow(const PlugInInstance& instance);
  ~EditorWindow();
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  // UI thread.
  bool open(const EditorWindowOptions& options, std::string& error);
  // Takes the port away, then disposes of the window; nothing when not open.
  void close();
  bool isOpen() const { return window != nullptr; }

  // UI thread. Runs the event loop for the given seconds of its clock: events, the
  // editor's timer and paints.
  static void runEventLoop(double seconds);
  // UI thread. The host's request to redraw the whole editor: nothing is painted at once,
  // the editor's timer repaints every control at its next tick.
  bool requestDraw(std::string& error) const;
  // UI thread. Requests a redraw and runs the event loop until the editor has painted it,
  // so that the window shows the plug-in as it is now; false when no paint came within
  // kPaintLimitSeconds.
  bool paintCurrentState(std::string& error) const;
  // Paint passes the window has had.
  long paintCount() const;
  // The editor's area in points (top and left 0).
  const DigiRect& viewRect() const { return area; }
  // The window's pixels as an RGBA PNG file.
  bool writePNG(const std::string& path, std::string& error) const;
  OpaqueWindowPtr* windowRef() const { return window; }

private:
  const PlugInInstance& instance;
  OpaqueWindowPtr* window = nullptr;
  DigiRect area{};
};
