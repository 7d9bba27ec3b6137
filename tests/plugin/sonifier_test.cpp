#include "CaseNames.h"
#include "PhaseSonifier.h"
#include "signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{

using signals::Negated;
using signals::Sine;
using signals::ZeroCrossingFrequency;

struct Stereo
{
  std::vector<double> left, right;
};

// Runs a stereo signal through one mode in blocks; a missing channel is passed as null.
Stereo Render(PhaseSonifier& sonifier, const std::vector<double>* left, const std::vector<double>* right, int frames,
              int blockSize = 512)
{
  // Both buffers are allocated at full length and each block is written in place, so the result
  // lines up sample for sample with the input. The caller's vectors must hold at least this many
  // frames.
  Stereo out{std::vector<double>(frames), std::vector<double>(frames)};
  for (int at = 0; at < frames; at += blockSize)
  {
    // The last block may be shorter: 2757 frames in blocks of 512 end with one of 197.
    const int n = std::min(blockSize, frames - at);
    const double* inL = left ? left->data() + at : nullptr;
    const double* inR = right ? right->data() + at : nullptr;
    // The mode stored in the chain picks the routine, so a test must call SetMode before Render,
    // not after it.
    if (sonifier.sonification.mode == Sonification::kContinuous)
      sonifier.ProcessContinuous(inL, inR, out.left.data() + at, out.right.data() + at, n);
    else
      sonifier.ProcessClipping(inL, inR, out.left.data() + at, out.right.data() + at, n);
  }
  return out;
}

// Copies the half-open range from..to, so the sample at index to is left out.
std::vector<double> Slice(const std::vector<double>& x, int from, int to)
{
  return std::vector<double>(x.begin() + from, x.begin() + to);
}

// As the plug-in's reset does: a new rate sets the chain up again with the shorter window.
void MoveToRate(PhaseSonifier& sonifier, double rate)
{
  // At an unchanged rate nothing happens and the constructor's window stays. That is why 44100 Hz
  // keeps 2756 samples (a sixteenth of a second) while 48000 Hz gets 1500 (a thirty-second).
  if (rate != sonifier.setupSampleRate) sonifier.SetUp(rate, PhaseSonifier::kResetWindowSeconds);
}

TEST(PhaseSonifier, ConstructionCarriesTheParameterDefaults)
{
  PhaseSonifier sonifier(44100.0);
  // The value is -6 dB as a gain: 10^(-6/20) = 0.5012.
  EXPECT_NEAR(sonifier.dry, 0.5012, 1e-4);
  EXPECT_EQ(sonifier.dry, sonifier.wet);
  EXPECT_EQ(sonifier.invDecay, 1.0);
  EXPECT_EQ(sonifier.threshold, 0.5);
  EXPECT_EQ(sonifier.sonification.mode, Sonification::kClipping);
  // The window holds whole samples: 44100 / 16 = 2756.25 is cut to 2756.
  EXPECT_EQ(sonifier.phaseMeter.window, 2756);
  EXPECT_EQ(sonifier.smoother.value, 1.0);
  EXPECT_EQ(sonifier.MeterValue(), 1.0);
}

TEST(PhaseSonifier, GainFromDb)
{
  EXPECT_EQ(PhaseSonifier::GainFromDb(-61.0), 0.0);
  EXPECT_EQ(PhaseSonifier::GainFromDb(-60.51), 0.0);
  EXPECT_NEAR(PhaseSonifier::GainFromDb(-60.5), 0.00094, 0.000005);
  EXPECT_DOUBLE_EQ(PhaseSonifier::GainFromDb(0.0), 1.0);
  EXPECT_NEAR(PhaseSonifier::GainFromDb(-20.0), 0.1, 1e-12);
}

struct SettleCase
{
  const char* name;
  double rightSign;  // right = rightSign x left
  double amplitude;
  // Compared exactly, with no tolerance, so the smoother has to land on its target and not just
  // come near it. Silence reads 0.5, the middle of the 0..1 meter scale.
  double meter;
};

