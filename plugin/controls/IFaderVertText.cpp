/*
 * Mirrors the fader's parameter in a separate text control. Drags, wheel turns and default resets
 * change the fader first and then call makeDisplayText with null, which shows the parameter's
 * stored value. The two SetValue paths pass the incoming normalised value instead.
 */
#include "IFaderVertText.h"

#include <cstdio>

#include "IParam.h"
#include "ITextControl.h"

namespace
{
constexpr int kReadoutSize = 64;
}

IFaderVertText::IFaderVertText(IPlugBase* plug, int x, int y, int len, int paramIdx, IBitmap* bitmap,
                               EDirection direction, bool onlyHandle, ITextControl* readout)
  : IFaderControl(plug, x, y, len, paramIdx, bitmap, direction, onlyHandle), readout(readout)
{
  makeDisplayText(nullptr);
}

void IFaderVertText::makeDisplayText(const double* normalizedValue)
{
  IParam* param = GetParam();
  // A fader without a parameter or a read-out still works; it just shows no text.
  if (!param || !readout) return;
  char display[IParam::kTextSize];
  if (normalizedValue)
    param->GetDisplayForHost(*normalizedValue, true, display, true);
  else
    param->GetDisplayForHost(param->value, false, display, true);
  char text[kReadoutSize];
  // snprintf cuts the joined text at 63 characters and always terminates it.
  std::snprintf(text, sizeof text, "%s %s", display, param->GetLabelForHost());
  readout->SetTextFromPlug(text);
  readout->SetRedraw();
}

void IFaderVertText::OnMouseDown(int, int, IMouseMod* mod)
{
  if (!mod) return;
  // A negative default means there is nothing to reset to, so alt-click then leaves the value
  // alone.
  if (mod->alt && defaultValue >= 0.0)
  {
    value = defaultValue;
    SetDirty(true);
    makeDisplayText(nullptr);
  }
  if (mod->right) PromptUserInput();
}

void IFaderVertText::OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod)
{
  IFaderControl::OnMouseDrag(x, y, dX, dY, mod);
  makeDisplayText(nullptr);
}

void IFaderVertText::OnMouseDblClick(int, int, IMouseMod*)
{
  PromptUserInput();
}

void IFaderVertText::OnMouseWheel(int x, int y, IMouseMod* mod, int d)
{
  IFaderControl::OnMouseWheel(x, y, mod, d);
  makeDisplayText(nullptr);
}

void IFaderVertText::SetValueFromPlug(double v)
{
  IControl::SetValueFromPlug(v);
  // Formatting v itself keeps the text independent of when the parameter's stored value changes.
  makeDisplayText(&v);
}

void IFaderVertText::SetValueFromUserInput(double v)
{
  IControl::SetValueFromUserInput(v);
  makeDisplayText(&v);
}
