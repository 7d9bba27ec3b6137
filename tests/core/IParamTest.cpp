/*
 * Checks how IParam converts between real and normalised values and how it turns them into text
 * for the host. The Init methods set range, step and precision and drop earlier display texts, so
 * texts must be added after them. Conversions clamp their input, apply the shape and, for stepped
 * kinds, round to the step. Display texts replace the number for exact values, and all text is cut
 * to a fixed field size.
 */
#include "IParam.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// The plug-in's gain parameter: -61 to 0 dB in steps of 0.1, -61 shown as " -inf".
void InitGain(IParam& param)
{
  param.InitDouble("Dry", -6.0, -61.0, 0.0, 0.1, "dB", "", 1.0);
  param.SetDisplayText(-61, " -inf");
}

void InitMode(IParam& param)
{
  // InitEnum empties the display texts, so it has to run before they are set.
  param.InitEnum("Sonification Type", 1, 2, "", "");
  param.SetDisplayText(0, "Continuous");
  param.SetDisplayText(1, "Clipping");
}

// Reads the text through a buffer of exactly kTextSize characters; with normalized set, value is
// taken as a position from 0 to 1 instead of a real value.
std::string Display(const IParam& param, double value, bool normalized = false, bool withDisplayText = true)
{
  char text[IParam::kTextSize];
  param.GetDisplayForHost(value, normalized, text, withDisplayText);
  return text;
}
}  // namespace

TEST(IParam, NewParameterHasTheDefaults)
{
  IParam param;
  EXPECT_EQ(param.type, kTypeNone);
  EXPECT_EQ(param.value, 0.0);
  EXPECT_EQ(param.min, 0.0);
  EXPECT_EQ(param.max, 1.0);
  EXPECT_EQ(param.step, 1.0);
  EXPECT_EQ(param.shape, 1.0);
  EXPECT_EQ(param.displayPrecision, 0);
  EXPECT_STREQ(param.name, "");
  EXPECT_STREQ(param.label, "");
  EXPECT_STREQ(param.group, "");
  EXPECT_TRUE(param.canAutomate);
  EXPECT_TRUE(param.inFlaggedState);
  EXPECT_FALSE(param.negateDisplay);
  EXPECT_EQ(param.GetNDisplayTexts(), 0);
  // A new parameter has a step of 1 over the range 0 to 1, so normalised values round to one of
  // the two ends.
  EXPECT_EQ(param.Value(0.3), 0.0);
  EXPECT_EQ(param.Value(0.6), 1.0);
}

TEST(IParam, InitEnumGivesAWholeNumberRange)
{
  struct Case
  {
    int nEnums;
    double expectedMax;
  };
  // The maximum is the number of entries minus one but never below 1, so counts of 0 and 1 still
  // leave a usable range.
  for (const Case& c : {Case{2, 1.0}, Case{1, 1.0}, Case{0, 1.0}, Case{7, 6.0}})
  {
    IParam param;
    param.InitEnum("Mode", 1, c.nEnums, "", "");
    EXPECT_EQ(param.type, kTypeEnum);
    EXPECT_EQ(param.min, 0.0);
    EXPECT_EQ(param.max, c.expectedMax) << c.nEnums;
    EXPECT_EQ(param.step, 1.0);
    EXPECT_EQ(param.value, 1.0);
    EXPECT_EQ(param.defaultValue, 1.0);
  }
  IParam mode;
  InitMode(mode);
  EXPECT_EQ(mode.Value(0.49), 0.0);
  EXPECT_EQ(mode.Value(0.5), 1.0);
  EXPECT_EQ(mode.GetNormalized(), 1.0);
}

TEST(IParam, InitKeepsAnEarlierKindAndEmptiesDisplayTexts)
{
  IParam param;
  // A kind set beforehand survives InitEnum; only a parameter that has none yet becomes an enum.
  param.type = kTypeBool;
  param.SetDisplayText(0, "off");
  param.InitEnum("Switch", 0, 2, "", "");
  EXPECT_EQ(param.type, kTypeBool);
  EXPECT_EQ(param.GetNDisplayTexts(), 0);
}

TEST(IParam, InitDoubleKeepsTheRangeOpen)
{
  IParam param;
  // Equal limits would make normalising divide by zero, so the maximum is moved one step above the
  // minimum.
  param.InitDouble("Width", 0.0, 0.0, 0.0, 0.1, "", "", 1.0);
  EXPECT_DOUBLE_EQ(param.max, 0.1);
  IParam outside;
  outside.InitDouble("Decay", 5.0, 0.05, 1.0, 0.01, "sec.", "", 1.0);
  // The default is stored as given, even above the maximum of 1.0.
  EXPECT_EQ(outside.value, 5.0);
  EXPECT_EQ(outside.type, kTypeDouble);
}

