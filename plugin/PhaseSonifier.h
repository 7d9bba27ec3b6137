#pragma once
// The plug-in's signal processing, free of any host or framework: the measuring chain
// (signal presence, phase meter, correlation reading and its glide) and the two
// sonification modes that mix a tone into the passed-through input.
#include "DoublePair.h"
#include "PhaseMeter.h"
#include "Sonification.h"
#include "VectorForms.h"

#include <atomic>
#include <cstdint>
#include <limits>

class PhaseSonifier
{
public:
  struct Presence
  {
    double ms = 0.0;
    double coef = 0.0;
  };
  struct Smoother
  {
    double value = 1.0;
    double tolerance = 0.001;
    double coef = 0.0;
  };

  // The parameters' defaults, which the processing carries until the first change.
  static constexpr double kDefaultGainDb = -6.0;
  static constexpr double kDefaultThreshold = 0.5;
  static constexpr double kDefaultDecaySeconds = 1.0;

  // Window lengths of the measuring chain, in seconds, at construction and after a rate change.
  static constexpr double kInitialWindowSeconds = 0.0625;
  static constexpr double kResetWindowSeconds = 0.03125;

  // Host main thread (the plug-in's constructor): parameter defaults, chain set up for the rate.
  explicit PhaseSonifier(double sampleRate);

  // Under the instance mutex: measuring chain and voices for a sample rate; the window is
  // trunc(windowSeconds x rate).
  void SetUp(double sampleRate, double windowSeconds);

  // Parameter effects; the caller serialises them with the block routines.
  void SetDryDb(double db) { dry = GainFromDb(db); }
  void SetWetDb(double db) { wet = GainFromDb(db); }
  void SetThreshold(double value) { threshold = value; }
  void SetDecaySeconds(double seconds) { invDecay = 1.0 / seconds; }
  void SetMode(int32_t mode);

  // Frames the block routines measure at a time, before they make the tone for them.
  static constexpr int kChunkFrames = 64;
  // Per frame of a chunk: the signal level and the glided correlation reading (-1..+1).
  struct Measurements
  {
    double level[kChunkFrames];
    double reading[kChunkFrames];
  };

  // Audio thread: one block. A null input reads as silence; a null output is not written.
  void ProcessContinuous(const double* inL, const double* inR, double* outL, double* outR, int nFrames);
  void ProcessClipping(const double* inL, const double* inR, double* outL, double* outR, int nFrames);

  // Audio thread: the measuring chain (signal presence, phase meter, correlation reading and
  // its glide) over nFrames <= kChunkFrames frames; the chunk's last reading is handed off.
  void MeasureChunk(const double* inL, const double* inR, int nFrames, Measurements& out);

  // Any thread: the latest meter value, 0..1 (correlation -1..+1).
  double MeterValue() const { return MeterValueOf(handedOffReading.load(std::memory_order_relaxed)); }

  // Signal levels from their mean squares, in place, a whole number of batches, in one vector
  // form: the chain uses kBatchForm; every form gives the same results. Any thread.
  static void LevelsFromMeanSquares(VectorForm form, double* levels, int frames);

  // 10^(db / 20); exactly 0 below -60.5 dB, the "-inf" end of the gain range.
  static double GainFromDb(double db);

  PhaseMeter phaseMeter;
  Presence presence;
  Smoother smoother;
  double dry;
  double wet;
  double invDecay = 1.0 / kDefaultDecaySeconds;
  double threshold = kDefaultThreshold;
  double setupSampleRate = 0.0;
  double deficitHold[Sonification::kVoices] = {0.0, 0.0};
  Sonification sonification;

private:
  // The reading the glide heads for, sin(pi/2 x correlation), from the phase figure.
  double RenewTarget(double phaseOut);
  // Clamp01((reading + 1) * 0.5).
  static double MeterValueOf(double reading) { return ClampToUnit((reading + 1.0) * 0.5); }
  double ContinuousTone(double level, double meter, double holdStep);
  double ClippingTone(double level, double reading, double& alarmNote);

  double glideTarget = 0.0;
  double glideTargetPhase = std::numeric_limits<double>::quiet_NaN();  // the figure glideTarget is of
  // The reading as of the last frame measured; the meter value is made of it when asked for.
  std::atomic<double> handedOffReading{1.0};
};
