#include "PhaseMeter.h"

#include <cmath>

namespace {
constexpr double kMeanSquareSeconds = 0.1;
constexpr double kBalanceFloor = 1e-07;

double FiniteOrSilent(double sample) { return std::isfinite(sample) ? sample : 0.0; }

double MeanSquareStep(double meanSquare, double sample, double coef)
{
  return (meanSquare - sample * sample) * coef + sample * sample;
}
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
  // A sample that is not a number (or infinite) would leave the mean squares NaN for good.
  left = FiniteOrSilent(left);
  right = FiniteOrSilent(right);

  msL = MeanSquareStep(msL, left, coefL);
  msR = MeanSquareStep(msR, right, coefR);
  balanceSum += Balance(std::sqrt(msL), std::sqrt(msR));
  signSum += SignAgreement(left, right);

  if (count++ >= window) {
    const double n = count;
    phaseOut = (1.0 - signSum / n) * 0.5;
    balanceOut = balanceSum / n;
    balanceSum = signSum = 0.0;
    count = 0;
  }
}

double PhaseMeter::Balance(double rmsL, double rmsR) const
{
  if (rmsL < kBalanceFloor && rmsR < kBalanceFloor) return 0.0;
  if (rmsR >= rmsL) return 1.0 - rmsL / rmsR;
  return rmsR / rmsL - 1.0;
}

double PhaseMeter::SignAgreement(double left, double right) const
{
  if (std::fabs(left) < zeroThreshold || std::fabs(right) < zeroThreshold) return 0.0;
  return (left > 0.0) == (right > 0.0) ? 1.0 : -1.0;
}
