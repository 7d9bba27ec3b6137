#include "CaseNames.h"
#include "PhaseMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

struct WindowCase
{
  double rate;
  int32_t window;
};

// Named by value, so that test listings are the same from run to run.
void PrintTo(const WindowCase& c, std::ostream* os)
{
  *os << c.rate << " Hz";
}

class PhaseMeterWindow : public ::testing::TestWithParam<WindowCase>
{};

TEST_P(PhaseMeterWindow, FirstFigureAfterWindowPlusOneSamples)
{
  PhaseMeter meter;
  meter.SetUp(GetParam().rate, GetParam().window);
  // These calls fill the window without completing it, so phaseOut still holds its starting value;
  // the next call produces the figure and returns count to zero.
  for (int i = 0; i < GetParam().window; ++i) meter.Process(0.5, -0.5);
  EXPECT_EQ(meter.phaseOut, 0.0);
  meter.Process(0.5, -0.5);
  EXPECT_EQ(meter.phaseOut, 1.0);
  EXPECT_EQ(meter.count, 0);
}

// 44.1 kHz at construction (trunc(0.0625 x fs)); the others after a reset (trunc(fs / 32)).
INSTANTIATE_TEST_SUITE_P(Rates, PhaseMeterWindow,
                         ::testing::Values(WindowCase{44100.0, 2756}, WindowCase{48000.0, 1500},
                                           WindowCase{96000.0, 3000}, WindowCase{8000.0, 250}),
                         RateName());

TEST(PhaseMeter, SilenceGivesHalfAndIdenticalGivesZero)
{
  PhaseMeter meter;
  meter.SetUp(44100.0, 10);
  for (int i = 0; i < 11; ++i) meter.Process(0.0, 0.0);
  EXPECT_EQ(meter.phaseOut, 0.5);
  // The levels differ but the signs agree, and the figure is still exactly 0.0: magnitude plays no
  // part in it.
  for (int i = 0; i < 11; ++i) meter.Process(-0.25, -0.75);
  EXPECT_EQ(meter.phaseOut, 0.0);
}

TEST(PhaseMeter, PairsWithOneNearZeroSampleCountButDoNotAgree)
{
  PhaseMeter meter;
  meter.SetUp(44100.0, 9);
  for (int i = 0; i < 5; ++i) meter.Process(0.5, 1e-8);
  for (int i = 0; i < 5; ++i) meter.Process(0.5, 0.5);
  EXPECT_DOUBLE_EQ(meter.phaseOut, 0.25);  // signSum / n = 0.5
}

TEST(PhaseMeter, ZeroThresholdItselfCountsAsNonZero)
{
  PhaseMeter meter;
  // With a window of 0 each call yields its own figure, so single pairs can be tested.
  meter.SetUp(44100.0, 0);
  meter.Process(PhaseMeter::kZeroThreshold, -PhaseMeter::kZeroThreshold);
  EXPECT_EQ(meter.phaseOut, 1.0);
  // nextafter gives the largest double below the threshold, which is treated as zero; the pair
  // then neither agrees nor opposes.
  meter.Process(std::nextafter(PhaseMeter::kZeroThreshold, 0.0), -1.0);
  EXPECT_EQ(meter.phaseOut, 0.5);
}

TEST(PhaseMeter, BalanceFollowsTheLouderChannel)
{
  PhaseMeter meter;
  meter.SetUp(44100.0, 4409);
  for (int i = 0; i < 4410; ++i) meter.Process(0.25, 0.5);
  EXPECT_NEAR(meter.balanceOut, 0.5, 1e-12);  // 1 - rmsL / rmsR at every sample
  // 4410 samples are a tenth of a second, in which the old mean squares fall to a tenth. The left
  // channel is then clearly the louder one and the sign turns.
  for (int i = 0; i < 4410; ++i) meter.Process(0.5, 0.125);
  EXPECT_LT(meter.balanceOut, 0.0);
}

TEST(PhaseMeter, MeanSquareTimeIsATenthAfterOneTenthSecond)
{
  PhaseMeter meter;
  meter.SetUp(48000.0, 100);
  EXPECT_NEAR(std::pow(meter.coefL, 4800.0), 0.1, 1e-12);
  EXPECT_EQ(meter.coefL, meter.coefR);
}

TEST(PhaseMeter, RecoversFromNonFiniteSamples)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  PhaseMeter meter;
  meter.SetUp(44100.0, 99);
  // 50 + 50 calls make up one full window of 99 + 1. A NaN let into a recursive mean square would
  // stay there for good, which the isfinite checks below would show.
  for (int i = 0; i < 50; ++i) meter.Process(nan, inf);
  for (int i = 0; i < 50; ++i) meter.Process(-inf, 0.5);
  EXPECT_EQ(meter.phaseOut, 0.5);  // the non-finite samples counted as zeros
  for (int i = 0; i < 100; ++i) meter.Process(0.5, 0.5);
  EXPECT_TRUE(std::isfinite(meter.msL));
  EXPECT_TRUE(std::isfinite(meter.msR));
  EXPECT_TRUE(std::isfinite(meter.balanceOut));
  EXPECT_EQ(meter.phaseOut, 0.0);
}

}  // namespace
