/*
 * Holds one parameter's value in its own units and converts it to and from the host's 0..1 range
 * and to display text. An Init method must run first, as it sets the range, step and curve that
 * the conversions use and clears the display texts. SetDisplayText then adds words for particular
 * values, which the display and label methods prefer over numbers.
 */
#include "IParam.h"

#include "TextField.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
const char* const kEmptyText = "";

int DecimalsOf(double step)
{
  // Multiplies by ten until the step is whole: 0.25 becomes 2.5, then 25, giving 2 decimals. The
  // cap ends the loop for steps such as 1/3 that never become whole.
  int decimals = 0;
  for (double x = step; x != std::floor(x) && decimals < IParam::kMaxDisplayPrecision; x *= 10.0) ++decimals;
  return decimals;
}

// Truncation toward zero that stays defined for values outside the int range.
int TruncateToInt(double v)
{
  // NaN is tested first because it fails both comparisons below and would reach the cast, which is
  // undefined for it.
  if (std::isnan(v)) return 0;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(v);
}
}  // namespace

void IParam::SetTexts(const char* newName, const char* newLabel, const char* newGroup)
{
  CopyTextField(name, newName);
  CopyTextField(label, newLabel);
  CopyTextField(group, newGroup);
}

void IParam::InitEnum(const char* newName, int defaultVal, int nEnums, const char* newLabel, const char* newGroup)
{
  // A kind assigned before this call is kept, so a parameter marked as bool or int can be set up
  // here as well.
  if (type == kTypeNone) type = kTypeEnum;
  // Earlier display texts are dropped, so SetDisplayText has to be called after this method.
  displayTexts.Resize(0);
  SetTexts(newName, newLabel, newGroup);
  value = defaultValue = defaultVal;
  min = 0.0;
  // Four entries give the range 0..3. With fewer than two, max is still 1, because GetNormalized
  // divides by max - min.
  max = nEnums >= 2 ? nEnums - 1 : 1;
  step = 1.0;
  displayPrecision = 0;
  shape = 1.0;
}

void IParam::InitDouble(const char* newName, double defaultVal, double minVal, double maxVal, double newStep,
                        const char* newLabel, const char* newGroup, double newShape)
{
  if (type == kTypeNone) type = kTypeDouble;
  displayTexts.Resize(0);
  SetTexts(newName, newLabel, newGroup);
  value = defaultValue = defaultVal;
  min = minVal;
  // With a positive step the range is at least one step wide, even if maxVal equals minVal, which
  // keeps the divisor in GetNormalized above zero.
  max = std::max(maxVal, minVal + newStep);
  step = newStep;
  displayPrecision = DecimalsOf(newStep);
  // Zero leaves the present curve in place; GetNormalized uses 1 / shape as its exponent.
  if (newShape != 0.0) shape = newShape;
}

void IParam::SetDisplayText(int displayValue, const char* text)
{
  const int count = displayTexts.GetSize();
  if (!displayTexts.Resize(count + 1)) return;
  DisplayText* entry = displayTexts.Get() + count;
  entry->value = displayValue;
  CopyTextField(entry->text, text);
}

double IParam::Value(double normalizedValue) const
{
  const double n = std::clamp(normalizedValue, 0.0, 1.0);
  // With range 0..10 and shape 2, an input of 0.5 gives 10 x 0.25 = 2.5. A double parameter keeps
  // that; another kind with step 1 rounds it to 3.
  double v = (max - min) * std::pow(n, shape) + min;
  if (type != kTypeDouble) v = step * std::floor(v / step + 0.5);
  // Rounding to a step can pass the top of the range: with max 10 and step 4, 10 rounds to 12 and
  // is cut back to 10.
  return std::min(v, max);
}

void IParam::SetNormalized(double normalizedValue)
{
  value = Value(normalizedValue);
}

double IParam::GetNormalized() const
{
  return GetNormalized(value);
}

double IParam::GetNormalized(double v) const
{
  const double clamped = std::clamp(v, min, max);
  // The inverse of the curve in Value: for range 0..10 and shape 2, 2.5 becomes 0.25 to the power
  // 1/2, which is 0.5.
  return std::pow((clamped - min) / (max - min), 1.0 / shape);
}

const IParam::DisplayText* IParam::FindDisplayText(int displayValue) const
{
  const DisplayText* entries = displayTexts.Get();
  // When a value was given several texts, the one added first wins.
  for (int i = 0; i < displayTexts.GetSize(); ++i)
    if (entries[i].value == displayValue) return entries + i;
  return nullptr;
}

void IParam::GetDisplayForHost(double v, bool normalized, char* str, bool withDisplayText) const
{
  if (normalized) v = min + (max - min) * std::pow(v, shape);
  if (withDisplayText)
  {
    // The look-up comes before the sign is flipped, so display texts are keyed by the stored value
    // even when negateDisplay is set.
    const char* text = GetDisplayText(TruncateToInt(v));
    if (text[0])
    {
      CopyTextField(str, kTextSize, text);
      return;
    }
  }
  if (negateDisplay) v = -v;
  if (displayPrecision != 0)
    std::snprintf(str, kTextSize, "%.*f", displayPrecision, v);
  else
    std::snprintf(str, kTextSize, "%d", TruncateToInt(std::floor(v + 0.5)));
}

const char* IParam::GetDisplayText(int displayValue) const
{
  const DisplayText* entry = FindDisplayText(displayValue);
  return entry ? entry->text : kEmptyText;
}

const char* IParam::GetLabelForHost() const
{
  const char* text = GetDisplayText(TruncateToInt(value));
  // A value shown as a word takes no unit, so the label is left out whenever a display text
  // replaces the number.
  return text[0] ? kEmptyText : label;
}

const char* IParam::GetDisplayTextAtIdx(int idx, int* displayValue) const
{
  const DisplayText* entry = displayTexts.Get() + idx;
  if (displayValue) *displayValue = entry->value;
  return entry->text;
}

bool IParam::MapDisplayText(const char* str, int* displayValue) const
{
  // The match is exact, including case. If two values share a text, the first one added is
  // returned; without a match *displayValue stays untouched.
  const DisplayText* entries = displayTexts.Get();
  for (int i = 0; i < displayTexts.GetSize(); ++i)
    if (std::strcmp(entries[i].text, str) == 0)
    {
      *displayValue = entries[i].value;
      return true;
    }
  return false;
}
