// Host control values: the conversions of each control kind, with their clamping, and
// the texts the host shows.
#include "CEffectType.h"
#include "CPluginControl.h"
#include "fourcc.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace
{
// Written as a subtraction because 2147483648 does not fit a 32-bit int, so its negation would
// have a wider type.
constexpr int32_t kBottom = -2147483647 - 1;
constexpr int32_t kTop = 2147483647;

CPluginControl_Linear MakeLinear(double minimum, double maximum, double defaultNumber = 0.0)
{
  return CPluginControl_Linear(FourCC("lin "), "Linear", minimum, maximum, 0.01, defaultNumber, true,
                               &kStandardPrefixes[kPrefixNone], &kStandardPrefixes[kPrefixExa]);
}
}  // namespace

// The ends of the discrete range must land exactly on the ends of the 32-bit range, and numbers
// outside it are clamped: -100 acts as -61 and 5 as 0.
TEST(DigiControl, DiscreteSpreadsItsRangeOverTheControlRange)
{
  CPluginControl_Discrete control(FourCC("disc"), "Discrete", -61, 0, -6, true);
  const std::pair<int32_t, int32_t> toControl[] = {{-61, kBottom}, {0, kTop}, {-100, kBottom}, {5, kTop}};
  for (const auto& [n, expected] : toControl) EXPECT_EQ(control.ConvertDiscreteToControl(n), expected) << n;
  // The middle of -61 to 0 is -30.5, and control value 0 lies just above the middle of the control
  // range, so -30 is expected.
  EXPECT_EQ(control.DiscreteFromControl(0), -30);
  EXPECT_EQ(control.DiscreteFromControl(kBottom), -61);
  EXPECT_EQ(control.DiscreteFromControl(kTop), 0);
  EXPECT_EQ(control.GetValue(), control.ConvertDiscreteToControl(-6));
  EXPECT_EQ(control.GetDiscrete(), -6);
  // The fraction is dropped toward zero: -60.9 becomes -60, where rounding to the nearest would
  // give -61.
  EXPECT_EQ(control.ControlFromNumber(-60.9), control.ConvertDiscreteToControl(-60));
  EXPECT_EQ(control.GetKind(), DIGI_CONTROL_DISCRETE);
}

TEST(DigiControl, LinearConversionsAndTheirRoundTrip)
{
  const CPluginControl_Linear control = MakeLinear(-1.0, 1.0);
  EXPECT_EQ(control.ConvertContinuousToControl(0.0), 0);
  // The control range runs from -2^31 to 2^31 - 1, so its middle is -0.5. Control value 0 is half
  // a step above that, and a step is 2 / (2^32 - 1), which gives 2.33e-10 rather than 0.
  EXPECT_NEAR(control.ContinuousFromControl(0), 2.33e-10, 1e-12);
  // 0.5 is three quarters of the way from -1 to 1: -2147483648 + 0.75 * 4294967295 =
  // 1073741823.25, cut to 1073741823. The lost quarter step is why the way back gives slightly
  // less than 0.5.
  EXPECT_EQ(control.ConvertContinuousToControl(0.5), 1073741823);
  EXPECT_NEAR(control.ContinuousFromControl(1073741823), 0.49999999988, 1e-11);
  EXPECT_EQ(control.ConvertContinuousToControl(-1.0), kBottom);
  EXPECT_EQ(control.ConvertContinuousToControl(1.0), kTop);
  EXPECT_EQ(control.ConvertContinuousToControl(7.0), kTop);
  EXPECT_EQ(control.ConvertContinuousToControl(-7.0), kBottom);
  EXPECT_EQ(control.GetNumPrefixes(), 6);
  EXPECT_EQ(control.GetValue(), 0);

  // A minimum above the maximum is allowed: 1.0 is then the bottom, and -3.0 is clamped to the
  // -1.0 end, which is the top.
  const CPluginControl_Linear reversed = MakeLinear(1.0, -1.0);
  EXPECT_EQ(reversed.ConvertContinuousToControl(1.0), kBottom);
  EXPECT_EQ(reversed.ConvertContinuousToControl(-3.0), kTop);
}

