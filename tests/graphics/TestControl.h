#pragma once
// A control for editor tests that records every event the surface hands it, in order, as
// short texts ("down 10 12", "drag 11 12 1 0", ...), and counts its draws.
#include <string>
#include <vector>

#include "IControl.h"

class TestControl : public IControl
{
public:
  TestControl(IPlugBase* plug, IRECT rect, int paramIdx = -1) : IControl(plug, rect, paramIdx) {}

  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseUp(int x, int y, IMouseMod* mod) override;
  void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod) override;
  void OnMouseDblClick(int x, int y, IMouseMod* mod) override;
  void OnMouseWheel(int x, int y, IMouseMod* mod, int d) override;
  bool OnKeyDown(int x, int y, int key) override;
  void OnMouseOver(int x, int y, IMouseMod* mod) override;
  void OnMouseOut() override;
  void OnDrop(const char* path) override;
  bool Draw(IGraphics* g) override;
  void OnGUIIdle() override { ++idleCalls; }

  void SetDblAsSingleClick(bool single) { dblAsSingleClick = single; }
  void SetMouseOverWhenGrayed(bool over) { mouseOverWhenGrayed = over; }
  // Lets the base class bodies run as well (prompts on a right click, default on a double click).
  void CallBase(bool call) { callBase = call; }

  std::vector<std::string> calls;
  bool takesKeys = false;
  int draws = 0;
  int idleCalls = 0;

private:
  void Log(const std::string& call) { calls.push_back(call); }
  bool callBase = false;
};
