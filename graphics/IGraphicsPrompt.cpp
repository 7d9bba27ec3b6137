// Prompts: a popup menu for parameters with a fixed set of named values, a text field for
// all others. UI thread.
#include <cstring>

#include "IGraphics.h"
#include "IParam.h"
#include "IPlugBase.h"

namespace
{

bool UsesPopupMenu(const IParam* param)
{
  return param->type == kTypeEnum || (param->type == kTypeBool && param->GetNDisplayTexts() != 0);
}

}  // namespace

void IGraphics::PromptUserInput(IControl* control, IParam* param, IRECT* rect)
{
  if (!control || !param || !rect) return;
  char current[IParam::kTextSize];
  if (!UsesPopupMenu(param))
  {
    param->GetDisplayForHost(param->value, false, current, false);
    CreateTextEntry(control, control->GetText(), rect, current, param);
    return;
  }
  // Menu position i stands for the parameter value i.
  param->GetDisplayForHost(param->value, false, current, true);
  IPopupMenu menu;
  for (int i = 0; i < param->GetNDisplayTexts(); ++i)
  {
    const char* text = param->GetDisplayText(i);
    menu.AddItem(text, -1, std::strcmp(text, current) == 0 ? kMenuItemChecked : kMenuItemNoFlags);
  }
  if (CreateIPopupMenu(&menu, rect))
    control->SetValueFromUserInput(param->GetNormalized(static_cast<double>(menu.GetChosenItemIdx())));
}

// The committed text of a field: a display text for bool and enum parameters (0 when none
// matches), a number for the others, clamped into the parameter's range.
void IGraphics::SetFromStringAfterPrompt(IControl* control, IParam* param, char* text)
{
  if (!param || !control || !text) return;
  double value = 0.0;
  if (param->type == kTypeBool || param->type == kTypeEnum)
  {
    int mapped = 0;
    param->MapDisplayText(text, &mapped);
    value = mapped;
  }
  else
  {
    value = IPlugBase::atof_k(text);
    if (param->negateDisplay) value = -value;
  }
  control->SetValueFromUserInput(param->GetNormalized(value));
}
