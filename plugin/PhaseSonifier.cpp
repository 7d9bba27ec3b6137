#include "PhaseSonifier.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPresenceThreshold = 0.0003162277660168884;  // -70 dB
constexpr double kGlideSeconds = 0.3;
constexpr double kAudibleLevel = 0.01;
constexpr double kPi = 3.141592653589793;
constexpr double kDbToNeper = 0.1151292546497;  // ln(10) / 20
constexpr double kSilentGainDb = -60.5;

constexpr double kContinuousTopHz = 2000.0;
constexpr double kContinuousLowestHz = 20.0;

constexpr double kAlarmBaseHz = 440.0;
constexpr double kAlarmTopStep = 12.0;
constexpr double kAlarmStepsPerDistance = -6.0;
constexpr double kAlarmStepSnap = 0.05;
constexpr int32_t kAlarmBaseNote = 69;
constexpr double kAlarmIdleHz = 440.0;

double Clamp01(double x) { return std::min(1.0, std::max(0.0, x)); }
}  // namespace

PhaseSonifier::PhaseSonifier(double sampleRate)
    : dry(GainFromDb(kDefaultGainDb)), wet(GainFromDb(kDefaultGainDb))
{
  SetUp(sampleRate, kInitialWindowSeconds);
}

double PhaseSonifier::GainFromDb(double db)
{
  return db < kSilentGainDb ? 0.0 : std::exp(db * kDbToNeper);
}

void PhaseSonifier::SetUp(double sampleRate, double windowSeconds)
{
  setupSampleRate = sampleRate;
  phaseMeter.SetUp(sampleRate, static_cast<int32_t>(windowSeconds * sampleRate));
  presence.ms = 0.0;
  presence.coef = TenthDecayCoefficient(kGlideSeconds, sampleRate);
  smoother.value = 1.0;
  smoother.tolerance = 0.001;
  smoother.coef = presence.coef;
  sonification.setSampleRate(sampleRate);
}

void PhaseSonifier::SetMode(int32_t mode)
{
  sonification.mode = mode;
  sonification.reset();
  for (int i = 0; i < Sonification::kVoices; ++i) {
    deficitHold[i] = 0.0;
    sonification.setFrequency(i, mode == Sonification::kClipping ? kAlarmIdleHz : 0.0);
  }
}

double PhaseSonifier::Measure(double left, double right)
{
  const double g = (std::fabs(left) < kPresenceThreshold && std::fabs(right) < kPresenceThreshold) ? 0.0 : 1.0;
  presence.ms = (presence.ms - g * g) * presence.coef + g * g;
  const double level = std::sqrt(presence.ms);

  phaseMeter.Process(left, right);
  const double target = std::sin(((1.0 - phaseMeter.phaseOut) * 2.0 - 1.0) * kPi * 0.5);

  const double d = smoother.value - target;
  smoother.value = std::fabs(d) > smoother.tolerance ? target + d * smoother.coef : target;
  return level;
}

double PhaseSonifier::CurrentMeterValue() const { return Clamp01((smoother.value + 1.0) * 0.5); }

void PhaseSonifier::ProcessContinuous(const double* inL, const double* inR, double* outL, double* outR,
                                      int nFrames)
{
  // The hold falls through its whole range in "Decay" seconds, whatever the block size.
  const double holdStep = invDecay / setupSampleRate;
  for (int i = 0; i < nFrames; ++i) {
    const double l = inL ? inL[i] : 0.0;
    const double r = inR ? inR[i] : 0.0;
    const double level = Measure(l, r);
    double left = l;
    double right = r;
    if (level > kAudibleLevel) {
      const double t = ContinuousTone(level, holdStep);
      left = l * dry + t;
      right = r * dry + t;
    }
    if (outL) outL[i] = left;
    if (outR) outR[i] = right;
    HandOffMeter();
  }
}

double PhaseSonifier::ContinuousTone(double level, double holdStep)
{
  const double m = CurrentMeterValue();
  const double h = std::max(deficitHold[0] - holdStep, 1.0 - m);
  const double f = h * kContinuousTopHz;
  sonification.setFrequency(0, f);
  if (f < kContinuousLowestHz) {
    if (sonification.voiceOn[0]) {
      sonification.voiceOn[0] = false;
      sonification.env[0].setTarget(0.0);
    }
  } else if (!sonification.voiceOn[0]) {
    sonification.env[0].setValue(1.0);
    sonification.voiceOn[0] = true;
  }
  const double s = sonification.sine[0].tick();
  const double e = sonification.env[0].tick();
  deficitHold[0] = h;
  return (level * (s * e)) * wet;
}

void PhaseSonifier::ProcessClipping(const double* inL, const double* inR, double* outL, double* outR,
                                    int nFrames)
{
  for (int i = 0; i < nFrames; ++i) {
    const double l = inL ? inL[i] : 0.0;
    const double r = inR ? inR[i] : 0.0;
    const double t = ClippingTone(Measure(l, r));
    if (outL) outL[i] = l * dry + t;
    if (outR) outR[i] = r * dry + t;
    HandOffMeter();
  }
}

double PhaseSonifier::ClippingTone(double level)
{
  stk::ADSR& adsr = sonification.adsr[0];
  double& held = sonification.held[0];
  if (threshold > smoother.value && level > kAudibleLevel) {
    const double x = kAlarmTopStep + kAlarmStepsPerDistance * std::fabs(smoother.value - threshold);
    const double u = std::ceil(x);
    const double y = u - x < kAlarmStepSnap ? u : x;
    if (y > held) held = y < 0.0 ? 0.0 : std::min(kAlarmTopStep, y);
    const double note = static_cast<double>(static_cast<int32_t>(held) + kAlarmBaseNote);
    sonification.setFrequency(0, kAlarmBaseHz * std::exp2((note - kAlarmBaseNote) / 12.0));
    adsr.keyOn();
  }
  if (adsr.getState() == stk::ADSR::DECAY) adsr.keyOff();
  const int state = adsr.getState();
  if (state == stk::ADSR::ATTACK || state == stk::ADSR::RELEASE) {
    const double a = adsr.tick();
    const double s = sonification.sine[0].tick();
    return (level * (a * s)) * wet;
  }
  held = 0.0;
  return 0.0;
}
