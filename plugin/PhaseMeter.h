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

  // The meter's changing state copied out for a run of samples, so that a block loop keeps
  // it in registers. Step takes a sample pair in order (mean squares, sign agreement, window
  // end and the phase figure); TakeBalances then takes the balances of the steps two at a
  // time (the square roots and quotient of their mean squares, which do not depend on the
  // steps that follow, so that they overlap with them), adds them up in order and makes the
  // balance figure of a window that ended; Finish puts the state back. Audio thread (or
  // whoever owns the meter).
  class Run
  {
  public:
    // What a step leaves for its balance: the mean squares after it, whether it ended the
    // window and, when it did, the window's sample count.
    struct Taken
    {
      DoublePair ms;
      bool ended;
      double endCount;
    };

    explicit Run(const PhaseMeter& meter);
    // Takes one sample pair; true when the window ended and the phase figure was renewed.
    bool Step(double left, double right, Taken& taken);
    // The balances of two consecutive steps, in order, or of a single one.
    void TakeBalances(const Taken& first, const Taken& second);
    void TakeBalance(const Taken& taken);
    void Finish(PhaseMeter& meter);

    double phaseOut;

  private:
    void AddBalance(double balance, const Taken& taken);

    int32_t signSum;  // a sum of +1, 0 and -1: counted exactly as an integer
    DoublePair ms;    // msL, msR
    int32_t count;
    const DoublePair coef;  // coefL, coefR
    const double zeroThreshold;
    const int32_t window;
    double balanceSum, balanceOut;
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
  : phaseOut(meter.phaseOut), signSum(static_cast<int32_t>(meter.signSum)), ms{meter.msL, meter.msR},
    count(meter.count), coef{meter.coefL, meter.coefR}, zeroThreshold(meter.zeroThreshold), window(meter.window),
    balanceSum(meter.balanceSum), balanceOut(meter.balanceOut)
{}

inline bool PhaseMeter::Run::Step(double left, double right, Taken& taken)
{
  // A sample that is not a number (or infinite) would leave the mean squares NaN for good.
  const DoublePair samples = FiniteOrSilent(DoublePair{left, right});

  ms = MeanSquareStep(ms, samples, coef);
  taken.ms = ms;
  taken.ended = false;
  signSum += SignAgreement(samples, zeroThreshold);

  if (count++ < window) return false;
  const double n = count;
  phaseOut = (1.0 - static_cast<double>(signSum) / n) * 0.5;
  signSum = 0;
  count = 0;
  taken.ended = true;
  taken.endCount = n;
  return true;
}

inline void PhaseMeter::Run::AddBalance(double balance, const Taken& taken)
{
  balanceSum += balance;
  if (!taken.ended) return;
  balanceOut = balanceSum / taken.endCount;
  balanceSum = 0.0;
}

inline void PhaseMeter::Run::TakeBalances(const Taken& first, const Taken& second)
{
  const DoublePair rmsFirst = SquareRoots(first.ms);
  const DoublePair rmsSecond = SquareRoots(second.ms);
  const DoublePair balance = Balances(DoublePair{rmsFirst[0], rmsSecond[0]}, DoublePair{rmsFirst[1], rmsSecond[1]});
  AddBalance(balance[0], first);
  AddBalance(balance[1], second);
}

inline void PhaseMeter::Run::TakeBalance(const Taken& taken)
{
  const DoublePair rms = SquareRoots(taken.ms);
  AddBalance(Balances(DoublePair{rms[0], rms[0]}, DoublePair{rms[1], rms[1]})[0], taken);
}

inline void PhaseMeter::Run::Finish(PhaseMeter& meter)
{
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
// rmsR / rmsL - 1 otherwise, 0 when both are below the floor. The quotient is the smaller
// over the larger RMS value; where the right channel is quieter it is below 1, so that
// q - 1 is exactly 1 - q negated. A lane that is not a number takes neither comparison and
// keeps the quotient's NaN as it is.
inline DoublePair PhaseMeter::Balances(DoublePair rmsL, DoublePair rmsR)
{
  const DoublePair one = {1.0, 1.0};
  const DoublePair floor = {kBalanceFloor, kBalanceFloor};
  const DoublePair q = Minimum(rmsR, rmsL) / Maximum(rmsL, rmsR);
  const DoublePair balance = NegatedWhere(Below(rmsR, rmsL), one - q);
  return ZeroWhere(Below(rmsL, floor) & Below(rmsR, floor), balance);
}

// +1 when both samples have the same sign, -1 when not, 0 when either is below the zero
// threshold. Branch-free: on uncorrelated signals a branch would be mispredicted every
// other sample.
inline int32_t PhaseMeter::SignAgreement(DoublePair samples, double zeroThreshold)
{
  // Indexed by the lanes below the threshold (bits 2, 3) and the sign bits (bits 0, 1); a
  // lane at or above the threshold is non-zero, so its sign bit tells its sign.
  static constexpr int8_t kAgreement[16] = {1, -1, -1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const DoublePair threshold = {zeroThreshold, zeroThreshold};
  return kAgreement[LaneBits(Abs(samples) < threshold) * 4 + SignBits(samples)];
}