// The width of such a range is zero and cannot serve as a divisor, so the result is fixed at the
// bottom for all three kinds.
TEST(DigiControl, RangesOfOneValueSitAtTheBottom)
{
  EXPECT_EQ(MakeLinear(0.5, 0.5).ConvertContinuousToControl(0.5), kBottom);
  EXPECT_EQ(CPluginControl_Discrete(1, "One", 3, 3, 3, true).ConvertDiscreteToControl(3), kBottom);
  EXPECT_EQ(CPluginControl_List(1, "One", {"only"}, 0, true).GetValue(), kBottom);
}

// Numbers beyond any range: NaN sits at the bottom, the infinities and numbers too large
// for a 32-bit integer at the end they lie beyond.
TEST(DigiControl, EveryNumberGivesADefinedControlValue)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // 3e9 is above 2147483647, and converting it to a 32-bit integer before clamping would be
  // undefined in C++. NaN compares false with every bound, so ordinary clamping does not catch it.
  const std::pair<double, int32_t> cases[] = {{nan, kBottom}, {-nan, kBottom},   {inf, kTop}, {-inf, kBottom},
                                              {1e300, kTop},  {-1e300, kBottom}, {3e9, kTop}, {-3e9, kBottom}};
  const CPluginControl_Linear linear = MakeLinear(-1.0, 1.0);
  const CPluginControl_Discrete discrete(FourCC("disc"), "Discrete", -61, 0, -6, true);
  const CPluginControl_List list(FourCC("list"), "List", {"Continuous", "Clipping"}, 0, true);
  for (const auto& [number, expected] : cases)
  {
    EXPECT_EQ(linear.ConvertContinuousToControl(number), expected) << number;
    EXPECT_EQ(discrete.ControlFromNumber(number), expected) << number;
    EXPECT_EQ(list.ControlFromNumber(number), expected) << number;
  }
}

TEST(DigiControl, ListAndOnOffTexts)
{
  CPluginControl_List list(FourCC("list"), "List", {"Continuous", "Clipping"}, 1, false);
  EXPECT_EQ(list.GetKind(), DIGI_CONTROL_LIST);
  EXPECT_EQ(list.GetNumListTexts(), 2);
  EXPECT_STREQ(list.GetListText(1), "Clipping");
  // One past the end and below zero both give null instead of reading outside the texts.
  EXPECT_EQ(list.GetListText(2), nullptr);
  EXPECT_EQ(list.GetListText(-1), nullptr);
  // A default of index 1 out of two texts is the last one, hence the top; the OnOff default of
  // false below is index 0, hence the bottom.
  EXPECT_EQ(list.GetDefaultValue(), kTop);
  EXPECT_EQ(list.ConvertDiscreteToControl(0), kBottom);
  EXPECT_FALSE(list.IsAutomatable());

  CPluginControl_OnOff onOff(FourCC("bypa"), "Bypass", false, true);
  EXPECT_EQ(onOff.GetKind(), DIGI_CONTROL_ON_OFF);
  EXPECT_STREQ(onOff.GetListText(0), "Off");
  EXPECT_STREQ(onOff.GetListText(1), "On");
  EXPECT_EQ(onOff.GetDefaultValue(), kBottom);
  EXPECT_EQ(onOff.ConvertDiscreteToControl(1), kTop);
}

// Touches are a count, not a flag: two touches and one release leave one.
TEST(DigiControl, TouchesAreCounted)
{
  CPluginControl_OnOff control(1, "Bypass", false, true);
  control.Touch();
  control.Touch();
  control.Release();
  EXPECT_EQ(control.GetTouchCount(), 1);
}

TEST(DigiStemFormat, ByChannelCount)
{
  // Indexed by channel count. The formats have gaps: 4 belongs to no count, so five channels give
  // 5, seven give 8 and eight give 12.
  const int32_t expected[] = {-1, 0, 1, 2, 3, 5, 6, 8, 12};
  for (int channels = 0; channels <= 8; ++channels)
  {
    EXPECT_EQ(StemFormatOfChannels(channels), expected[channels]) << channels;
    // Zero channels map to -1, whose way back is checked on its own below.
    if (channels > 0)
    {
      EXPECT_EQ(ChannelsOfStemFormat(expected[channels]), channels);
    }
  }
  EXPECT_EQ(StemFormatOfChannels(9), -1);
  EXPECT_EQ(StemFormatOfChannels(-1), -1);
  EXPECT_EQ(ChannelsOfStemFormat(-1), 0);
  EXPECT_EQ(ChannelsOfStemFormat(4), 0);
}
