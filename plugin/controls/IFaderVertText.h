#pragma once
// A fader that writes its parameter's value and label into a separate text control.
// The read-out is attached to the surface on its own and owned by it, not by the fader.
//
// Threads: SetValueFromPlug runs on the host's automation thread (under the core's mutex)
// as well as on the UI thread; the read-out's own lock makes its text swap safe
// against a concurrent draw.
#include "IStockControls.h"

class ITextControl;

class IFaderVertText : public IFaderControl
{
public:
  IFaderVertText(IPlugBase* plug, int x, int y, int len, int paramIdx, IBitmap* bitmap, EDirection direction,
                 bool onlyHandle, ITextControl* readout);

  // UI thread. Alt-click resets to the default; a right click prompts for a value.
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod) override;
  void OnMouseDblClick(int x, int y, IMouseMod* mod) override;
  void OnMouseWheel(int x, int y, IMouseMod* mod, int d) override;
  // Automation or UI thread.
  void SetValueFromPlug(double v) override;
  // UI thread (prompt result).
  void SetValueFromUserInput(double v) override;

  // Shows the display text of normalizedValue, or of the parameter's current value when
  // null, followed by a blank and the parameter's label.
  void makeDisplayText(const double* normalizedValue);

protected:
  ITextControl* readout;
};
