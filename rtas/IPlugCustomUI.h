#pragma once
// The editor bridge: opens the plug-in's editor surface in the host's window at the
// editor's offset, closes it, turns the host's draw requests into a redraw at the
// surface's next timer tick and reports the editor's size. Owns nothing: the process owns
// the bridge, the plug-in its surface. All on the host's user-interface thread.
#include "EditorInterface.h"

class IGraphics;
class IPlugBase;

class IPlugCustomUI : public EditorInterface
{
public:
  IPlugCustomUI(void* process, IPlugBase* plug, IGraphics* graphics);

  // Opens the surface's view in the window at x, y; true with or without a surface.
  bool Open(void* window, short x, short y) override;
  // Closes the view when a window is stored; true.
  bool Close() override;
  // Marks every control for the next timer tick; paints nothing and ignores the area.
  void Draw(long left, long top, long right, long bottom) override;
  // 0, 0 and the surface's size; the outputs are untouched without a surface.
  void GetRect(short* left, short* top, short* right, short* bottom) override;
  void SetControlHighlight(long, short, short) override {}
  void GetControlIndexFromPoint(long, long, long* control) override { *control = 0; }

private:
  void* process;
  void* window = nullptr;
  IPlugBase* plug;
  IGraphics* graphics;
};

// A bridge for the process (an IPlugProcess), bound to its plug-in and editor surface.
EditorInterface* CreateIPlugCustomUI(void* process);
