#include "SampleConversion.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace
{
constexpr int kMaxFrames = 47;  // every remainder after one and after two of the widest vector steps
constexpr int kGuard = 3;       // samples behind the block that must stay untouched

template <class T>
unsigned long long Bits(T value)
{
  unsigned long long bits = 0;
  std::memcpy(&bits, &value, sizeof value);
  return bits;
}

// Doubles that round in every way a float can: ties between two floats, the ends of the
// float range, values that become subnormal floats or zero, and the non-finite ones.
std::vector<double> DoublesToRound()
{
  const double tie = 1.0 + std::ldexp(1.0, -24);  // halfway between 1 and the next float
  const double aboveTie = 1.0 + std::ldexp(1.0, -24) + std::ldexp(1.0, -40);
  const double flushed = std::ldexp(1.0, -140);  // a subnormal float, zero when flushed
  std::vector<double> values = {0.0,
                                -0.0,
                                tie,
                                -tie,
                                aboveTie,
                                1.0 + 3 * std::ldexp(1.0, -24),
                                0.1,
                                -0.7,
                                flushed,
                                -flushed,
                                std::ldexp(1.0, -160),
                                std::numeric_limits<float>::max() * 1.0000001,
                                -1e300,
                                std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
  while (static_cast<int>(values.size()) < kMaxFrames + 1) values.push_back(values.size() * 0.37 - 3.0);
  return values;
}

std::vector<float> FloatsToWiden()
{
  std::vector<float> values = {0.0f,
                               -0.0f,
                               1.0f,
                               std::numeric_limits<float>::denorm_min(),
                               -std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN()};
  while (static_cast<int>(values.size()) < kMaxFrames + 1) values.push_back(values.size() * -0.29f + 1.0f);
  return values;
}

// Every runnable form against static_cast, for every length up to kMaxFrames and from an
// unaligned start, under the thread's current rounding and flush modes.
void ExpectEveryFormConvertsAsStaticCast()
{
  const std::vector<double> doubles = DoublesToRound();
  const std::vector<float> floats = FloatsToWiden();
  int count = 0;
  const SampleConverter* converters = RunnableSampleConverters(&count);
  ASSERT_GE(count, 1);
  for (int c = 0; c < count; ++c)
  {
    SCOPED_TRACE(converters[c].name);
    for (int n = 0; n <= kMaxFrames; ++n)
    {
      SCOPED_TRACE(n);
      std::vector<float> narrowed(n + 1 + kGuard, 7.0f);
      std::vector<double> widened(n + 1 + kGuard, 7.0);
      converters[c].toFloat(doubles.data() + 1, narrowed.data() + 1, n);
      converters[c].toDouble(floats.data() + 1, widened.data() + 1, n);
      for (int s = 0; s < n; ++s)
      {
        EXPECT_EQ(Bits(narrowed[s + 1]), Bits(static_cast<float>(doubles[s + 1]))) << s;
        EXPECT_EQ(Bits(widened[s + 1]), Bits(static_cast<double>(floats[s + 1]))) << s;
      }
      for (int s = n + 1; s < n + 1 + kGuard; ++s)
      {
        EXPECT_EQ(narrowed[s], 7.0f);
        EXPECT_EQ(widened[s], 7.0);
      }
      EXPECT_EQ(narrowed[0], 7.0f);
      EXPECT_EQ(widened[0], 7.0);
    }
  }
}
}  // namespace

TEST(SampleConversion, EveryFormConvertsAsStaticCast)
{
  ExpectEveryFormConvertsAsStaticCast();
}

TEST(SampleConversion, EveryFormFollowsTheRoundingMode)
{
  const int saved = std::fegetround();
  for (int mode : {FE_TOWARDZERO, FE_UPWARD, FE_DOWNWARD})
  {
    ASSERT_EQ(std::fesetround(mode), 0);
    ExpectEveryFormConvertsAsStaticCast();
  }
  std::fesetround(saved);
}

#if defined(__x86_64__)
TEST(SampleConversion, EveryFormFollowsTheFlushMode)
{
  constexpr unsigned kFlushToZero = 0x8000;
  constexpr unsigned kDenormalsAreZero = 0x0040;
  const unsigned saved = _mm_getcsr();
  _mm_setcsr(saved | kFlushToZero | kDenormalsAreZero);
  ExpectEveryFormConvertsAsStaticCast();
  _mm_setcsr(saved);
}
#endif
