/*
 * Maps numbers in a control's own range to the signed 32-bit control value and back. Both
 * directions go through a fraction of the range: a number is clamped, turned into 0 .. 1 and
 * spread over the span, and the way back scales that fraction to the range again. Constructors
 * store the converted default, so a new control starts at its default. On/off and list controls
 * reuse the discrete mapping and add texts looked up by index.
 */
#include "CPluginControl.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
constexpr double kControlTop = 2147483647.0;

// NaN, which every clamp lets through, sits at the bottom.
int32_t ClampToControlRange(double control)
{
  if (std::isnan(control)) return static_cast<int32_t>(CPluginControl::kControlBottom);
  // The clamp has to come before the cast, because converting a double outside the int32_t range
  // is undefined behaviour.
  return static_cast<int32_t>(std::clamp(control, CPluginControl::kControlBottom, kControlTop));
}

// Position of a control value within the control range, 0 .. 1.
double ControlFraction(int32_t control)
{
  return (static_cast<double>(control) - CPluginControl::kControlBottom) / CPluginControl::kControlSpan;
}
}  // namespace

const UnitPrefix kStandardPrefixes[7] = {
    {"", 1.0}, {"k", 1e3}, {"M", 1e6}, {"G", 1e9}, {"T", 1e12}, {"P", 1e15}, {"E", 1e18},
};

CPluginControl::CPluginControl(int32_t id, const char* name, bool automatable)
  : id(id), name(name ? name : ""), automatable(automatable)
{}

CPluginControl_Discrete::CPluginControl_Discrete(int32_t id, const char* name, int32_t lo, int32_t hi,
                                                 int32_t defaultValue, bool automatable)
  : CPluginControl(id, name, automatable), lo(lo), hi(hi), defaultNumber(defaultValue)
{
  // The base class starts the value at 0, which is the middle of the control range and not the
  // default.
  SetValue(ConvertDiscreteToControl(defaultNumber));
}

// A range of one value has nowhere to spread: it sits at the bottom.
int32_t CPluginControl_Discrete::ConvertDiscreteToControl(int32_t n) const
{
  // This also covers an empty list, whose hi is -1, and keeps std::clamp from getting reversed
  // limits and the division from a zero divisor.
  if (hi <= lo) return static_cast<int32_t>(kControlBottom);
  const double clamped = std::clamp(n, lo, hi);
  const double fraction = (clamped - lo) / (static_cast<double>(hi) - lo);
  // In a range 0 .. 2, n = 1 gives the fraction 0.5 and -0.5 before truncation, so the control
  // value is 0; DiscreteFromControl(0) returns 1 again.
  return ClampToControlRange(std::trunc(kControlBottom + fraction * kControlSpan));
}

int32_t CPluginControl_Discrete::DiscreteFromControl(int32_t control) const
{
  // Adding 0.5 before the floor rounds to the nearest number. In a range 0 .. 1, control -1 gives
  // 0 and control 0 gives 1.
  const double number = std::floor(lo + ControlFraction(control) * (static_cast<double>(hi) - lo) + 0.5);
  return static_cast<int32_t>(number);
}

// NaN counts as the bottom of the range.
int32_t CPluginControl_Discrete::ControlFromNumber(double number) const
{
  if (std::isnan(number)) return ConvertDiscreteToControl(lo);
  const double clamped = std::clamp(std::trunc(number), static_cast<double>(lo), static_cast<double>(hi));
  return ConvertDiscreteToControl(static_cast<int32_t>(clamped));
}

CPluginControl_OnOff::CPluginControl_OnOff(int32_t id, const char* name, bool defaultOn, bool automatable,
                                           const char* onText, const char* offText)
  : CPluginControl_Discrete(id, name, 0, 1, defaultOn ? 1 : 0, automatable), offText(offText), onText(onText)
{}

const char* CPluginControl_OnOff::GetListText(int32_t index) const
{
  if (index == 0) return offText.c_str();
  if (index == 1) return onText.c_str();
  return nullptr;
}

// The base class is initialised before texts, so the size is read while listTexts is still full;
// the move empties it afterwards.
CPluginControl_List::CPluginControl_List(int32_t id, const char* name, std::vector<std::string> listTexts,
                                         int32_t defaultIndex, bool automatable)
  : CPluginControl_Discrete(id, name, 0, static_cast<int32_t>(listTexts.size()) - 1, defaultIndex, automatable),
    texts(std::move(listTexts))
{}

const char* CPluginControl_List::GetListText(int32_t index) const
{
  if (index < 0 || index >= GetNumListTexts()) return nullptr;
  return texts[static_cast<size_t>(index)].c_str();
}

// The prefix pointers are kept without copying the entries, so the array they point into must
// outlive the control.
CPluginControl_Linear::CPluginControl_Linear(int32_t id, const char* name, double minimum, double maximum, double step,
                                             double defaultNumber, bool automatable, const UnitPrefix* firstPrefix,
                                             const UnitPrefix* endPrefix)
  : CPluginControl(id, name, automatable), minimum(minimum), maximum(maximum), step(step), defaultNumber(defaultNumber),
    firstPrefix(firstPrefix), endPrefix(endPrefix)
{
  SetValue(ConvertContinuousToControl(defaultNumber));
}

// A range of one value has nowhere to spread: it sits at the bottom.
int32_t CPluginControl_Linear::ConvertContinuousToControl(double x) const
{
  if (maximum == minimum) return static_cast<int32_t>(kControlBottom);
  // minimum may be above maximum, and std::clamp needs its limits in order. The fraction still
  // runs from minimum: with 10 .. 0, x = 2.5 gives -7.5 / -10 = 0.75.
  const double clamped = std::clamp(x, std::min(minimum, maximum), std::max(minimum, maximum));
  const double fraction = (clamped - minimum) / (maximum - minimum);
  return ClampToControlRange(std::floor(kControlBottom + fraction * kControlSpan + 0.5));
}

double CPluginControl_Linear::ContinuousFromControl(int32_t control) const
{
  return minimum + ControlFraction(control) * (maximum - minimum);
}
