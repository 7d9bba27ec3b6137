#pragma once
// Name generators for parameterised suites. Each case is named by what it is, the same from
// run to run, so that a test can be picked and compared by name; GoogleTest would name it by
// its index, and CTest's listing would carry a dump of the parameter's bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>

// The case's row in the suite's table names it: its field `name`.
struct CaseName
{
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const
  {
    return info.param.name;
  }
};

// The case's sample rate in whole hertz names it ("44100"): the parameter itself, or its
// field `rate`.
struct RateName
{
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const
  {
    if constexpr (std::is_arithmetic_v<Case>)
      return WholeHertz(info.param);
    else
      return WholeHertz(info.param.rate);
  }

private:
  static std::string WholeHertz(double rate) { return std::to_string(std::lround(rate)); }
};
