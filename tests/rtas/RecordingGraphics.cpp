/*
 * Each open is logged with the number of controls dirty at that moment, before the base surface
 * takes the window; closes are counted.
 */
#include "RecordingGraphics.h"

void* RecordingGraphics::OpenWindow(void* window, void* parentControl, short x, short y)
{
  opens.push_back({window, parentControl, x, y, DirtyControls()});
  return TestGraphics::OpenWindow(window);
}

void RecordingGraphics::CloseWindow()
{
  ++closes;
  TestGraphics::CloseWindow();
}

int RecordingGraphics::DirtyControls()
{
  int dirty = 0;
  for (int i = 0; i < NControls(); ++i)
  {
    if (GetControl(i)->IsDirty()) ++dirty;
  }
  return dirty;
}
