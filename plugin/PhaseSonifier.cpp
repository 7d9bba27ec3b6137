/*
 * Measures how well the two input channels agree in phase and mixes a tone made from that reading
 * into them. Both block routines work in chunks of up to 64 frames: MeasureChunk fills a level and
 * a glided reading for each frame, then ContinuousTone or ClippingTone turns the pair into one
 * tone sample, the same for both outputs. Meter, presence, glide and voice state carry over
 * between chunks and blocks. SetUp has to run first, because the coefficients and the hold's step
 * depend on its sample rate.
 */
#include "PhaseSonifier.h"

#include "BatchLanes.h"
#include "DoublePair.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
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

}  // namespace

PhaseSonifier::PhaseSonifier(double sampleRate) : dry(GainFromDb(kDefaultGainDb)), wet(GainFromDb(kDefaultGainDb))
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
  // At 44100 Hz a window of 0.0625 s is 2756.25 frames and is cut to 2756.
  phaseMeter.SetUp(sampleRate, static_cast<int32_t>(windowSeconds * sampleRate));
  presence.ms = 0.0;
  presence.coef = TenthDecayCoefficient(kGlideSeconds, sampleRate);
  smoother.value = 1.0;
  smoother.tolerance = 0.001;
  smoother.coef = presence.coef;
  sonification.setSampleRate(sampleRate);
}

// The voices start afresh, but the measuring chain is left alone, so level and reading carry over
// a mode change.
void PhaseSonifier::SetMode(int32_t mode)
{
  sonification.mode = mode;
  sonification.reset();
  for (int i = 0; i < Sonification::kVoices; ++i)
  {
    deficitHold[i] = 0.0;
    sonification.setFrequency(i, mode == Sonification::kClipping ? kAlarmIdleHz : 0.0);
  }
}

// MeasureChunk rounds a short chunk up to whole batches; under this rule the padded count cannot
// pass the end of the 64-element level array.
static_assert(PhaseSonifier::kChunkFrames % kBatchLanes == 0 && PhaseSonifier::kChunkFrames <= PhaseMeter::kRunFrames,
              "a chunk is a whole number of batches and one meter run");

namespace
{
// Each chunk reads this from its start, so one chunk of zeros serves a null input for any block
// length.
const double kSilence[PhaseSonifier::kChunkFrames] = {};
}  // namespace

// Maps a phase figure of 0 to +1, 0.5 to 0 and 1 to -1; 0.25 gives sin(pi/4), about 0.707. The
// figure is kept so that MeasureChunk can skip the sine while it is unchanged.
double PhaseSonifier::RenewTarget(double phaseOut)
{
  glideTarget = std::sin(((1.0 - phaseOut) * 2.0 - 1.0) * kPi * 0.5);
  glideTargetPhase = phaseOut;
  return glideTarget;
}

void PhaseSonifier::MeasureChunk(const double* inL, const double* inR, int nFrames, Measurements& out)
{
  // The chain's state lives in locals for the chunk; the target changes only when a window ends.
  PhaseMeter::Run meter(phaseMeter);
  double ms = presence.ms;
  const double presenceCoef = presence.coef;
  double value = smoother.value;
  const double tolerance = smoother.tolerance;
  const double glideCoef = smoother.coef;
  double target = meter.phaseOut == glideTargetPhase ? glideTarget : RenewTarget(meter.phaseOut);
  for (int i = 0; i < nFrames; ++i)
  {
    const double left = inL[i];
    const double right = inR[i];
    const DoublePair threshold = {kPresenceThreshold, kPresenceThreshold};
    // Both channels must be under the threshold to count as silent.
    const bool silent = LaneBits(Abs(DoublePair{left, right}) < threshold) == 3;
    const double g = silent ? 0.0 : 1.0;
    // The average runs over a gate of 0 or 1, not over the samples, so the level follows the
    // presence of a signal and not its loudness.
    ms = (ms - g * g) * presenceCoef + g * g;
    out.level[i] = ms;  // its square root below, for the whole chunk at once

    if (meter.Step(left, right, i)) target = RenewTarget(meter.phaseOut);

    const double d = value - target;
    // The distance to the target is scaled by glideCoef each frame; within the tolerance the value
    // lands exactly on the target instead of approaching it without end.
    value = std::fabs(d) > tolerance ? target + d * glideCoef : target;
    out.reading[i] = value;
  }
  // Nothing reads the hand-off within the chunk, so its last reading is the one stored.
  if (nFrames > 0) handedOffReading.store(value, std::memory_order_relaxed);
  meter.Finish(phaseMeter, nFrames);
  presence.ms = ms;
  smoother.value = value;
  LevelsFromMeanSquares(kBatchForm, out.level, PadToBatches(nFrames, out.level));
}

namespace
{
BATCH_LOOP_BODY void LevelsOfBatches(double* levels, int frames)
{
  // The inner loop has a fixed length, so a count that is not a whole number of batches would be
  // overrun.
  for (int batch = 0; batch < frames; batch += kBatchLanes)
  {
    for (int i = batch; i < batch + kBatchLanes; ++i) levels[i] = std::sqrt(levels[i]);
  }
}

VECTOR_FORM_AVX512 void LevelsAvx512(double* levels, int frames)
{
  LevelsOfBatches(levels, frames);
}

VECTOR_FORM_AVX2 void LevelsAvx2(double* levels, int frames)
{
  LevelsOfBatches(levels, frames);
}

void LevelsBaseline(double* levels, int frames)
{
  LevelsOfBatches(levels, frames);
}

using LevelsForm = void (*)(double* levels, int frames);
const LevelsForm kLevelsForms[kVectorForms] = {LevelsAvx512, LevelsAvx2, LevelsBaseline};
}  // namespace

