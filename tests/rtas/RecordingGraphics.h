#pragma once
// The adapter's test surface: the editor test surface that also records how the editor
// bridge opens it in a host window (the Carbon form of OpenWindow) and closes it.
#include "TestGraphics.h"

#include <vector>

class RecordingGraphics : public TestGraphics
{
public:
  struct OpenCall
  {
    void* window;
    void* parentControl;
    short x;
    short y;
    int dirtyControls;  // controls marked for redraw when the call came
  };

  using TestGraphics::TestGraphics;

  using TestGraphics::OpenWindow;
  // Opens in the window as the Mac surface does: whatever was open is replaced.
  void* OpenWindow(void* window, void* parentControl, short x, short y) override;
  void CloseWindow() override;

  // How many controls are marked for redraw.
  int DirtyControls();

  std::vector<OpenCall> opens;
  int closes = 0;
};
