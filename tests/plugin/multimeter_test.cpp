/*
 * Calls Init with chosen times, rates and modes and compares the fields it leaves in the meter
 * with figures worked out by hand; no audio is processed. The arguments that matter here are, in
 * order, window time, attack time, hold time, release time, offset in dB, sample rate and mode.
 * Times become sample counts or per-sample coefficients by way of the rate, and the mode decides
 * which of them apply.
 */
#include "MultiMeter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

TEST(MultiMeter, PlugInSetUpGivesOneSampleWindowAndTenthCoefficients)
{
  MultiMeter meter;
  // A window time of 0.0 still gives a window of one sample. The second window does not follow
  // that argument: 13230 is 0.3 s at 44100 Hz.
  meter.Init(0.0, 0.3, 0.0, 0.3, 0.0, 44100.0, 0, 0.0);
  EXPECT_EQ(meter.mode, 0);
  EXPECT_EQ(meter.windowA.length, 1);
  EXPECT_EQ(meter.windowA.overlap, 1.0);
  EXPECT_EQ(meter.windowAFlag, 0);
  EXPECT_EQ(meter.windowB.length, 13230);
  EXPECT_EQ(meter.windowB.overlap, 0.75);
  // A coefficient is checked by raising it to the number of samples in its time: after 0.3 s,
  // 13230 samples, a tenth remains.
  EXPECT_NEAR(std::pow(meter.attackCoef, 0.3 * 44100.0), 0.1, 1e-12);
  EXPECT_EQ(meter.attackCoef, meter.releaseCoef);
  EXPECT_EQ(meter.holdSamples, 0);
  EXPECT_EQ(meter.offsetGain, 1.0);
  EXPECT_EQ(meter.offsetDb, 0.0);
  // The offset is stored negated, so 0.0 becomes -0.0. EXPECT_EQ treats the two zeros as equal;
  // the sign bit tells them apart.
  EXPECT_TRUE(std::signbit(meter.offsetDb));
  EXPECT_EQ(meter.windowA.levelsDb[0], -144.0);
  EXPECT_EQ(meter.windowA.buffer[0], 0.0);
}

TEST(MultiMeter, KWeightingAt48kMatchesTheStandardsTable)
{
  MultiMeter meter;
  meter.Init(0.4, 0.3, 0.0, 0.3, 0.0, 48000.0, 0, 0.0);
  for (int channel = 0; channel < 2; ++channel)
  {
    // The stages lie in pairs per channel: 0 and 1 for the first channel, 2 and 3 for the second,
    // shelf before high-pass.
    const KFilterStage& shelf = meter.kFilter[channel * 2];
    EXPECT_NEAR(shelf.b0, 1.53512485958697, 1e-8);
    EXPECT_NEAR(shelf.b1, -2.69169618940638, 1e-8);
    EXPECT_NEAR(shelf.b2, 1.19839281085285, 1e-8);
    EXPECT_NEAR(shelf.a1, -1.69065929318241, 1e-8);
    EXPECT_NEAR(shelf.a2, 0.73248077421585, 1e-8);
    EXPECT_EQ(shelf.a0Normalised, 1.0);
    const KFilterStage& highPass = meter.kFilter[channel * 2 + 1];
    EXPECT_NEAR(highPass.b0, 1.0, 1e-8);
    EXPECT_NEAR(highPass.b1, -2.0, 1e-8);
    EXPECT_NEAR(highPass.b2, 1.0, 1e-8);
    EXPECT_NEAR(highPass.a1, -1.99004745483398, 1e-8);
    EXPECT_NEAR(highPass.a2, 0.99007225036621, 1e-8);
  }
}

TEST(MultiMeter, LargeOffsetMutesAndHoldIsCounted)
{
  MultiMeter meter;
  meter.Init(0.4, 0.1, 0.5, 0.2, 144.0, 48000.0, 6, 0.0);
  // The gain must be exactly zero; the plain formula 10^(-144/20) would leave about 6.3e-8.
  EXPECT_EQ(meter.offsetGain, 0.0);
  EXPECT_EQ(meter.offsetDb, -144.0);
  EXPECT_EQ(meter.holdSamples, 24000);
  EXPECT_EQ(meter.windowA.length, 19200);  // mode 6 keeps the default 0.4 s window
}

