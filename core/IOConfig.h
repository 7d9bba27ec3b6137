#pragma once
// One channel configuration of the channel I/O string: input and output counts.
#include <cstdint>

struct IOConfig
{
  int32_t nIn = 0;
  int32_t nOut = 0;
};