// Named by value, so that test listings are the same from run to run.
void PrintTo(const SettleCase& c, std::ostream* os)
{
  *os << c.name;
}

class MeterSettles : public ::testing::TestWithParam<SettleCase>
{};

TEST_P(MeterSettles, AtTheReadingOfTheInput)
{
  const SettleCase& c = GetParam();
  for (int mode : {Sonification::kContinuous, Sonification::kClipping})
  {
    PhaseSonifier sonifier(44100.0);
    sonifier.SetMode(mode);
    // Two seconds leave room for many windows and for the glide, which shrinks to a tenth in 0.3
    // s, to end.
    const int frames = 2 * 44100;
    const std::vector<double> left = Sine(frames, 220.0, 44100.0, c.amplitude);
    std::vector<double> right = left;
    for (double& x : right) x *= c.rightSign;
    Render(sonifier, &left, &right, frames);
    EXPECT_EQ(sonifier.MeterValue(), c.meter) << c.name << " mode " << mode;
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, MeterSettles,
                         ::testing::Values(SettleCase{"identical", 1.0, 0.5, 1.0}, SettleCase{"silent", 1.0, 0.0, 0.5},
                                           SettleCase{"antiphase", -1.0, 0.5, 0.0}),
                         CaseName());

// A figure is made on the sample after the window is full, so 2757 samples with a window of 2756
// give one figure and one smoothing step: 1.0 x coef + 0. The coefficient brings the distance to a
// tenth in 0.3 s. One more second would still leave about 10^(-1/0.3) = 0.00046, so the exact zero
// at the end can come only from the snap.
TEST(PhaseSonifier, SmootherGlidesByItsCoefficientThenSnaps)
{
  PhaseSonifier sonifier(44100.0);
  const std::vector<double> left = Sine(44100, 220.0, 44100.0);
  Render(sonifier, &left, nullptr, 2757);  // one silent channel: the first figure is 0.5, the target 0
  EXPECT_DOUBLE_EQ(sonifier.smoother.value, 1.0 * sonifier.smoother.coef);
  EXPECT_NEAR(std::pow(sonifier.smoother.coef, 0.3 * 44100.0), 0.1, 1e-12);
  Render(sonifier, &left, nullptr, 44100);
  EXPECT_EQ(sonifier.smoother.value, 0.0);
}

TEST(PhaseSonifier, PresenceThresholdCountsAsSignal)
{
  // This is 10^(-3.5), or -70 dB. The second sample tried is the next smaller double, which pins
  // the comparison as inclusive: equal counts as signal, one bit less does not.
  const double threshold = 0.0003162277660168884;
  for (const double sample : {threshold, std::nextafter(threshold, 0.0)})
  {
    PhaseSonifier sonifier(44100.0);
    std::vector<double> in(100, sample);
    Render(sonifier, &in, &in, 100);
    const bool signal = sample >= threshold;
    EXPECT_EQ(sonifier.presence.ms > 0.0, signal) << sample;
  }
}

// Quiet input stops counting as signal, yet processing goes on until the presence level has
// decayed below 0.01. From then on the input must come out bit for bit, without the dry gain.
TEST(Continuous, QuietInputPassesUnchangedOnceTheLevelHasFallen)
{
  PhaseSonifier sonifier(44100.0);
  sonifier.SetMode(Sonification::kContinuous);
  const int frames = 3 * 44100;
  std::vector<double> left = Sine(frames, 220.0, 44100.0);
  std::vector<double> right = Negated(left);
  Render(sonifier, &left, &right, frames);
  // Below -70 dB: the level falls as 10^(-t / 0.6) and reaches 0.01 after 1.2 s.
  const std::vector<double> quiet = Sine(frames, 220.0, 44100.0, 0.0003);
  const std::vector<double> quietRight = Negated(quiet);
  const Stereo out = Render(sonifier, &quiet, &quietRight, frames);
  EXPECT_NEAR(std::sqrt(sonifier.presence.ms), 0.0, 1e-4);
  // 1.21 s is just past the 1.2 s the level needs. A thousand samples earlier, at about 1.187 s,
  // the level is still 0.0105, so the output must differ there; this catches a bypass that starts
  // too soon.
  const int settled = static_cast<int>(1.21 * 44100);
  EXPECT_NE(out.left[settled - 1000], quiet[settled - 1000]);
  for (int i = settled; i < frames; ++i)
  {
    ASSERT_EQ(out.left[i], quiet[i]) << i;
    ASSERT_EQ(out.right[i], quietRight[i]) << i;
  }
}

TEST(Continuous, IdenticalChannelsFadeTheToneOutAndKeepTheDryGain)
{
  PhaseSonifier sonifier(44100.0);
  sonifier.SetMode(Sonification::kContinuous);
  const int frames = 3 * 44100;
  const std::vector<double> in = Sine(frames, 220.0, 44100.0);
  const Stereo out = Render(sonifier, &in, &in, frames);
  EXPECT_FALSE(sonifier.sonification.voiceOn[0]);
  EXPECT_EQ(sonifier.sonification.env[0].lastOut(), 0.0);
  // Exact equality holds because the envelope has reached 0 and the voice is off, so no remnant of
  // the tone is added to the dry signal.
  for (int i = frames - 1000; i < frames; ++i) ASSERT_EQ(out.left[i], in[i] * sonifier.dry);
}

class AtSampleRate : public ::testing::TestWithParam<double>
{};

TEST_P(AtSampleRate, AntiphaseToneIsTwoKilohertzAtLevelTimesWet)
{
  const double rate = GetParam();
  PhaseSonifier sonifier(44100.0);
  MoveToRate(sonifier, rate);
  sonifier.SetMode(Sonification::kContinuous);
  // The rates other than 44100 go through SetUp; the cast drops the fraction, as in 11025 / 32 =
  // 344.5, which gives 344.
  EXPECT_EQ(sonifier.phaseMeter.window, static_cast<int32_t>(rate == 44100.0 ? 2756 : rate / 32.0));
  const int frames = static_cast<int>(2.0 * rate);
  const std::vector<double> left = Sine(frames, 100.0, rate);
  const std::vector<double> right = Negated(left);
  const Stereo out = Render(sonifier, &left, &right, frames);
  std::vector<double> tone(frames);
  // The inputs are opposite, so the dry parts cancel in the sum, while the tone is the same in
  // both channels and survives the averaging.
  for (int i = 0; i < frames; ++i) tone[i] = (out.left[i] + out.right[i]) * 0.5;
  // Leaves out the first second, in which the reading still glides down from its initial 1.0 and
  // the tone's level changes.
  const std::vector<double> tail = Slice(tone, frames / 2, frames);
  EXPECT_NEAR(ZeroCrossingFrequency(tail, rate), 2000.0, 0.5) << rate;
  // A sine's RMS times the square root of 2 is its peak, which at full level equals the wet gain.
  EXPECT_NEAR(signals::Rms(tail) * std::sqrt(2.0), sonifier.wet, 0.005);
  EXPECT_EQ(sonifier.MeterValue(), 0.0);
}

TEST_P(AtSampleRate, AlarmAfterAGlideBelowTheThresholdIs880Hz)
{
  const double rate = GetParam();
  PhaseSonifier sonifier(44100.0);
  MoveToRate(sonifier, rate);
  const int settle = static_cast<int>(rate);
  const std::vector<double> in = Sine(settle, 220.0, rate);
  Render(sonifier, &in, &in, settle);
  ASSERT_EQ(sonifier.smoother.value, 1.0);

  // One channel silent: the reading glides from +1 toward 0 and crosses the threshold 0.5.
  const int frames = 2 * settle;
  const std::vector<double> left = Sine(frames, 220.0, rate);
  const Stereo out = Render(sonifier, &left, nullptr, frames);
  // The right input is missing and adds nothing, so the first nonzero sample on the right marks
  // the start of the alarm. It cannot be sample 0: with the target at 0, the reading needs about
  // 0.09 s to fall from 1 to 0.5.
  int first = -1;
  for (int i = 0; i < frames && first < 0; ++i)
    if (out.right[i] != 0.0) first = i;
  ASSERT_GT(first, 0);
  // The step is fixed when the alarm starts, a hair below the threshold, where it rounds up to 12.
  // Recomputed at the final reading of 0 it would be 12 - 6 x 0.5 = 9, a lower pitch.
  EXPECT_EQ(sonifier.sonification.held[0], 12.0);
  // The right output is the tone alone; the reading has reached 0 and the alarm keeps its pitch.
  EXPECT_NEAR(ZeroCrossingFrequency(Slice(out.right, first, frames), rate), 880.0, 0.5) << rate;
  EXPECT_EQ(sonifier.smoother.value, 0.0);
}

// Feeds one sample per call, so that the envelope can be read after every sample and its attack
// and release counted exactly.
TEST_P(AtSampleRate, AlarmAttackAndReleaseTakeTheirTimes)
{
  const double rate = GetParam();
  PhaseSonifier sonifier(44100.0);
  MoveToRate(sonifier, rate);
  sonifier.SetThreshold(1.0);  // a reading of 0.99.. lies below: the alarm starts at once
  sonifier.smoother.value = 0.99;
  sonifier.presence.ms = 1.0;
  const std::vector<double> in(static_cast<int>(rate), 0.5);
  // 10 ms in samples: 441 at 44100 Hz, 80 at 8000 Hz.
  const int attack = static_cast<int>(std::lround(0.01 * rate));
  std::vector<double> out(in.size());
  int reached = -1;
  for (int i = 0; i < static_cast<int>(in.size()) && reached < 0; ++i)
  {
    sonifier.ProcessClipping(&in[i], &in[i], &out[i], &out[i], 1);
    if (sonifier.sonification.adsr[0].lastOut() >= 1.0) reached = i + 1;
  }
  EXPECT_NEAR(reached, attack, 1) << rate;

  // End the alarm: the tone keeps sounding for the 0.2 s release, then stops.
  sonifier.SetThreshold(-1.0);
  const int release = static_cast<int>(std::lround(0.2 * rate));
  int ticks = 0;
  double x = 0.5;
  double y = 0.0;
  // The bound of twice the release keeps a release that never finishes from hanging the test; the
  // count check then fails.
  while (sonifier.sonification.adsr[0].getState() != stk::ADSR::IDLE && ticks < 2 * release)
  {
    sonifier.ProcessClipping(&x, &x, &y, &y, 1);
    ++ticks;
  }
  EXPECT_NEAR(ticks, release + 1, 2) << rate;  // the first sample only releases (decay to release)
  // One further sample after IDLE is needed: it clears the held step and puts out the dry signal
  // alone.
  sonifier.ProcessClipping(&x, &x, &y, &y, 1);
  EXPECT_EQ(sonifier.sonification.held[0], 0.0);
  EXPECT_EQ(y, x * sonifier.dry);
}

TEST_P(AtSampleRate, ContinuousFadeTakesTwoTenthsOfASecond)
{
  const double rate = GetParam();
  Sonification voices;
  voices.setSampleRate(rate);
  voices.env[0].setTarget(0.0);
  // Starts at 1 because the tick that returns 0 ends the loop without being counted in its body.
  int ticks = 1;
  while (voices.env[0].tick() > 0.0 && ticks < rate) ++ticks;
  EXPECT_NEAR(ticks, 0.2 * rate, 1.0) << rate;
}

TEST_P(AtSampleRate, OscillatorHoldsItsFrequency)
{
  const double rate = GetParam();
  Sonification voices;
  voices.setSampleRate(rate);
  // The highest frequency scales with the rate and stays below half of it, leaving 2.5 samples per
  // cycle. At 8000 Hz that is 3200 Hz.
  for (double hz : {440.0, 1000.0, 0.4 * rate})
  {
    voices.setFrequency(0, hz);
    std::vector<double> out(static_cast<int>(rate));
    for (double& x : out) x = voices.sine[0].tick();
    EXPECT_NEAR(ZeroCrossingFrequency(out, rate), hz, 0.01) << rate;
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, AtSampleRate,
                         ::testing::Values(8000.0, 11025.0, 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0,
                                           176400.0, 192000.0),
                         RateName());

struct AlarmStepCase
{
  const char* name;
  double distance;  // threshold - reading
  // The held step, 12 - 6 x distance, which keeps its fraction unless it is close enough to 12 to
  // be rounded up.
  double step;
  // The sounded pitch uses the whole part of the step: 440 x 2^(step / 12), so 6 gives 622.25 Hz
  // and 11.9 sounds as 11, 830.61 Hz.
  double hz;
};

void PrintTo(const AlarmStepCase& c, std::ostream* os)
{
  *os << "distance " << c.distance;
}

class AlarmStep : public ::testing::TestWithParam<AlarmStepCase>
{};

TEST_P(AlarmStep, PitchFollowsTheDistanceBelowTheThreshold)
{
  const AlarmStepCase& c = GetParam();
  PhaseSonifier sonifier(44100.0);
  sonifier.SetThreshold(0.5);
  sonifier.presence.ms = 1.0;
  // A phase figure whose reading is 0.5 - distance, so the reading stays there until the window ends.
  const double reading = 0.5 - c.distance;
  // Inverts reading = sin((1 - 2 x phaseOut) x pi / 2). For distance 1 the reading is -0.5, the
  // arcsine is -pi / 6, and the figure becomes (1 + 1/3) / 2 = 2/3. With the smoother set to the
  // same reading there is nothing to glide to.
  sonifier.phaseMeter.phaseOut = (1.0 - std::asin(reading) / (signals::kPi * 0.5)) * 0.5;
  sonifier.smoother.value = reading;
  // Must stay below the window of 2756: once a window ended, the identical inputs would replace
  // the figure set above and move the reading.
  const int frames = 2700;
  const std::vector<double> in(frames, 0.5);
  const Stereo out = Render(sonifier, &in, &in, frames);
  EXPECT_NEAR(sonifier.sonification.held[0], c.step, 1e-9);
  std::vector<double> tone(frames);
  // The input is constant, so taking away its dry share leaves the bare tone, centred on zero as
  // the crossing count needs.
  for (int i = 0; i < frames; ++i) tone[i] = out.left[i] - in[i] * sonifier.dry;
  EXPECT_NEAR(ZeroCrossingFrequency(tone, 44100.0), c.hz, 0.5);
}

// |reading - threshold| = 1 gives step 6; 11.96 rounds up to 12; 11.9 stays and sounds as step 11.
INSTANTIATE_TEST_SUITE_P(Distances, AlarmStep,
                         ::testing::Values(AlarmStepCase{"WholeRange", 1.0, 6.0, 622.25},
                                           AlarmStepCase{"RoundsUpToTwelve", 0.04 / 6.0, 12.0, 880.0},
                                           AlarmStepCase{"StaysBelowTwelve", 0.1 / 6.0, 11.9, 830.61},
                                           AlarmStepCase{"JustBelowTheThreshold", 0.0001, 12.0, 880.0}),
                         CaseName());

TEST(Clipping, ReadingExactlyAtTheThresholdRaisesNoAlarm)
{
  PhaseSonifier sonifier(44100.0);
  sonifier.SetThreshold(1.0);
  sonifier.presence.ms = 1.0;
  const std::vector<double> in(1000, 0.5);
  const Stereo out = Render(sonifier, &in, &in, 1000);
  EXPECT_EQ(sonifier.smoother.value, 1.0);
  // SUSTAIN at level 0 is the envelope's resting state before an alarm; IDLE is reached after a
  // release.
  EXPECT_EQ(sonifier.sonification.adsr[0].getState(), stk::ADSR::SUSTAIN);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(out.left[i], in[i] * sonifier.dry);
}

TEST(Clipping, ModeSwitchDuringAnAlarmSilencesAtOnce)
{
  PhaseSonifier sonifier(44100.0);
  sonifier.SetThreshold(1.0);
  sonifier.presence.ms = 1.0;
  sonifier.smoother.value = 0.99;
  // 2000 samples are well past the 441 of the attack, so the alarm is at full level when the mode
  // is set.
  const std::vector<double> in(2000, 0.5);
  Render(sonifier, &in, &in, 2000);
  ASSERT_EQ(sonifier.sonification.adsr[0].lastOut(), 1.0);
  // The mode is the one already active: setting it again still resets the voices, with no release
  // phase.
  sonifier.SetMode(Sonification::kClipping);
  EXPECT_EQ(sonifier.sonification.adsr[0].getState(), stk::ADSR::SUSTAIN);
  EXPECT_EQ(sonifier.sonification.adsr[0].lastOut(), 0.0);
  EXPECT_EQ(sonifier.sonification.held[0], 0.0);
}

TEST(Continuous, ModeChangeResetsTheVoicesButNotTheMeasuringChain)
{
  PhaseSonifier sonifier(44100.0);
  sonifier.SetMode(Sonification::kContinuous);
  const int frames = 44100;
  const std::vector<double> left = Sine(frames, 220.0, 44100.0);
  const std::vector<double> right = Negated(left);
  Render(sonifier, &left, &right, frames);
  const std::vector<double> same = Sine(2 * frames, 220.0, 44100.0);
  // Two seconds of identical channels let the tone fade out and the voice switch off; otherwise
  // the checks after SetMode would prove no restart.
  Render(sonifier, &same, &same, 2 * frames);
  ASSERT_FALSE(sonifier.sonification.voiceOn[0]);
  const double reading = sonifier.smoother.value;
  sonifier.SetMode(Sonification::kContinuous);
  EXPECT_TRUE(sonifier.sonification.voiceOn[0]);
  EXPECT_EQ(sonifier.sonification.env[0].lastOut(), 1.0);
  EXPECT_EQ(sonifier.deficitHold[0], 0.0);
  EXPECT_EQ(sonifier.sonification.sine[0].lastOut(), 0.0);
  // The reading must carry over unchanged, so that the meter does not jump when the mode is set.
  EXPECT_EQ(sonifier.smoother.value, reading);
}

// The hold of the Continuous tone falls by invDecay / rate per sample, at any block size.
TEST(Continuous, HoldFallsAtTheDecayRateWhateverTheBlockSize)
{
  const int frames = 2 * 44100;
  const int commonBlock = 4096;
  const std::vector<double> left = Sine(frames, 220.0, 44100.0);
  const std::vector<double> right = Negated(left);
  const std::vector<double> same = Sine(frames, 220.0, 44100.0);
  std::vector<double> perSample;                  // the hold after every sample, in blocks of 1
  std::vector<std::vector<double>> atCommonEnds;  // the hold at the ends of 4096-sample stretches
  // Each size divides 4096, so every run has a block ending at each common end and the recorded
  // lists have equal length.
  for (int blockSize : {1, 32, 256, 1024, commonBlock})
  {
    PhaseSonifier sonifier(44100.0);
    sonifier.SetMode(Sonification::kContinuous);
    sonifier.SetDecaySeconds(0.5);
    Render(sonifier, &left, &right, frames, blockSize);
    // The antiphase lead-in fills the hold to its top, giving all block sizes the same starting
    // point for the fall.
    ASSERT_EQ(sonifier.deficitHold[0], 1.0);
    std::vector<double> ends;
    std::vector<double> outL(blockSize), outR(blockSize);
    for (int at = 0; at < frames; at += blockSize)
    {
      const int n = std::min(blockSize, frames - at);
      sonifier.ProcessContinuous(same.data() + at, same.data() + at, outL.data(), outR.data(), n);
      if (blockSize == 1) perSample.push_back(sonifier.deficitHold[0]);
      if ((at + n) % commonBlock == 0) ends.push_back(sonifier.deficitHold[0]);
    }
    atCommonEnds.push_back(ends);
  }
  // Compared exactly: the block size may not change even the last bit of the hold.
  for (const std::vector<double>& ends : atCommonEnds) EXPECT_EQ(ends, atCommonEnds.front());
  // Decay 0.5 s: once the reading has moved on, the hold crosses its whole range in 22050 samples.
  const int a = 8000;
  const int b = 12000;
  // Both points lie on the straight part of the fall, so 4000 samples lower the hold by 4000 /
  // 22050 = 0.1814.
  EXPECT_NEAR(perSample[a] - perSample[b], (b - a) / 22050.0, 1e-9);
  EXPECT_EQ(perSample.back(), 0.0);
}

TEST(PhaseSonifier, OneInputAndOneOutput)
{
  PhaseSonifier sonifier(44100.0);
  const std::vector<double> in = Sine(5000, 220.0, 44100.0);
  // 7.0 is a marker far above what the dry signal and the tone can add up to, so a sample still
  // holding it was never written.
  std::vector<double> outL(5000, 7.0);
  sonifier.ProcessClipping(in.data(), nullptr, outL.data(), nullptr, 5000);
  EXPECT_EQ(sonifier.phaseMeter.phaseOut, 0.5);  // the missing right input reads as silence
  for (int i = 0; i < 5000; ++i) ASSERT_NE(outL[i], 7.0);
  sonifier.ProcessContinuous(in.data(), in.data(), nullptr, nullptr, 5000);
  EXPECT_LT(sonifier.MeterValue(), 1.0);  // no output, and the meter is still fed
  // A block of zero frames with one output missing has to return normally; nothing is checked
  // afterwards.
  sonifier.ProcessContinuous(in.data(), in.data(), outL.data(), nullptr, 0);
}

TEST(PhaseSonifier, RecoversFromANonFiniteBlock)
{
  for (int mode : {Sonification::kContinuous, Sonification::kClipping})
  {
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()})
    {
      PhaseSonifier sonifier(44100.0);
      sonifier.SetMode(mode);
      // 512 samples are fewer than one window, so the broken ones share their first figure with
      // good samples that follow.
      const std::vector<double> broken(512, bad);
      Render(sonifier, &broken, &broken, 512);
      EXPECT_FALSE(std::isnan(sonifier.MeterValue()));
      const int frames = 2 * 44100;
      const std::vector<double> left = Sine(frames, 220.0, 44100.0);
      const std::vector<double> right = Negated(left);
      const Stereo out = Render(sonifier, &left, &right, frames);
      for (int i = 0; i < frames; ++i)
      {
        ASSERT_TRUE(std::isfinite(out.left[i])) << mode << " " << bad << " " << i;
        ASSERT_TRUE(std::isfinite(out.right[i]));
      }
      EXPECT_TRUE(std::isfinite(sonifier.MeterValue()));
      // Finite is not enough: the reading must also arrive at the exact antiphase value, as in a
      // chain that never met a bad block.
      EXPECT_EQ(sonifier.MeterValue(), 0.0);
    }
  }
}

