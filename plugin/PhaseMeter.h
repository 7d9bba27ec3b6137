#pragma once
// Correlation estimator: counts how often the two channels share a sign over a window of
// samples and turns the count into a phase figure, 0 (in phase) to 1 (in antiphase).
#include "DoublePair.h"
#include "VectorForms.h"

#include <cmath>
#include <cstdint>
#include <limits>

class PhaseMeter
{
public:
  static constexpr double kZeroThreshold = 6.309573444804002e-08;  // -144 dB

  // Most frames one run takes.
  static constexpr int kRunFrames = 64;

  // The meter's changing state copied out for a run of up to kRunFrames samples, so that a
  // block loop keeps it in registers. Step takes a sample pair in order (mean squares, sign
  // agreement, window end and the phase figure) and keeps the frame's mean squares; Finish
  // then takes the balances of all the frames at once (the square roots and quotients of
  // their mean squares, which no step depends on, side by side in the widest registers the
  // processor has), adds them up in order, makes the balance figure of every window that
  // ended, and puts the state back. Audio thread (or whoever owns the meter).
  class Run
  {
  public:
    explicit Run(const PhaseMeter& meter);
    // Takes the sample pair of frame `frame` (0, 1, ... in order, below kRunFrames); true
    // when the window ended and the phase figure was renewed.
    bool Step(double left, double right, int frame);
    // Frames 0 .. frames - 1 were taken.
    void Finish(PhaseMeter& meter, int frames);

    double phaseOut;

  private:
    int32_t signSum;  // a sum of +1, 0 and -1: counted exactly as an integer
    DoublePair ms;    // msL, msR
    int32_t count;
    const DoublePair coef;  // coefL, coefR
    const double zeroThreshold;
    const int32_t window;
    double balanceSum, balanceOut;
    // Per frame taken: the mean squares after it and, where it ended the window, the
    // window's sample count (0 elsewhere). Room for whole batches of lanes.
    alignas(64) double frameMsL[kRunFrames];
    alignas(64) double frameMsR[kRunFrames];
    double frameEndCount[kRunFrames];
  };

  // Under the instance mutex (construction, reset): starts over for a sample rate with an
  // empty window, figures 0 and a mean-square time of 0.1 s.
  void SetUp(double sampleRate, int32_t windowLength);

  // Audio thread: takes one sample pair; at every window end the figures are renewed.
  void Process(double left, double right);

  // The balances of frames whose mean squares are given, a whole number of batches, in one
  // vector form: a run uses kBatchForm; every form gives the same results. Any thread.
  static void Balances(VectorForm form, const double* msL, const double* msR, double* balances, int frames);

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
  static int32_t SignAgreement(DoublePair samples, double zeroThreshold);
};

// 10^(-1 / (seconds * sampleRate)): after `seconds` an old value keeps a tenth of its weight.
double TenthDecayCoefficient(double seconds, double sampleRate);

inline PhaseMeter::Run::Run(const PhaseMeter& meter)
  : phaseOut(meter.phaseOut), signSum(static_cast<int32_t>(meter.signSum)), ms{meter.msL, meter.msR},
    count(meter.count), coef{meter.coefL, meter.coefR}, zeroThreshold(meter.zeroThreshold), window(meter.window),
    balanceSum(meter.balanceSum), balanceOut(meter.balanceOut)
{}

inline bool PhaseMeter::Run::Step(double left, double right, int frame)
{
  // A sample that is not a number (or infinite) would leave the mean squares NaN for good.
  const DoublePair samples = FiniteOrSilent(DoublePair{left, right});

  ms = MeanSquareStep(ms, samples, coef);
  frameMsL[frame] = ms[0];
  frameMsR[frame] = ms[1];
  frameEndCount[frame] = 0.0;
  signSum += SignAgreement(samples, zeroThreshold);

  if (count++ < window) return false;
  const double n = count;
  phaseOut = (1.0 - static_cast<double>(signSum) / n) * 0.5;
  signSum = 0;
  count = 0;
  frameEndCount[frame] = n;
  return true;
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
