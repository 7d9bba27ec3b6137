#pragma once
// Correlation estimator: counts how often the two channels share a sign over a window of
// samples and turns the count into a phase figure, 0 (in phase) to 1 (in antiphase).
#include <cstdint>

class PhaseMeter
{
public:
  static constexpr double kZeroThreshold = 6.309573444804002e-08;  // -144 dB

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
  double Balance(double rmsL, double rmsR) const;
  double SignAgreement(double left, double right) const;
};

// 10^(-1 / (seconds * sampleRate)): after `seconds` an old value keeps a tenth of its weight.
double TenthDecayCoefficient(double seconds, double sampleRate);
