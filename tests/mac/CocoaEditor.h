#pragma once
// A test editor attached as the Cocoa view in a borderless child window over a host window
// of the window-system stand-in, the way AttachSubWindow puts it there. Tests post input into
// the child window's queue and run the loop; the view's points and the surface's pixels are
// turned into the child window's content points here.
#include "AutoreleasePool.h"
#include "IGraphicsCocoa.h"
#include "MacEditor.h"

// The host window's first child window (which the host window keeps), or null.
inline NSWindow* ChildOf(NSWindow* hostWindow)
{
  const AutoreleasePool pool;
  return hostWindow ? static_cast<NSWindow*>(hostWindow->childWindows()->firstObject()) : nullptr;
}

class CocoaEditor
{
public:
  // Makes the host window; Attach puts the child window over it and shows it.
  explicit CocoaEditor(MacEditor& editor, const macos::WindowDescription& description = EditorWindow())
    : editor(editor), host(editor.MakeWindow(description))
  {}
  void Attach()
  {
    editor.surface->AttachSubWindow(host);
    RunCurrentEventLoop(kChildFrontDelay);
  }
  IGraphicsCocoa_vQuorlin_rtas* View() const { return editor.surface->GetCocoaView(); }
  NSWindow* Child() const { return ChildOf(editor.surface->GetHostWindow()); }
  WindowRef ChildRef() const { return Child() ? Child()->windowRef() : nullptr; }
  // The content point of a view point (origin bottom-left, y up).
  HIPoint AtView(double x, double y) const { return HIPoint{x, editor.surface->Height() - y}; }
  // The content point that reaches surface pixel (x, y): half a point inside the view point
  // the view maps to that pixel.
  HIPoint AtPixel(int x, int y) const { return HIPoint{x + 2.5, y + 2.5}; }

  static constexpr double kChildFrontDelay = 0.05;
  MacEditor& editor;
  WindowRef host;
};