// The balance of every sample as its definition gives it, one sample at a time in scalar
// code: the chain's paired form must give the very same sums and figures.
struct BalanceByDefinition
{
  double msL = 0.0, msR = 0.0, sum = 0.0, out = 0.0;
  int32_t count = 0;

  // Takes one coefficient for both channels, so the comparison holds only while the chain's two
  // coefficients are equal.
  void Take(double l, double r, double coef, int32_t window)
  {
    // The order of operations matters: multiplying out to msL * coef + l * l * (1 - coef) is the
    // same in algebra but rounds differently, and the bit comparison would fail.
    msL = (msL - l * l) * coef + l * l;
    msR = (msR - r * r) * coef + r * r;
    const double rmsL = std::sqrt(msL);
    const double rmsR = std::sqrt(msR);
    double b = 0.0;
    // Divides by the louder channel, which keeps the balance within -1..1, positive when the right
    // is louder. Settled levels of 0.5 and 0.25 give 0.25 / 0.5 - 1 = -0.5, and equal levels give
    // 0. The floor applies only when both are below it, so one silent channel still gives a full
    // -1 or 1.
    if (!(rmsL < 1e-07 && rmsR < 1e-07)) b = rmsR >= rmsL ? 1.0 - rmsL / rmsR : rmsR / rmsL - 1.0;
    sum += b;
    // The test uses the count before the increment, the division below the count after it: a
    // window of 2756 closes on sample 2757 and divides by 2757.
    if (count++ < window) return;
    out = sum / count;
    sum = 0.0;
    count = 0;
  }
};

