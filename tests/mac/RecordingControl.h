#pragma once
// A control for the Mac view's tests: it fills its rectangle with its colour when drawn and
// records what reaches it, with the mouse modifiers ("down 3 4 LR.C.." : left, right, shift,
// control, alt, wheel), and every committed text. A right click prompts for its parameter,
// or, without one, opens a text field of its own.
#include <string>
#include <vector>

#include "IControl.h"

class RecordingControl : public IControl
{
public:
  RecordingControl(IPlugBase* plug, IRECT rect, const IColor& color, int paramIdx = -1);

  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseUp(int x, int y, IMouseMod* mod) override;
  void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod) override;
  void OnMouseDblClick(int x, int y, IMouseMod* mod) override;
  void OnMouseWheel(int x, int y, IMouseMod* mod, int d) override;
  bool OnKeyDown(int x, int y, int key) override;
  void TextFromTextEntry(const char* text) override;
  bool Draw(IGraphics* g) override;

  std::vector<std::string> calls;
  std::vector<std::string> texts;
  std::vector<int> keys;
  bool takesKeys = true;
  // The text a field of its own starts with.
  std::string initialText;

private:
  void Log(const std::string& kind, int x, int y, const IMouseMod* mod);
  IColor color;
};
