#pragma once
// The doubles no parameter can hold, as damaged chunks and files carry them: each with
// the text scanf reads it from ("%lf").
#include <limits>

struct NonFiniteValue
{
  const char* text;
  double value;
};

inline const NonFiniteValue kNonFiniteValues[] = {
    {"nan", std::numeric_limits<double>::quiet_NaN()},
    {"-nan", -std::numeric_limits<double>::quiet_NaN()},
    {"inf", std::numeric_limits<double>::infinity()},
    {"-inf", -std::numeric_limits<double>::infinity()},
};
