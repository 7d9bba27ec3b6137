#pragma once
// Correlation estimator: counts how often the two channels share a sign over a window of
// samples and turns the count into a phase figure, 0 (in phase) to 1 (in antiphase).
#include "DoublePair.h"

#include <cmath>
#include <cstdint>
#include <limits>

class PhaseMeter
{
public:
  static constexpr double kZeroThreshold = 6.309573444804002e-08;  // -144 dB

  // The most samples one Run takes.
  static constexpr int kRunLength = 64;

  // The meter's changing state copied out for a run of samples, so that a block loop keeps
  // it in registers, in two passes: Step takes the samples in order (mean squares, sign
  // agreement, window ends and the phase figure), then Finish takes every sample's balance
  // (the square roots and quotient of its mean squares, which do not depend on one another,
  // two samples at a time), their sums and the balance figure of each window that ended,
  // and puts the state back. Audio thread (or whoever owns the meter).
  class Run
  {
  public:
    explicit Run(const PhaseMeter& meter);
    // Takes one sample pair, at most kRunLength per run; true when the window ended and
    // the phase figure was renewed.
    bool Step(double left, double right);
    void Finish(PhaseMeter& meter);

    double phaseOut;

  private:
    void TakeBalance(int step, double balance);

    int32_t signSum;  // a sum of +1, 0 and -1: counted exactly as an integer
    DoublePair ms;    // msL, msR
    int32_t count;
    const DoublePair coef;  // coefL, coefR
    const double zeroThreshold;
    const int32_t window;
    double balanceSum, balanceOut;
    int steps = 0;
    int ends = 0;
    int takenEnds = 0;
    DoublePair meanSquares[kRunLength];  // after each step
    int endStep[kRunLength];
    double endCount[kRunLength];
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

  // Both samples of a pair, a sample that is not finite replaced by 0.
  static DoublePair FiniteOrSilent(DoublePair samples)
  {
    const DoublePair largest = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    const DoublePair silent = {0.0, 0.0};
    return Abs(samples) <= largest ? samples : silent;
  }
  // Both channels' mean squares one sample on: (ms - x * x) * coef + x * x.
  static DoublePair MeanSquareStep(DoublePair meanSquare, DoublePair sample, DoublePair coef)
  {
    return (meanSquare - sample * sample) * coef + sample * sample;
  }
  static DoublePair Balances(DoublePair rmsL, DoublePair rmsR);
  static int32_t SignAgreement(DoublePair samples, double zeroThreshold);
};

// 10^(-1 / (seconds * sampleRate)): after `seconds` an old value keeps a tenth of its weight.
double TenthDecayCoefficient(double seconds, double sampleRate);

inline PhaseMeter::Run::Run(const PhaseMeter& meter)
  : phaseOut(meter.phaseOut), signSum(static_cast<int32_t>(meter.signSum)), ms{meter.msL, meter.msR}, count(meter.count),
    coef{meter.coefL, meter.coefR}, zeroThreshold(meter.zeroThreshold), window(meter.window),
    balanceSum(meter.balanceSum), balanceOut(meter.balanceOut)
{
}

inline bool PhaseMeter::Run::Step(double left, double right)
{
  // A sample that is not a number (or infinite) would leave the mean squares NaN for good.
  const DoublePair samples = FiniteOrSilent(DoublePair{left, right});

  ms = MeanSquareStep(ms, samples, coef);
  meanSquares[steps] = ms;
  signSum += SignAgreement(samples, zeroThreshold);
  const int step = steps++;

  if (count++ < window) return false;
  const double n = count;
  phaseOut = (1.0 - static_cast<double>(signSum) / n) * 0.5;
  signSum = 0;
  count = 0;
  endStep[ends] = step;
  endCount[ends] = n;
  ++ends;
  return true;
}

inline void PhaseMeter::Run::TakeBalance(int step, double balance)
{
  balanceSum += balance;
  if (takenEnds == ends || endStep[takenEnds] != step) return;
  balanceOut = balanceSum / endCount[takenEnds];
  balanceSum = 0.0;
  ++takenEnds;
}

inline void PhaseMeter::Run::Finish(PhaseMeter& meter)
{
  int i = 0;
  for (; i + 1 < steps; i += 2) {
    const DoublePair first = SquareRoots(meanSquares[i]);
    const DoublePair second = SquareRoots(meanSquares[i + 1]);
    const DoublePair balance = Balances(DoublePair{first[0], second[0]}, DoublePair{first[1], second[1]});
    TakeBalance(i, balance[0]);
    TakeBalance(i + 1, balance[1]);
  }
  if (i < steps) {
    const DoublePair last = SquareRoots(meanSquares[i]);
    TakeBalance(i, Balances(DoublePair{last[0], last[0]}, DoublePair{last[1], last[1]})[0]);
  }
  meter.phaseOut = phaseOut;
  meter.balanceSum = balanceSum;
  meter.signSum = static_cast<double>(signSum);
  meter.msL = ms[0];
  meter.msR = ms[1];
  meter.balanceOut = balanceOut;
  meter.count = count;
}

// Two samples' balances, lane by lane and branch-free (the louder channel changes often
// on uncorrelated signals): 1 - rmsL / rmsR when the right channel is at least as loud,
// rmsR / rmsL - 1 otherwise, 0 when both are below the floor.
inline DoublePair PhaseMeter::Balances(DoublePair rmsL, DoublePair rmsR)
{
  const DoublePair one = {1.0, 1.0};
  const DoublePair floor = {kBalanceFloor, kBalanceFloor};
  const DoublePair silent = {0.0, 0.0};
  const auto rightLouder = rmsR >= rmsL;
  const DoublePair q = (rightLouder ? rmsL : rmsR) / (rightLouder ? rmsR : rmsL);
  const DoublePair balance = rightLouder ? one - q : q - one;
  return ((rmsL < floor) & (rmsR < floor)) ? silent : balance;
}

// +1 when both samples have the same sign, -1 when not, 0 when either is below the zero
// threshold. Branch-free: on uncorrelated signals a branch would be mispredicted every
// other sample.
inline int32_t PhaseMeter::SignAgreement(DoublePair samples, double zeroThreshold)
{
  // Indexed by the lanes below the threshold (bits 2, 3) and the positive lanes (bits 0, 1).
  static constexpr int8_t kAgreement[16] = {1, -1, -1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const DoublePair threshold = {zeroThreshold, zeroThreshold};
  const DoublePair zero = {0.0, 0.0};
  return kAgreement[LaneBits(Abs(samples) < threshold) * 4 + LaneBits(samples > zero)];
}