// Expected result of one mode. ballisticsBase is read only when ballistics is true, so the other
// rows carry 0.0 there.
struct ModeCase
{
  int mode;
  int32_t windowALength;
  double windowAOverlap;
  int32_t windowAFlag;
  int32_t windowBLength;
  bool ballistics;
  double ballisticsBase;
};

// Named by value, so that test listings are the same from run to run.
void PrintTo(const ModeCase& c, std::ostream* os)
{
  *os << "mode " << c.mode;
}

class MultiMeterModes : public ::testing::TestWithParam<ModeCase>
{};

TEST_P(MultiMeterModes, SetUpFollowsTheModeTable)
{
  const ModeCase& c = GetParam();
  MultiMeter meter;
  // At 1000 Hz a sample is a millisecond. Attack (500 samples) and release (250) differ so that a
  // swap would show, and the 1.0 s window tells modes that follow the argument (1000) from those
  // that fix it at 400.
  meter.Init(1.0, 0.5, 0.0, 0.25, 6.0, 1000.0, c.mode, 123.0);
  EXPECT_EQ(meter.windowA.length, c.windowALength);
  EXPECT_DOUBLE_EQ(meter.windowA.overlap, c.windowAOverlap);
  EXPECT_EQ(meter.windowAFlag, c.windowAFlag);
  EXPECT_EQ(meter.windowB.length, c.windowBLength);
  if (c.ballistics)
  {
    EXPECT_NEAR(std::pow(meter.attackCoef, 500.0), 1.0 / c.ballisticsBase, 1e-12);
    EXPECT_NEAR(std::pow(meter.releaseCoef, 250.0), 1.0 / c.ballisticsBase, 1e-12);
  }
  else
  {
    EXPECT_EQ(meter.attackCoef, 0.0);
    EXPECT_EQ(meter.releaseCoef, 0.0);
  }
  EXPECT_NEAR(meter.offsetGain, std::pow(10.0, -6.0 / 20.0), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, MultiMeterModes,
    ::testing::Values(ModeCase{0, 1000, 1.0, 0, 300, true, 10.0}, ModeCase{1, 1000, 1.0, 1, 300, true, 10.0},
                      ModeCase{2, 1000, 0.9, 0, 300, false, 0.0}, ModeCase{3, 1000, 0.9, 0, 300, false, 0.0},
                      ModeCase{4, 400, 0.75, 0, 300, false, 0.0}, ModeCase{5, 400, 0.75, 0, 1000, true, 345.0},
                      ModeCase{6, 400, 0.75, 0, 300, true, 10.0}, ModeCase{7, 400, 0.75, 0, 300, true, 345.0},
                      ModeCase{8, 400, 0.75, 0, 300, false, 0.0}),
    [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

TEST(MultiMeter, SmoothingCoefficientsForModesFourAndSeven)
{
  MultiMeter four;
  four.Init(0.5, 0.3, 0.0, 0.3, 0.0, 1000.0, 4, 0.0);
  // Half of a one-pole coefficient: exp(-2 pi / 500) is about 0.9875, giving about 0.0062. Mode 7
  // below gets the same first argument but uses 0.23 in its place.
  EXPECT_DOUBLE_EQ(four.smoothA.coef, (1.0 - std::exp(-2.0 * M_PI / 0.5 / 1000.0)) * 0.5);
  EXPECT_EQ(four.smoothB.coef, 0.0);
  MultiMeter seven;
  seven.Init(0.5, 0.3, 0.0, 0.3, 0.0, 1000.0, 7, 0.0);
  EXPECT_DOUBLE_EQ(seven.smoothA.coef, (1.0 - std::exp(-2.0 * M_PI / 0.23 / 1000.0)) * 0.5);
  EXPECT_DOUBLE_EQ(seven.smoothB.coef, (1.0 - std::exp(-2.0 * M_PI * 100.0 / 1000.0)) * 0.5);
  EXPECT_EQ(seven.smoothB.unity, 1.0);
}

TEST(MultiMeter, SecondInitReplacesTheWindows)
{
  MultiMeter meter;
  meter.Init(0.0, 0.3, 0.0, 0.3, 0.0, 44100.0, 0, 0.0);
  // The second window is longer, 0.5 s x 8000 = 4000 samples against one, so index 3999 exists
  // only if the buffer was sized anew.
  meter.Init(0.5, 0.3, 0.0, 0.3, 0.0, 8000.0, 0, 0.0);
  EXPECT_EQ(meter.windowA.length, 4000);
  EXPECT_EQ(meter.windowA.buffer[3999], 0.0);
}

}  // namespace