void PhaseSonifier::LevelsFromMeanSquares(VectorForm form, double* levels, int frames)
{
  kLevelsForms[form](levels, frames);
}

void PhaseSonifier::ProcessContinuous(const double* inL, const double* inR, double* outL, double* outR, int nFrames)
{
  // The hold falls through its whole range in "Decay" seconds, whatever the block size.
  const double holdStep = invDecay / setupSampleRate;
  Measurements m;
  for (int done = 0; done < nFrames; done += kChunkFrames)
  {
    const int n = std::min(kChunkFrames, nFrames - done);
    const double* l = inL ? inL + done : kSilence;
    const double* r = inR ? inR + done : kSilence;
    MeasureChunk(l, r, n, m);
    for (int i = 0; i < n; ++i)
    {
      double left = l[i];
      double right = r[i];
      // At or below this level the input passes without the dry gain, and the hold, the fade and
      // the oscillator stand still.
      if (m.level[i] > kAudibleLevel)
      {
        const double t = ContinuousTone(m.level[i], MeterValueOf(m.reading[i]), holdStep);
        left = l[i] * dry + t;
        right = r[i] * dry + t;
      }
      if (outL) outL[done + i] = left;
      if (outR) outR[done + i] = right;
    }
  }
}

double PhaseSonifier::ContinuousTone(double level, double meter, double holdStep)
{
  // The deficit is 0 at correlation +1 and 1 at -1. A rise is taken at once, a fall is limited to
  // holdStep per frame, 1/48000 for a 1 s decay at 48000 Hz. A deficit of 0.5 gives 1000 Hz.
  const double h = std::max(deficitHold[0] - holdStep, 1.0 - meter);
  const double f = h * kContinuousTopHz;
  sonification.setFrequency(0, f);
  if (f < kContinuousLowestHz)
  {
    if (sonification.voiceOn[0])
    {
      sonification.voiceOn[0] = false;
      sonification.env[0].setTarget(0.0);
    }
  }
  else if (!sonification.voiceOn[0])
  {
    // Only switching off is faded; a returning voice is at full level at once.
    sonification.env[0].setValue(1.0);
    sonification.voiceOn[0] = true;
  }
  const double s = sonification.sine[0].tick();
  const double e = sonification.env[0].tick();
  deficitHold[0] = h;
  return (level * (s * e)) * wet;
}

void PhaseSonifier::ProcessClipping(const double* inL, const double* inR, double* outL, double* outR, int nFrames)
{
  // The alarm's note as last handed to the oscillator in this block: none yet.
  double alarmNote = std::numeric_limits<double>::quiet_NaN();
  Measurements m;
  for (int done = 0; done < nFrames; done += kChunkFrames)
  {
    const int n = std::min(kChunkFrames, nFrames - done);
    const double* l = inL ? inL + done : kSilence;
    const double* r = inR ? inR + done : kSilence;
    MeasureChunk(l, r, n, m);
    for (int i = 0; i < n; ++i)
    {
      const double t = ClippingTone(m.level[i], m.reading[i], alarmNote);
      if (outL) outL[done + i] = l[i] * dry + t;
      if (outR) outR[done + i] = r[i] * dry + t;
    }
  }
}

double PhaseSonifier::ClippingTone(double level, double reading, double& alarmNote)
{
  stk::ADSR& adsr = sonification.adsr[0];
  double& held = sonification.held[0];
  if (threshold > reading && level > kAudibleLevel)
  {
    // Distance lowers the step: 1.0 under the threshold gives 12 - 6 = 6, note 75, about 622 Hz. A
    // step less than 0.05 below a whole number is raised to it, because the cast below would cut
    // 11.97 to 11.
    const double x = kAlarmTopStep + kAlarmStepsPerDistance * std::fabs(reading - threshold);
    const double u = std::ceil(x);
    const double y = u - x < kAlarmStepSnap ? u : x;
    if (y > held) held = y < 0.0 ? 0.0 : std::min(kAlarmTopStep, y);
    const double note = static_cast<double>(static_cast<int32_t>(held) + kAlarmBaseNote);
    // The step changes rarely: the oscillator is retuned only when the note moves.
    if (note != alarmNote)
    {
      sonification.setFrequency(0, kAlarmBaseHz * std::exp2((note - kAlarmBaseNote) / 12.0));
      alarmNote = note;
    }
    // Keying on again during the attack would change nothing.
    if (adsr.getState() != stk::ADSR::ATTACK) adsr.keyOn();
  }
  // STK's envelope enters DECAY once the attack has reached full level. While the alarm condition
  // holds, keyOn above has already returned it to ATTACK, which keeps it full; otherwise the
  // release starts here. An attack once begun therefore runs to its end even if the condition
  // passes.
  if (adsr.getState() == stk::ADSR::DECAY) adsr.keyOff();
  const int state = adsr.getState();
  if (state == stk::ADSR::ATTACK || state == stk::ADSR::RELEASE)
  {
    const double a = adsr.tick();
    const double s = sonification.sine[0].tick();
    return (level * (a * s)) * wet;
  }
  // The held step only rises while the alarm sounds, and is cleared here once the envelope has run
  // out.
  held = 0.0;
  return 0.0;
}
