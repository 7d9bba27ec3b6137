/*
 * Checks that each vector form this processor can run gives bit for bit the results of the
 * baseline form, for balances and for levels. One set of mean squares, edge cases first and uneven
 * signal after, feeds both comparisons. The baseline is first held against known values, because
 * forms that merely agree could all be wrong together.
 */
#include "BatchLanes.h"
#include "PhaseMeter.h"
#include "PhaseSonifier.h"
#include "VectorForms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
constexpr int kFrames = PhaseMeter::kRunFrames;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Mean squares as a run can hold them, left and right: both silent, either one silent,
// both below or around the balance floor's square, equal, subnormal, huge, infinite and not
// a number; the rest of the run is uneven signal, so that every lane of a batch sees a kind.
struct MeanSquares
{
  std::vector<double> left, right;
};

// The balance test reads entries 0, 3, 4, 5 and 13 by position, so new pairs belong at the end of
// the table.
MeanSquares Cases()
{
  // The square of a floor of 1e-7; the nextafter pairs below sit one representable step to either
  // side of it.
  const double floorSquare = 1e-14;
  MeanSquares ms;
  const double pairs[][2] = {{0.0, 0.0},
                             {0.0, 0.25},
                             {0.25, 0.0},
                             {0.25, 1.0},
                             {1.0, 0.25},
                             {0.5, 0.5},
                             {floorSquare, floorSquare},
                             {std::nextafter(floorSquare, 0.0), std::nextafter(floorSquare, 0.0)},
                             {std::nextafter(floorSquare, 1.0), 0.0},
                             {std::numeric_limits<double>::denorm_min(), 1e-300},
                             {1e300, 1e-300},
                             {kInf, 1.0},
                             {kInf, kInf},
                             {kNaN, 0.5},
                             {0.5, kNaN},
                             {-kNaN, kNaN}};
  for (const auto& pair : pairs)
  {
    ms.left.push_back(pair[0]);
    ms.right.push_back(pair[1]);
  }
  while (static_cast<int>(ms.left.size()) < kFrames)
  {
    // The factors differ so that left and right do not move together: entry 16 gets 2.192 mod 0.3
    // = 0.092 and 4.656 mod 0.2 = 0.056.
    const double i = static_cast<double>(ms.left.size());
    ms.left.push_back(std::fmod(i * 0.137, 0.3));
    ms.right.push_back(std::fmod(i * 0.291, 0.2));
  }
  return ms;
}

// Comparing bytes is stricter than ==: 0.0 and -0.0 differ, and a NaN matches only one with the
// same sign and payload.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

std::vector<double> BalancesIn(VectorForm form, const MeanSquares& ms)
{
  std::vector<double> balances(kFrames);
  PhaseMeter::Balances(form, ms.left.data(), ms.right.data(), balances.data(), kFrames);
  return balances;
}

// The levels overwrite their input, so the vector is taken by value and the caller's mean squares
// stay as they were.
std::vector<double> LevelsIn(VectorForm form, std::vector<double> levels)
{
  PhaseSonifier::LevelsFromMeanSquares(form, levels.data(), static_cast<int>(levels.size()));
  return levels;
}

TEST(BatchForms, TheChainRunsTheWidestFormThisProcessorHas)
{
  EXPECT_EQ(kBatchForm, WidestVectorForm());
}

TEST(BatchForms, BalancesAreTheSameInEveryForm)
{
  const MeanSquares ms = Cases();
  const std::vector<double> baseline = BalancesIn(kBaselineForm, ms);
  EXPECT_EQ(baseline[0], 0.0);   // both silent
  EXPECT_EQ(baseline[3], 0.5);   // right louder: 1 - 0.5 / 1
  EXPECT_EQ(baseline[4], -0.5);  // left louder
  EXPECT_EQ(baseline[5], 0.0);
  // Entry 13 has a NaN on the left, which must come through and not be taken for silence.
  EXPECT_TRUE(std::isnan(baseline[13]));
  // Forms are numbered from the widest down, with a higher number for a narrower one. Starting at
  // the widest this processor has skips those it cannot run, and where that is the baseline itself
  // the loop is empty.
  for (int form = WidestVectorForm(); form < kBaselineForm; ++form)
    EXPECT_TRUE(SameBits(BalancesIn(static_cast<VectorForm>(form), ms), baseline)) << "form " << form;
}

TEST(BatchForms, LevelsAreTheSameInEveryForm)
{
  const MeanSquares ms = Cases();
  const std::vector<double> baseline = LevelsIn(kBaselineForm, ms.left);
  for (int i = 0; i < kFrames; ++i)
  {
    // The level is the square root of the mean square, so 0.25 gives 0.5. The comparison is exact,
    // with no tolerance.
    const double expected = std::sqrt(ms.left[i]);
    // A NaN never equals itself, so EXPECT_EQ would fail even on a right result.
    if (std::isnan(expected))
      EXPECT_TRUE(std::isnan(baseline[i])) << i;
    else
      EXPECT_EQ(baseline[i], expected) << i;
  }
  for (int form = WidestVectorForm(); form < kBaselineForm; ++form)
    EXPECT_TRUE(SameBits(LevelsIn(static_cast<VectorForm>(form), ms.left), baseline)) << "form " << form;
}
}  // namespace
