#pragma once
// Correlation estimator: counts how often the two channels share a sign over a window of
// samples and turns the count into a phase figure, 0 (in phase) to 1 (in antiphase).
#include "DoublePair.h"

#include <cmath>
#include <cstdint>

class PhaseMeter
{
public:
  static constexpr double kZeroThreshold = 6.309573444804002e-08;  // -144 dB

  // The meter's changing state copied out for a run of samples, so that a block loop keeps
  // it in registers; Store puts it back. Audio thread (or whoever owns the meter).
  class Run
  {
  public:
    explicit Run(const PhaseMeter& meter);
    // Takes one sample pair; true when the window ended and the figures were renewed.
    bool Step(double left, double right);
    void Store(PhaseMeter& meter) const;

    double phaseOut;

  private:
    double balanceSum, signSum, balanceOut;
    DoublePair ms;  // msL, msR
    int32_t count;
    const DoublePair coef;  // coefL, coefR
    const double zeroThreshold;
    const int32_t window;
  };

  // Under the instance mutex (construction, reset): starts over for a sample rate with an
  // empty window, figures 0 and a mean-square time of 0.1 s.
  void SetUp(double sampleRate, int32_t windowLength);

  // Audio thread: takes one sample pair; at every window end the figures are renewed.
  void Process(double left, double right);

  double balanceSum = 0.0;
  double signSum = 0.0;
  int32_t count = 0;
  int32_t window = 0;  // a figure is produced every window + 1 samples
  double phaseOut = 0.0;
  double balanceOut = 0.0;  // -1..+1, positive when the right channel is louder
  double msL = 0.0;
  double coefL = 0.0;
  double msR = 0.0;
  double coefR = 0.0;
  double zeroThreshold = kZeroThreshold;

private:
  static constexpr double kBalanceFloor = 1e-07;

  static double FiniteOrSilent(double sample) { return std::isfinite(sample) ? sample : 0.0; }
  // Both channels' mean squares one sample on: (ms - x * x) * coef + x * x.
  static DoublePair MeanSquareStep(DoublePair meanSquare, DoublePair sample, DoublePair coef)
  {
    return (meanSquare - sample * sample) * coef + sample * sample;
  }
  static double Balance(double rmsL, double rmsR);
  static double SignAgreement(double left, double right, double zeroThreshold);
};

// 10^(-1 / (seconds * sampleRate)): after `seconds` an old value keeps a tenth of its weight.
double TenthDecayCoefficient(double seconds, double sampleRate);

inline PhaseMeter::Run::Run(const PhaseMeter& meter)
  : phaseOut(meter.phaseOut), balanceSum(meter.balanceSum), signSum(meter.signSum), balanceOut(meter.balanceOut),
    ms{meter.msL, meter.msR}, count(meter.count), coef{meter.coefL, meter.coefR}, zeroThreshold(meter.zeroThreshold),
    window(meter.window)
{
}

inline bool PhaseMeter::Run::Step(double left, double right)
{
  // A sample that is not a number (or infinite) would leave the mean squares NaN for good.
  left = FiniteOrSilent(left);
  right = FiniteOrSilent(right);

  ms = MeanSquareStep(ms, DoublePair{left, right}, coef);
  const DoublePair rms = SquareRoots(ms);
  balanceSum += Balance(rms[0], rms[1]);
  signSum += SignAgreement(left, right, zeroThreshold);

  if (count++ < window) return false;
  const double n = count;
  phaseOut = (1.0 - signSum / n) * 0.5;
  balanceOut = balanceSum / n;
  balanceSum = signSum = 0.0;
  count = 0;
  return true;
}

inline void PhaseMeter::Run::Store(PhaseMeter& meter) const
{
  meter.phaseOut = phaseOut;
  meter.balanceSum = balanceSum;
  meter.signSum = signSum;
  meter.msL = ms[0];
  meter.msR = ms[1];
  meter.balanceOut = balanceOut;
  meter.count = count;
}

inline double PhaseMeter::Balance(double rmsL, double rmsR)
{
  if (rmsL < kBalanceFloor && rmsR < kBalanceFloor) return 0.0;
  if (rmsR >= rmsL) return 1.0 - rmsL / rmsR;
  return rmsR / rmsL - 1.0;
}

// +1 when both samples have the same sign, -1 when not, 0 when either is below the zero
// threshold. Branch-free: on uncorrelated signals a branch would be mispredicted every
// other sample.
inline double PhaseMeter::SignAgreement(double left, double right, double zeroThreshold)
{
  const int counted = !(std::fabs(left) < zeroThreshold || std::fabs(right) < zeroThreshold);
  const int differ = (left > 0.0) != (right > 0.0);
  return static_cast<double>(counted * (1 - 2 * differ));
}
