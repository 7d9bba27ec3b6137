/*
 * Splits one rectangle into a name strip, a knob frame and a value strip, and paints all three in
 * a single Draw. Mouse handling only changes the value or opens the prompt over the value strip;
 * the texts are formatted afresh from the parameter at each draw.
 */
#include "IKnobMultiControlText.h"

#include <cstdio>
#include <cstring>

#include "IGraphics.h"
#include "IParam.h"

namespace
{
constexpr double kGearing = 4.0;
constexpr int kValueTextSize = 64;
constexpr int kNameTextSize = 32;
}

// With a rect from top 10 to bottom 100, the name takes 10 to 26, the value 75 to 100, and the
// knob starts at 26 with the size of one bitmap frame. The bitmap and text style are copied into
// members.
IKnobMultiControlText::IKnobMultiControlText(IPlugBase* plug, IRECT rect, int paramIdx, IBitmap* bitmap, IText* text)
  : IKnobControl(plug, rect, paramIdx, kVertical, kGearing),
    textRect(rect.left, rect.bottom - kValueHeight, rect.right, rect.bottom),
    knobRect(rect.left, rect.top + kNameHeight, rect.left + BitmapFrameWidth(*bitmap),
             rect.top + kNameHeight + BitmapFrameHeight(*bitmap)),
    nameRect(rect.left, rect.top, rect.right, rect.top + kNameHeight), bitmap(*bitmap)
{
  this->text = *text;
}

void IKnobMultiControlText::OnMouseDown(int, int, IMouseMod* mod)
{
  if (!mod) return;
  if (mod->alt && defaultValue >= 0.0)
  {
    value = defaultValue;
    SetDirty(true);
  }
  if (mod->right) PromptUserInput(&textRect);
}

void IKnobMultiControlText::OnMouseDblClick(int, int, IMouseMod*)
{
  PromptUserInput(&textRect);
}

bool IKnobMultiControlText::Draw(IGraphics* g)
{
  g->DrawBitmap(&bitmap, &knobRect, BitmapFrameForValue(value, bitmap.frames), &blend);
  IParam* param = GetParam();
  if (!param) return true;

  char display[IParam::kTextSize];
  param->GetDisplayForHost(param->value, false, display, true);
  char valueText[kValueTextSize];
  std::snprintf(valueText, sizeof valueText, "%s %s", display, param->GetLabelForHost());
  bool drawn = true;
  if (valueText[0])
  {
    // DrawIText gets a copy, so textRect stays intact for later draws and prompts.
    IRECT area = textRect;
    drawn = g->DrawIText(&text, valueText, &area);
  }

  const char* name = param->GetNameForHost();
  if (!name[0]) return drawn;
  char nameText[kNameTextSize];
  std::snprintf(nameText, sizeof nameText, "%s", name);
  // A failed value text skips the name and makes Draw return false.
  if (!drawn) return false;
  IRECT area = nameRect;
  return g->DrawIText(&text, nameText, &area);
}
