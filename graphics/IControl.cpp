/*
 * Supplies the default behaviour that concrete controls override. Apart from a first value that
 * becomes the default, a changed value goes through SetDirty, which clamps it and flags the
 * control for painting. Changes by the user are pushed on to the core and then to the linked text
 * displays, while changes from the plug-in stop at the control, so they are not sent back. After
 * painting, SetClean settles the flags.
 */
#include "IControl.h"

#include <cstdio>
#include <cstring>

#include "IGraphics.h"
#include "IParam.h"
#include "IPlugBase.h"
#include "ITextControl.h"

namespace
{

constexpr int kPromptBoxHalfWidth = 20;
constexpr int kPromptBoxHalfHeight = 8;

}  // namespace

// UI thread, in the plug-in's constructor, like the other operations unless stated.
IControl::IControl(IPlugBase* plug, IRECT rect, int paramIdx, IChannelBlend blend)
  : plug(plug), rect(rect), targetRect(rect), paramIdx(paramIdx), blend(blend)
{
  // Without a parameter the default stays negative, which leaves it to the first value that
  // SetValueFromPlug receives.
  if (paramIdx >= 0)
  {
    const IParam* param = GetParam();
    if (param) defaultValue = param->GetNormalized(param->defaultValue);
  }
}

IControl::~IControl() = default;

void IControl::OnMouseDown(int, int, IMouseMod* mod)
{
  // Prompts start out disabled, so a right click does nothing until DisablePrompt(false) has been
  // called.
  if (mod && mod->right) PromptUserInput();
}

void IControl::OnMouseUp(int, int, IMouseMod*) {}

void IControl::OnMouseDrag(int, int, int, int, IMouseMod*) {}

void IControl::OnMouseDblClick(int, int, IMouseMod*)
{
  if (defaultValue < 0.0) return;
  value = defaultValue;
  SetDirty(true);
}

void IControl::OnMouseWheel(int, int, IMouseMod*, int) {}

bool IControl::OnKeyDown(int, int, int)
{
  return false;
}

void IControl::OnMouseOver(int, int, IMouseMod*) {}

void IControl::OnMouseOut() {}

void IControl::OnDrop(const char*) {}

// Audio, automation or UI thread. The first value pushed into a control without a
// default becomes its default, without marking it dirty.
void IControl::SetValueFromPlug(double v)
{
  if (defaultValue < 0.0)
  {
    defaultValue = v;
    value = v;
    return;
  }
  if (value == v) return;
  value = v;
  SetDirty(false);
  redraw = true;
}

double IControl::GetValueFromPlug()
{
  return value;
}

// UI thread: a prompt's answer.
void IControl::SetValueFromUserInput(double v)
{
  if (value == v) return;
  value = v;
  SetDirty(true);
  redraw = true;
}

void IControl::SetDefaultValueFromUserInput(double v)
{
  defaultValue = v;
}

void IControl::SetRECT(IRECT r)
{
  rect = r;
  targetRect = r;
}

void IControl::TextFromTextEntry(const char*) {}

void IControl::Hide(bool hide)
{
  hidden = hide;
  redraw = true;
  SetDirty(false);
}

void IControl::Off(bool isOff)
{
  off = isOff;
  redraw = true;
  SetDirty(false);
}

void IControl::GrayOut(bool gray)
{
  grayed = gray;
  // MakeTransparent writes the same weight, so the later of the two calls decides the look; only
  // this one changes the grayed flag.
  blend.weight = gray ? kGrayedBlendWeight : 1.0f;
  SetDirty(false);
}

void IControl::MakeTransparent(bool transparent)
{
  blend.weight = transparent ? kGrayedBlendWeight : 1.0f;
  SetDirty(false);
}

bool IControl::IsHit(int x, int y)
{
  return targetRect.Contains(x, y);
}

// Any thread that pushes values (with push false); UI thread with push.
void IControl::SetDirty(bool push)
{
  const double v = value;
  // Clamped before the push, so the core gets the limited value: with the default limits, 1.2 is
  // stored and pushed as 1.0.
  value = clampLo > v ? clampLo : (clampHi < v ? clampHi : v);
  dirty = true;
  if (!push || !plug || paramIdx < 0) return;
  plug->SetParameterFromGUI(paramIdx, value);
  // The displays come after the push because their texts are read from the parameter, not from
  // this control.
  IParam* param = GetParam();
  if (param) UpdateLinkedDisplays(param);
}

void IControl::UpdateLinkedDisplays(IParam* param)
{
  if (valueDisplay)
  {
    char display[IParam::kTextSize];
    param->GetDisplayForHost(param->value, false, display, true);
    // Holds two full texts, the space between them and the terminating zero.
    char shown[2 * IParam::kTextSize + 2];
    std::snprintf(shown, sizeof(shown), "%s %s", display, param->GetLabelForHost());
    valueDisplay->SetTextFromPlug(shown);
  }
  if (nameDisplay)
  {
    char name[IParam::kTextSize];
    std::snprintf(name, sizeof(name), "%s", param->GetNameForHost());
    nameDisplay->SetTextFromPlug(name);
  }
}

void IControl::SetClean()
{
  // A pending redraw keeps the control dirty for one more paint. After a pushed change both flags
  // are set: the first call clears redraw but leaves dirty true, the second clears dirty. Clearing
  // redraw first would lose that extra paint.
  dirty = redraw.Load();
  redraw = false;
}

bool IControl::IsDirty()
{
  return dirty;
}

void IControl::OnGUIIdle() {}

void IControl::SetAuxParamValueFromPlug(int auxIdx, double v)
{
  if (auxIdx < 0 || auxIdx >= auxParams.GetSize()) return;
  AuxParam& aux = auxParams.Get()[auxIdx];
  if (aux.value == v) return;
  aux.value = v;
  SetDirty(false);
  redraw = true;
}

// UI thread. Parameters with display texts are asked at the control itself; the others
// in a small text box centred on it.
void IControl::PromptUserInput()
{
  if (paramIdx < 0 || disablePrompt) return;
  IParam* param = GetParam();
  if (!param) return;
  IRECT area = rect;
  if (param->GetNDisplayTexts() == 0)
  {
    const int cx = static_cast<int>(rect.MW());
    const int cy = static_cast<int>(rect.MH());
    // The box is 40 by 16 whatever the control's size: a centre of (100, 50) gives (80, 42, 120,
    // 58).
    area =
        IRECT(cx - kPromptBoxHalfWidth, cy - kPromptBoxHalfHeight, cx + kPromptBoxHalfWidth, cy + kPromptBoxHalfHeight);
  }
  OpenPrompt(param, &area);
}

void IControl::PromptUserInput(IRECT* r)
{
  if (paramIdx < 0 || disablePrompt) return;
  IParam* param = GetParam();
  if (!param) return;
  OpenPrompt(param, r);
}

void IControl::OpenPrompt(IParam* param, IRECT* area)
{
  IGraphics* graphics = plug ? plug->GetGUI() : nullptr;
  if (graphics) graphics->PromptUserInput(this, param, area);
  redraw = true;
}

int IControl::AuxParamIdx(int idx) const
{
  const AuxParam* aux = auxParams.Get();
  for (int i = 0; i < auxParams.GetSize(); ++i)
    if (aux[i].paramIdx == idx) return i;
  return -1;
}

IParam* IControl::GetParam() const
{
  return plug && paramIdx >= 0 ? plug->GetParam(paramIdx) : nullptr;
}
