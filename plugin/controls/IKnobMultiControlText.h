#pragma once
// A knob drawn from a multi-frame strip, with its parameter's name above it and the
// parameter's value and label below it.
#include "IStockControls.h"

class IKnobMultiControlText : public IKnobControl
{
public:
  static constexpr int kNameHeight = 16;
  static constexpr int kValueHeight = 25;

  IKnobMultiControlText(IPlugBase* plug, IRECT rect, int paramIdx, IBitmap* bitmap, IText* text);

  // UI thread. Alt-click resets to the default; a right click prompts in the value's area.
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseDblClick(int x, int y, IMouseMod* mod) override;
  bool Draw(IGraphics* g) override;

  const IRECT& GetTextRECT() const { return textRect; }
  const IRECT& GetKnobRECT() const { return knobRect; }
  const IRECT& GetNameRECT() const { return nameRect; }

protected:
  IRECT textRect;
  IRECT knobRect;
  IRECT nameRect;
  IBitmap bitmap;
};
