#include "PhaseMeter.h"

namespace
{
constexpr double kMeanSquareSeconds = 0.1;
}  // namespace

double TenthDecayCoefficient(double seconds, double sampleRate)
{
  return std::pow(10.0, -1.0 / (seconds * sampleRate));
}

void PhaseMeter::SetUp(double sampleRate, int32_t windowLength)
{
  window = windowLength;
  msL = msR = 0.0;
  coefL = coefR = TenthDecayCoefficient(kMeanSquareSeconds, sampleRate);
  phaseOut = balanceOut = 0.0;
  zeroThreshold = kZeroThreshold;
  balanceSum = signSum = 0.0;
  count = 0;
}

void PhaseMeter::Process(double left, double right)
{
  Run run(*this);
  Run::Taken taken;
  run.Step(left, right, taken);
  run.TakeBalance(taken);
  run.Finish(*this);
}
