#pragma once
// Multi-mode loudness meter: the K-weighting pre-filter of ITU-R BS.1770 on two channels,
// two sliding analysis windows, two smoothing stages and attack/hold/release ballistics.
// The plug-in only sets its meters up; nothing feeds or reads them.
#include <cstdint>
#include <memory>

struct KFilterStage
{
  double state[6] = {};
  double sampleRate = 0.0;
  double f0 = 0.0;
  double vb = 0.0;
  double vl = 0.0;
  double vh = 0.0;
  double q = 0.0;
  double k = 0.0;
  double k2 = 0.0;
  double a0 = 0.0;
  double a0Normalised = 1.0;
  double a1 = 0.0;
  double a2 = 0.0;
  double b0 = 0.0;
  double b1 = 0.0;
  double b2 = 0.0;
};

struct MeterWindow
{
  std::unique_ptr<double[]> buffer;
  double seconds = 0.0;
  int32_t length = 0;
  double overlap = 0.0;
  double accumulators[5] = {};
  int32_t position = 0;
  double levelsDb[3] = {};
  int32_t counters[3] = {};
};

struct MeterSmoother
{
  double state[5] = {};
  double coef = 0.0;
  double threeQuarterPi = 0.0;
  double unity = 0.0;
  double dbPerNeper = 0.0;
};

struct MeterBallistics
{
  double values[6] = {};
  int32_t holdCounter = 0;
  double peak = 0.0;
};

class MultiMeter
{
public:
  // Host main thread (the plug-in's constructor): sets the meter up for a mode, its times
  // in seconds, an offset in dB and a sample rate.
  // `extra` is part of the meter's interface but has no effect on the set-up.
  void Init(double time, double attack, double hold, double release, double offset, double sampleRate, int mode,
            double extra);

  double attackCoef = 0.0;
  double releaseCoef = 0.0;
  int32_t holdSamples = 0;
  MeterBallistics ballistics;
  KFilterStage kFilter[4];  // channel 1 stages 1 and 2, channel 2 stages 1 and 2
  MeterWindow windowA;
  int32_t windowAFlag = 0;
  MeterSmoother smoothA;
  MeterWindow windowB;
  MeterSmoother smoothB;
  int32_t mode = 0;
  double logScale = 0.0;
  double offsetGain = 0.0;
  double offsetDb = 0.0;

private:
  void SetBallistics(double base, double attack, double release, double sampleRate);
  void SetUpKFilter(double sampleRate);
  void ClearState();
};
