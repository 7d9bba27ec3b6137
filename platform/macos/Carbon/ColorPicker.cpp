/*
 * Answers each colour picker call at once with the next prepared answer and records what was asked
 * and whether it was confirmed.
 */
#include "Carbon/ColorPicker.h"

#include "internal/Objects.h"
#include "internal/Records.h"

Boolean GetColor(Point where, ConstStr255Param prompt, const RGBColor* inColor, RGBColor* outColor)
{
  macos::internal::CheckUIThread("GetColor");
  auto& records = macos::internal::GetRecords();
  macos::ScriptedUser::ColorPickerRecord shown;
  shown.where = where;
  // The first byte is the length, so the text starts one byte later.
  if (prompt) shown.prompt.assign(reinterpret_cast<const char*>(prompt + 1), prompt[0]);
  if (inColor) shown.start = *inColor;
  macos::internal::PreparedColorAnswer answer;
  if (!records.colorAnswers.empty())
  {
    answer = records.colorAnswers.front();
    records.colorAnswers.pop_front();
  }
  // Without outColor the call counts as cancelled, though a queued answer has still been used up.
  shown.confirmed = answer.confirm && outColor;
  if (shown.confirmed) *outColor = answer.color;
  records.colorPickers.push_back(shown);
  return shown.confirmed;
}