// Comparing bit patterns lets equal NaNs match, which == never does, and tells 0.0 from -0.0.
uint64_t Bits(double x)
{
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// Stretches that make each branch of the balance: either channel louder, both equal, one
// silent, both below the floor, and samples so large that their squares overflow and the
// mean squares become NaN for good (last, since nothing recovers from it).
TEST(SonifierMeasuring, BalanceSumsAndFiguresAreThoseOfTheDefinitionAtEveryChunkLength)
{
  struct Stretch
  {
    double left, right;
    int frames;
  };
  const Stretch stretches[] = {{0.5, 0.25, 700}, {-0.25, 0.5, 900},   {0.3, 0.3, 650},   {0.0, 0.4, 800},
                               {0.6, 0.0, 750},  {1e-9, -1e-9, 1600}, {0.2, -0.7, 1300}, {1e200, 0.5, 40}};
  // The chunks restart with each stretch, so uneven lengths occur too: 900 frames in chunks of 7
  // end with one of 4.
  for (int chunk : {1, 2, 7, PhaseSonifier::kChunkFrames})
  {
    // One chain and one model run through all stretches without a reset, so each stretch begins
    // with the mean squares and the partly filled window of the one before.
    PhaseSonifier sonifier(48000.0);
    BalanceByDefinition expected;
    PhaseSonifier::Measurements measured;
    for (const Stretch& st : stretches)
    {
      const std::vector<double> left(static_cast<size_t>(st.frames), st.left);
      const std::vector<double> right(static_cast<size_t>(st.frames), st.right);
      for (int at = 0; at < st.frames; at += chunk)
      {
        const int n = std::min(chunk, st.frames - at);
        sonifier.MeasureChunk(&left[static_cast<size_t>(at)], &right[static_cast<size_t>(at)], n, measured);
        for (int i = at; i < at + n; ++i)
          expected.Take(st.left, st.right, sonifier.phaseMeter.coefL, sonifier.phaseMeter.window);
      }
      const PhaseMeter& meter = sonifier.phaseMeter;
      EXPECT_EQ(Bits(meter.balanceSum), Bits(expected.sum)) << chunk << " " << st.left << " " << st.right;
      EXPECT_EQ(Bits(meter.balanceOut), Bits(expected.out)) << chunk << " " << st.left << " " << st.right;
      EXPECT_EQ(Bits(meter.msL), Bits(expected.msL)) << chunk;
      EXPECT_EQ(Bits(meter.msR), Bits(expected.msR)) << chunk;
    }
    // The square of 1e200 is infinite, and infinity minus infinity in the mean square gives NaN.
    // This confirms that the last stretch really reached that case.
    EXPECT_TRUE(std::isnan(sonifier.phaseMeter.balanceSum));
  }
}

}  // namespace
