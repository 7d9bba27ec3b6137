#pragma once
// The transport record the host adapter fills on request.
#include <cstdint>

struct ITimeInfo
{
  double tempo = 0.0;
  double samplePos = 0.0;
  double ppqPos = 0.0;
  double lastBar = 0.0;
  double cycleStart = 0.0;
  double cycleEnd = 0.0;
  int32_t numerator = 0;
  int32_t denominator = 0;
  bool transportIsRunning = false;
  bool transportLoopEnabled = false;
};
