/*
 * Sets a loudness meter up for one mode: times and sample rate become per-sample coefficients,
 * window lengths and filter designs, and no sample is processed. Init starts from common windows
 * and one smoother, and the mode's case then overwrites what it needs, so the switch has to follow
 * those defaults. ClearState comes last, because it clears the buffers the chosen case has
 * allocated and puts the windows' levels at the floor.
 */
#include "MultiMeter.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
constexpr double kWindowASeconds = 0.4;
constexpr double kWindowBSeconds = 0.3;
constexpr double kWindowOverlap = 0.75;
constexpr double kFloorDb = -144.0;
constexpr double kSmoothAOmegaTime = 27.31819698773733;  // 2 pi / 0.23 s
constexpr double kSmoothBOmega = 628.3185307179587;      // 2 pi x 100 Hz
constexpr double kTwoPi = 6.283185307179586;
constexpr double kWindowAdvanceMs = -100.0;
constexpr double kPeakBase = 10.0;
constexpr double kSlowBase = 345.0;
// Scales a natural logarithm to 6 per doubling: ln 2 x 8.656 = 6.
constexpr double kLogScale = 8.656170245333781;  // 6 / ln 2
constexpr double kNegDbToNeper = -0.11512925464970228;
constexpr double kNoOffsetLimit = 144.0;

// vl is the gain at DC and vh the gain at half the sample rate: 1 and about 1.585 (+4 dB) for the
// shelf, 0 and 1.005 for the high pass.
struct StageDesign
{
  double omegaHalf;  // pi x f0, so that K = tan(omegaHalf / fs)
  double f0, q, vh, vb, vl;
};
constexpr StageDesign kHighShelf{5284.078578647624, 1681.974450955532, 0.70717523695542,
                                 1.58486470113086,  1.25872093023256,  1.0};
constexpr StageDesign kHighPass{119.80611514558424, 38.13547087611304, 0.50032703732504, 1.00499489871469, 0.0, 0.0};

void MakeWindow(MeterWindow& window, double seconds, double overlap, double sampleRate)
{
  window.seconds = seconds;
  // Truncates, so 0.4 s at 48000 Hz gives 19200 samples; a time shorter than one sample still gets
  // a buffer of 1.
  window.length = std::max(static_cast<int32_t>(seconds * sampleRate), 1);
  window.buffer = std::make_unique<double[]>(window.length);
  window.overlap = overlap;
}

void ClearWindow(MeterWindow& window)
{
  std::fill(window.buffer.get(), window.buffer.get() + window.length, 0.0);
  std::fill(std::begin(window.accumulators), std::end(window.accumulators), 0.0);
  window.position = 0;
  std::fill(std::begin(window.levelsDb), std::end(window.levelsDb), kFloorDb);
  std::fill(std::begin(window.counters), std::end(window.counters), 0);
}

void SetSmoother(MeterSmoother& smoother, double coef)
{
  std::fill(std::begin(smoother.state), std::end(smoother.state), 0.0);
  smoother.coef = coef;
  smoother.threeQuarterPi = 2.356194490192345;
  smoother.unity = 1.0;
  smoother.dbPerNeper = 8.685889638065037;
}

void DesignStage(KFilterStage& stage, const StageDesign& design, double sampleRate)
{
  stage.sampleRate = sampleRate;
  stage.f0 = design.f0;
  stage.q = design.q;
  stage.vh = design.vh;
  stage.vb = design.vb;
  stage.vl = design.vl;
  const double k = std::tan(design.omegaHalf / sampleRate);
  const double k2 = k * k;
  // Dividing by a0 makes the leading denominator coefficient 1; the undivided a0 stays in the
  // stage.
  const double a0 = 1.0 + k / stage.q + k2;
  stage.k = k;
  stage.k2 = k2;
  stage.a0 = a0;
  stage.a0Normalised = 1.0;
  stage.a1 = 2.0 * (k2 - 1.0) / a0;
  stage.a2 = (1.0 - k / stage.q + k2) / a0;
  stage.b0 = (stage.vl * k2 + stage.vb * k / stage.q + stage.vh) / a0;
  stage.b1 = 2.0 * (stage.vl * k2 - stage.vh) / a0;
  stage.b2 = (stage.vl * k2 - stage.vb * k / stage.q + stage.vh) / a0;
}
}  // namespace