TEST(IParam, DisplayPrecisionFollowsTheStep)
{
  struct Case
  {
    double step;
    int precision;
  };
  // The precision is the number of decimals needed to write the step, so 0.25 needs two. It stops
  // at 6, although the last step would need seven.
  const Case cases[] = {{1, 0}, {0.5, 1}, {0.1, 1}, {0.25, 2}, {0.01, 2}, {0.05, 2}, {0.001, 3}, {0.0000001, 6}};
  for (const Case& c : cases)
  {
    IParam param;
    param.InitDouble("p", 0.0, 0.0, 1.0, c.step, "", "", 1.0);
    EXPECT_EQ(param.displayPrecision, c.precision) << c.step;
  }
}

TEST(IParam, ShapeBendsTheNormalisedCurve)
{
  IParam keep;
  // A shape of 0 is not accepted and the default of 1.0 stays.
  keep.InitDouble("p", 0.0, 0.0, 1.0, 0.01, "", "", 0.0);
  EXPECT_EQ(keep.shape, 1.0);
  IParam curved;
  curved.InitDouble("p", 0.0, 0.0, 1.0, 0.01, "", "", 2.0);
  // The normalised value is raised to the shape, 0.5 squared = 0.25, and the way back takes the
  // matching root.
  EXPECT_DOUBLE_EQ(curved.Value(0.5), 0.25);
  EXPECT_DOUBLE_EQ(curved.GetNormalized(0.25), 0.5);
}

TEST(IParam, ConversionsClampTheirInput)
{
  IParam gain;
  InitGain(gain);
  struct Case
  {
    double normalized;
    double expected;
  };
  // Half of the range is -61 + 0.5 * 61 = -30.5; inputs outside 0 to 1 give the nearest limit.
  for (const Case& c : {Case{-1.0, -61.0}, Case{0.0, -61.0}, Case{0.5, -30.5}, Case{1.0, 0.0}, Case{2.0, 0.0}})
    EXPECT_DOUBLE_EQ(gain.Value(c.normalized), c.expected) << c.normalized;
  EXPECT_EQ(gain.GetNormalized(5.0), 1.0);
  EXPECT_EQ(gain.GetNormalized(-100.0), 0.0);
  // The round trip is this exact because values of a double parameter are not rounded to the step:
  // 0.37 gives -38.43, which is no multiple of 0.1.
  for (double n : {0.0, 0.1, 0.37, 0.5, 0.93, 1.0}) EXPECT_NEAR(gain.GetNormalized(gain.Value(n)), n, 1e-12);
  gain.SetNormalized(0.5);
  EXPECT_DOUBLE_EQ(gain.value, -30.5);
}

TEST(IParam, StepRoundingCountsFromZeroAndMayFallBelowTheMinimum)
{
  IParam param;
  param.type = kTypeInt;
  param.min = 0.3;
  param.max = 5.0;
  param.step = 1.0;
  // Multiples are counted from zero, not from the minimum, so 0.3 rounds to 0. The middle is 0.3 +
  // 0.5 * 4.7 = 2.65 and rounds to 3.
  EXPECT_EQ(param.Value(0.0), 0.0);
  EXPECT_EQ(param.Value(1.0), 5.0);
  EXPECT_EQ(param.Value(0.5), 3.0);
}

TEST(IParam, GainDisplayTexts)
{
  IParam gain;
  InitGain(gain);
  EXPECT_EQ(Display(gain, -61.0), " -inf");
  EXPECT_EQ(Display(gain, -20.0), "-20.0");
  // The number rounds to -61.0, but the value is not exactly -61, so the display text does not
  // apply.
  EXPECT_EQ(Display(gain, -60.95), "-61.0");
  EXPECT_EQ(Display(gain, -61.0, false, false), "-61.0");
  EXPECT_EQ(Display(gain, 0.0, true), " -inf");
  EXPECT_EQ(Display(gain, 1.0, true), "0.0");
  gain.value = -61.0;
  // The unit is left out while a display text stands in for the number, so the host does not show
  // " -inf dB".
  EXPECT_STREQ(gain.GetLabelForHost(), "");
  gain.value = -20.0;
  EXPECT_STREQ(gain.GetLabelForHost(), "dB");
}

