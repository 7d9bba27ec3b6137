#include "ControlSetting.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <sstream>

namespace
{

std::string lowerCase(std::string text)
{
  // std::tolower is undefined for negative values other than EOF, so each character goes through
  // unsigned char first; where char is signed, bytes above 127 would otherwise arrive negative.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string trimmed(const std::string& text)
{
  const size_t first = text.find_first_not_of(" \t");
  // Only spaces and tabs count as blank. Text with nothing else in it comes back empty, which also
  // keeps npos out of the substr arithmetic below.
  if (first == std::string::npos)
  {
    return std::string();
  }
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Whether the text is a decimal number as a user writes it: an optional sign, digits with
// an optional point, an optional exponent, and nothing else (no hexadecimal, no infinity
// or NaN).
bool isDecimalNumber(const std::string& text)
{
  size_t at = 0;
  const auto skipSign = [&] { at += at < text.size() && (text[at] == '+' || text[at] == '-') ? 1 : 0; };
  const auto skipDigits = [&] {
    const size_t from = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
    {
      ++at;
    }
    return at - from;
  };
  skipSign();
  size_t digits = skipDigits();
  if (at < text.size() && text[at] == '.')
  {
    ++at;
    digits += skipDigits();
  }
  if (digits > 0 && at < text.size() && (text[at] == 'e' || text[at] == 'E'))
  {
    ++at;
    skipSign();
    digits = skipDigits() > 0 ? digits : 0;
  }
  return digits > 0 && at == text.size();
}

// A decimal number too large for a double becomes an infinity, one too small for it a
// subnormal number or zero.
bool parseNumber(const std::string& text, double& number)
{
  if (!isDecimalNumber(text))
  {
    return false;
  }
  number = std::strtod(text.c_str(), nullptr);
  return true;
}

std::string formatNumber(double number)
{
  // Default stream formatting keeps six significant digits and drops trailing zeros, so 0.50
  // prints as 0.5.
  std::ostringstream text;
  text << number;
  return text.str();
}

// A list text wins over a position, and positions count from 0. With three choices, "2" selects
// the third unless one of the texts is itself "2"; "3" and "1.5" are refused.
bool choiceFor(const ControlDescription& control, const std::string& text, double& number)
{
  const std::string wanted = lowerCase(text);
  for (size_t i = 0; i < control.listTexts.size(); ++i)
  {
    if (lowerCase(trimmed(control.listTexts[i])) == wanted)
    {
      number = static_cast<double>(i);
      return true;
    }
  }
  return parseNumber(text, number) && number == std::floor(number) && number >= 0 &&
         number < static_cast<double>(control.listTexts.size());
}

bool onOffFor(const std::string& text, double& number)
{
  const std::string wanted = lowerCase(text);
  if (wanted == "on" || wanted == "1" || wanted == "true")
  {
    number = 1.0;
    return true;
  }
  if (wanted == "off" || wanted == "0" || wanted == "false")
  {
    number = 0.0;
    return true;
  }
  return false;
}

// The plug-in's own text for a value at an end of a ranged control, when it is no number
// (the bottom of Dry and Wet shows as "-inf"); empty otherwise.
std::string endText(const PlugInInstance& instance, const ControlDescription& control, double end)
{
  int32_t value = 0;
  std::string text;
  std::string unit;
  double number = 0.0;
  if (instance.library().entry().controlValueFromNumber(instance.handle(), control.number, end, &value) != DIGI_OK ||
      !instance.display(control.number, value, text, unit) || parseNumber(trimmed(text), number))
  {
    return std::string();
  }
  return trimmed(text);
}

// The range of a ranged control for messages: its ends, the plug-in's texts for them, its unit.
std::string rangeInWords(const PlugInInstance& instance, const ControlDescription& control)
{
  const auto end = [&](double number) {
    const std::string text = endText(instance, control, number);
    return formatNumber(number) + (text.empty() ? "" : " (or " + text + ")");
  };
  const std::string unit = ControlSettings::describeUnit(instance, control);
  return end(control.info.minimum) + " to " + end(control.info.maximum) + (unit.empty() ? "" : " " + unit);
}

// A number off an end of the range by no more than a double resolves at the range's scale
// is that end: 1e-320 is the top of -61 to 0.
bool withinRange(const ControlDescription& control, double& number)
{
  const double slack = (control.info.maximum - control.info.minimum) * std::numeric_limits<double>::epsilon();
  if (number < control.info.minimum - slack || number > control.info.maximum + slack)
  {
    return false;
  }
  number = std::clamp(number, control.info.minimum, control.info.maximum);
  return true;
}

bool rangedNumberFor(const PlugInInstance& instance, const ControlDescription& control, const std::string& text,
                     double& number, std::string& error)
{
  if (!parseNumber(text, number))
  {
    const std::string wanted = lowerCase(text);
    for (const double end : {control.info.minimum, control.info.maximum})
    {
      const std::string shown = endText(instance, control, end);
      if (!shown.empty() && lowerCase(shown) == wanted)
      {
        number = end;
        return true;
      }
    }
    error = "'" + text + "' is not a number: give a decimal number from " + rangeInWords(instance, control);
    return false;
  }
  if (!withinRange(control, number))
  {
    error = text + " is out of range: " + rangeInWords(instance, control);
    return false;
  }
  if (control.info.kind == DIGI_CONTROL_DISCRETE && number != std::floor(number))
  {
    error = text + " is not a whole number";
    return false;
  }
  return true;
}

// Decimals enough to show every step of a linear control exactly.
int decimalsOf(double step)
{
  constexpr int kMostDecimals = 6;
  constexpr double kTolerance = 1e-9;
  // The step is multiplied by ten until it is whole within rounding error: 0.25 goes 0.25, 2.5, 25
  // and gives 2. A step of 0 gives 0, and one that never becomes whole, such as a third, gives 6.
  double scaled = std::fabs(step);
  for (int decimals = 0; decimals < kMostDecimals; ++decimals, scaled *= 10.0)
  {
    if (std::fabs(scaled - std::round(scaled)) < kTolerance * std::max(1.0, scaled))
    {
      return decimals;
    }
  }
  return kMostDecimals;
}

}  // namespace

namespace ControlSettings
{

bool numberFor(const PlugInInstance& instance, const ControlDescription& control, const std::string& rawText,
               double& number, std::string& error)
{
  const std::string text = trimmed(rawText);
  switch (control.info.kind)
  {
  case DIGI_CONTROL_LIST:
    if (!choiceFor(control, text, number))
    {
      error = "'" + text + "' is not one of " + describeRange(control);
      return false;
    }
    return true;
  case DIGI_CONTROL_ON_OFF:
    if (!onOffFor(text, number))
    {
      error = "'" + text + "' is neither on nor off";
      return false;
    }
    return true;
  case DIGI_CONTROL_DISCRETE:
  case DIGI_CONTROL_LINEAR: return rangedNumberFor(instance, control, text, number, error);
  default: error = "the control cannot be set"; return false;
  }
}

bool resolve(const PlugInInstance& instance, const std::vector<ParameterSetting>& settings,
             std::vector<ControlSetting>& resolved, std::string& error)
{
  const std::vector<ControlDescription> controls = instance.controls();
  std::vector<ControlSetting> result;
  for (const ParameterSetting& setting : settings)
  {
    const int32_t number = instance.findControl(trimmed(setting.name));
    const auto control = std::find_if(controls.begin(), controls.end(),
                                      [number](const ControlDescription& c) { return c.number == number; });
    if (number == 0 || control == controls.end())
    {
      error =
          "unknown parameter '" + setting.name + "' (" + CommandLine::kProgramName + " --list-parameters shows them)";
      return false;
    }
    double value = 0.0;
    std::string reason;
    if (!numberFor(instance, *control, setting.value, value, reason))
    {
      error = "cannot set " + control->name() + ": " + reason;
      return false;
    }
    ControlSetting converted{number, 0};
    const DigiEntryPoints& e = instance.library().entry();
    const int32_t code = e.controlValueFromNumber(instance.handle(), number, value, &converted.value);
    if (code != DIGI_OK)
    {
      error = "cannot set " + control->name() + ": " + instance.library().describe(code);
      return false;
    }
    result.push_back(converted);
  }
  resolved = std::move(result);
  return true;
}

std::string describeDefault(const PlugInInstance& instance, const ControlDescription& control)
{
  std::string text;
  std::string unit;
  if (instance.display(control.number, control.info.defaultValue, text, unit))
  {
    text = trimmed(text);
    if (control.info.kind == DIGI_CONTROL_LIST || control.info.kind == DIGI_CONTROL_ON_OFF)
    {
      return "\"" + text + "\"";
    }
    return unit.empty() ? text : text + " " + trimmed(unit);
  }
  double number = 0.0;
  const int32_t code = instance.library().entry().numberFromControlValue(instance.handle(), control.number,
                                                                         control.info.defaultValue, &number);
  if (code != DIGI_OK)
  {
    return "unknown";
  }
  if (control.info.kind == DIGI_CONTROL_LIST || control.info.kind == DIGI_CONTROL_ON_OFF)
  {
    // A negative number is raised to 0 first, since casting a negative double to size_t is
    // undefined. An index past the last text falls back to the plain number.
    const size_t index = static_cast<size_t>(std::max(number, 0.0));
    return index < control.listTexts.size() ? "\"" + trimmed(control.listTexts[index]) + "\"" : formatNumber(number);
  }
  if (control.info.kind == DIGI_CONTROL_LINEAR)
  {
    std::ostringstream text;
    // Fixed notation keeps trailing zeros: with a step of 0.25, a default of 1.5 reads 1.50.
    text << std::fixed << std::setprecision(decimalsOf(control.info.step)) << number;
    return text.str();
  }
  return formatNumber(number);
}

std::string describeUnit(const PlugInInstance& instance, const ControlDescription& control)
{
  std::string text;
  std::string unit;
  return instance.display(control.number, control.info.defaultValue, text, unit) ? trimmed(unit) : std::string();
}

std::string describeRange(const ControlDescription& control)
{
  switch (control.info.kind)
  {
  case DIGI_CONTROL_LIST:
  {
    std::string choices;
    for (const std::string& text : control.listTexts)
    {
      choices += (choices.empty() ? "" : ", ") + ("\"" + trimmed(text) + "\"");
    }
    return choices;
  }
  case DIGI_CONTROL_ON_OFF: return "on, off";
  default: return formatNumber(control.info.minimum) + " to " + formatNumber(control.info.maximum);
  }
}

}  // namespace ControlSettings