void MultiMeter::Init(double time, double attack, double hold, double release, double offset, double sampleRate,
                      int meterMode, double /*extra*/)
{
  mode = meterMode;
  MakeWindow(windowA, kWindowASeconds, kWindowOverlap, sampleRate);
  windowAFlag = 0;
  MakeWindow(windowB, kWindowBSeconds, kWindowOverlap, sampleRate);
  SetSmoother(smoothA, (1.0 - std::exp(-kSmoothAOmegaTime / sampleRate)) * 0.5);
  attackCoef = releaseCoef = 0.0;
  holdSamples = 0;

  switch (mode)
  {
  case 0:
  case 1:
    SetBallistics(kPeakBase, attack, release, sampleRate);
    MakeWindow(windowA, time, 1.0, sampleRate);
    windowAFlag = mode == 1 ? 1 : 0;
    break;
  case 2:
  case 3:
    // Keeps the part not overlapped at 0.1 s whatever the window time: 0.4 s gives an overlap of
    // 0.75, 3 s about 0.967.
    MakeWindow(windowA, time, 1.0 + kWindowAdvanceMs / (1000.0 * time), sampleRate);
    windowAFlag = 0;
    break;
  // Same formula as the default, with 2 pi / time as the angular frequency.
  case 4: SetSmoother(smoothA, (1.0 - std::exp(-kTwoPi / time / sampleRate)) * 0.5); break;
  case 5:
    SetBallistics(kSlowBase, attack, release, sampleRate);
    MakeWindow(windowB, time, 1.0, sampleRate);
    break;
  case 6: SetBallistics(kPeakBase, attack, release, sampleRate); break;
  case 7:
    SetBallistics(kSlowBase, attack, release, sampleRate);
    SetSmoother(smoothB, (1.0 - std::exp(-kSmoothBOmega / sampleRate)) * 0.5);
    break;
  default: break;
  }

  holdSamples = static_cast<int32_t>(hold * sampleRate);
  SetUpKFilter(sampleRate);
  logScale = kLogScale;
  // An offset of 20 dB gives a gain of 0.1 here and -20 in offsetDb; from 144 dB up the gain is
  // exactly 0.
  offsetGain = offset < kNoOffsetLimit ? std::exp(offset * kNegDbToNeper) : 0.0;
  offsetDb = -offset;
  ClearState();
}

void MultiMeter::SetBallistics(double base, double attack, double release, double sampleRate)
{
  // Multiplying by the coefficient once per sample leaves 1 / base after the given time: a tenth
  // for base 10, 1/345 for base 345. A time of 0 makes the exponent minus infinity and the
  // coefficient 0.
  attackCoef = std::pow(base, -1.0 / (attack * sampleRate));
  releaseCoef = std::pow(base, -1.0 / (release * sampleRate));
}

void MultiMeter::SetUpKFilter(double sampleRate)
{
  for (int channel = 0; channel < 2; ++channel)
  {
    DesignStage(kFilter[channel * 2], kHighShelf, sampleRate);
    DesignStage(kFilter[channel * 2 + 1], kHighPass, sampleRate);
  }
}

void MultiMeter::ClearState()
{
  for (KFilterStage& stage : kFilter) std::fill(std::begin(stage.state), std::end(stage.state), 0.0);
  ballistics = MeterBallistics{};
  ClearWindow(windowA);
  ClearWindow(windowB);
  std::fill(std::begin(smoothA.state), std::end(smoothA.state), 0.0);
}