TEST(IParam, EnumDisplayTextsAndMapping)
{
  IParam mode;
  InitMode(mode);
  EXPECT_EQ(Display(mode, 1.0), "Clipping");
  EXPECT_EQ(Display(mode, 1.0, false, false), "1");
  int value = -1;
  EXPECT_TRUE(mode.MapDisplayText("Clipping", &value));
  EXPECT_EQ(value, 1);
  value = -1;
  // The lookup is case-sensitive, and a failed one leaves the caller's value untouched.
  EXPECT_FALSE(mode.MapDisplayText("clipping", &value));
  EXPECT_EQ(value, -1);
  EXPECT_STREQ(mode.GetDisplayText(0), "Continuous");
  EXPECT_STREQ(mode.GetDisplayText(5), "");
  EXPECT_EQ(mode.GetNDisplayTexts(), 2);
  int atIdx = -1;
  EXPECT_STREQ(mode.GetDisplayTextAtIdx(1, &atIdx), "Clipping");
  EXPECT_EQ(atIdx, 1);
  EXPECT_STREQ(mode.GetDisplayTextAtIdx(0, nullptr), "Continuous");
}

TEST(IParam, NumbersRoundHalvesUpWithoutPrecision)
{
  IParam param;
  param.min = -10.0;
  param.max = 10.0;
  struct Case
  {
    double value;
    const char* text;
  };
  // The rounding is floor(value + 0.5), so halves go up even below zero: -1.5 gives -1, and -0.5
  // gives 0 without a minus sign.
  for (const Case& c : {Case{2.5, "3"}, Case{-0.5, "0"}, Case{-1.5, "-1"}, Case{2.49, "2"}})
    EXPECT_EQ(Display(param, c.value), c.text) << c.value;
}

TEST(IParam, EmptyDisplayTextShowsTheNumberAndFirstTextWins)
{
  IParam param;
  param.InitEnum("p", 0, 3, "", "");
  param.SetDisplayText(0, "");
  param.SetDisplayText(1, "one");
  param.SetDisplayText(1, "uno");
  EXPECT_EQ(Display(param, 0.0), "0");
  EXPECT_EQ(Display(param, 1.0), "one");
  EXPECT_STREQ(param.GetDisplayText(1), "one");
}

TEST(IParam, NegatedDisplayNegatesNumbersOnly)
{
  IParam param;
  param.InitDouble("p", 0.0, -10.0, 10.0, 0.01, "", "", 1.0);
  param.SetDisplayText(5, "five");
  param.negateDisplay = true;
  EXPECT_EQ(Display(param, 3.25), "-3.25");
  // The text is looked up with the real value 5, before the sign is turned for numbers.
  EXPECT_EQ(Display(param, 5.0), "five");
}

TEST(IParam, TextsAreCutToTheirFields)
{
  const std::string longText(80, 'x');
  IParam param;
  param.InitDouble(longText.c_str(), 0.0, 0.0, 1.0, 0.1, longText.c_str(), longText.c_str(), 1.0);
  EXPECT_EQ(std::strlen(param.name), 31u);
  EXPECT_EQ(std::strlen(param.label), 31u);
  EXPECT_EQ(std::strlen(param.group), 31u);
  param.SetDisplayText(0, longText.c_str());
  EXPECT_EQ(std::string(param.GetDisplayText(0)), longText.substr(0, 31));
  // The eight extra characters are filled with '#', so a write past the field would change the one
  // at kTextSize.
  char text[IParam::kTextSize + 8];
  std::memset(text, '#', sizeof text);
  param.GetDisplayForHost(0.0, false, text, true);
  EXPECT_EQ(std::strlen(text), 31u);
  EXPECT_EQ(text[IParam::kTextSize], '#');
}

TEST(IParam, HugeNumbersAreCutToTheField)
{
  IParam param;
  param.InitDouble("p", 0.0, -1e300, 1e300, 0.01, "", "", 1.0);
  char text[IParam::kTextSize + 8];
  std::memset(text, '#', sizeof text);
  // Written out, this value has more than 300 digits, so the formatting has to stop at the field's
  // end.
  param.GetDisplayForHost(1e300, false, text, true);
  EXPECT_EQ(std::strlen(text), 31u);
  EXPECT_EQ(text[IParam::kTextSize], '#');
  IParam whole;
  whole.min = -1e300;
  whole.max = 1e300;
  // This parameter has no decimals and goes through whole-number rounding, where the value far
  // exceeds an int. Only the length is checked, not the digits.
  whole.GetDisplayForHost(-1e300, false, text, true);
  EXPECT_LT(std::strlen(text), static_cast<size_t>(IParam::kTextSize));
}
