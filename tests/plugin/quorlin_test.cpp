#include "CaseNames.h"
#include "DenormalFlush.h"
#include "PlugConfig.h"
#include "HostWindow.h"
#include "PlugHost.h"
#include "signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace
{

using signals::Negated;
using signals::Sine;
using signals::ZeroCrossingFrequency;

// The caller owns the result. It is null if MakePlug yields an object of another type.
std::unique_ptr<Quorlin> MakeQuorlin()
{
  return std::unique_ptr<Quorlin>(dynamic_cast<Quorlin*>(MakePlug()));
}

// The handler is told only the index, so the value has to be stored before the call. Nothing here
// limits the value to the parameter's range.
void ChangeParam(Quorlin& plug, int paramIdx, double value)
{
  plug.GetParam(paramIdx)->value = value;
  plug.OnParamChange(paramIdx);
}

struct ParamCase
{
  int idx;
  const char* name;
  double defaultValue, min, max, step;
  const char* label;
};

TEST(Quorlin, DefinesItsParametersAndPresets)
{
  const std::unique_ptr<Quorlin> plug = MakeQuorlin();
  ASSERT_TRUE(plug);
  ASSERT_EQ(plug->NParams(), 14);
  // Covers the five working parameters and the first and last of the nine dummies, 5 and 13, which
  // together make the 14 counted above.
  const ParamCase cases[] = {{0, "Dry", -6.0, -61.0, 0.0, 0.1, "dB"},    {1, "Wet", -6.0, -61.0, 0.0, 0.1, "dB"},
                             {2, "Threshold", 0.5, -1.0, 1.0, 0.01, ""}, {3, "Sonification Type", 1, 0, 1, 1, ""},
                             {4, "Decay", 1.0, 0.05, 1.0, 0.05, "sec."}, {5, "Dummy1", 0.0, 0.0, 1.0, 0.1, ""},
                             {13, "Dummy9", 0.0, 0.0, 1.0, 0.1, ""}};
  for (const ParamCase& c : cases)
  {
    const IParam* p = plug->GetParam(c.idx);
    EXPECT_STREQ(p->name, c.name);
    EXPECT_EQ(p->defaultValue, c.defaultValue) << c.name;
    EXPECT_EQ(p->value.load(), c.defaultValue) << c.name;
    EXPECT_EQ(p->min, c.min) << c.name;
    EXPECT_EQ(p->max, c.max) << c.name;
    EXPECT_EQ(p->step, c.step) << c.name;
    EXPECT_STREQ(p->GetLabelForHost(), c.label) << c.name;
  }
  EXPECT_EQ(plug->GetParam(3)->type, kTypeEnum);
  // The bottom of the gain range stands for silence, so it is shown as minus infinity rather than
  // as -61.
  EXPECT_STREQ(plug->GetParam(0)->GetDisplayText(-61), " -inf");
  EXPECT_STREQ(plug->GetParam(1)->GetDisplayText(-61), " -inf");
  EXPECT_STREQ(plug->GetParam(3)->GetDisplayText(0), "Continuous");
  EXPECT_STREQ(plug->GetParam(3)->GetDisplayText(1), "Clipping");
  ASSERT_EQ(plug->NPresets(), 2);
  EXPECT_STREQ(plug->GetPreset(0)->name, "Detect Clipping");
  EXPECT_STREQ(plug->GetPreset(1)->name, "Sonify Audio");
  EXPECT_TRUE(plug->GetPreset(0)->initialised);
  EXPECT_EQ(plug->GetLatency(), 0);
  EXPECT_EQ(plug->LoudnessMeter(0).windowA.length, 1);
  EXPECT_EQ(plug->LoudnessMeter(1).windowA.length, 1);
}

TEST(Quorlin, ParameterChangesTakeEffect)
{
  const std::unique_ptr<Quorlin> plug = MakeQuorlin();
  const PhaseSonifier& s = plug->Signal();
  // The default of -6 dB is 10^(-6/20), about 0.5012.
  EXPECT_NEAR(s.dry, 0.5012, 1e-4);
  ChangeParam(*plug, Quorlin::kDry, -61.0);
  // The minimum is a special case with a gain of exactly zero. Half a decibel above it the formula
  // applies again: 10^(-60.5/20) is about 0.000944.
  EXPECT_EQ(s.dry, 0.0);
  ChangeParam(*plug, Quorlin::kDry, -60.5);
  EXPECT_NEAR(s.dry, 0.00094, 0.000005);
  ChangeParam(*plug, Quorlin::kWet, 0.0);
  EXPECT_EQ(s.wet, 1.0);
  ChangeParam(*plug, Quorlin::kDecay, 0.05);
  // The chain keeps the reciprocal of the decay time: 1 / 0.05 = 20.
  EXPECT_DOUBLE_EQ(s.invDecay, 20.0);
  ChangeParam(*plug, Quorlin::kThreshold, -0.25);
  EXPECT_EQ(s.threshold, -0.25);
  ChangeParam(*plug, Quorlin::kSonificationType, 0.0);
  EXPECT_EQ(s.sonification.mode, Sonification::kContinuous);

  const double dry = s.dry, wet = s.wet, threshold = s.threshold, invDecay = s.invDecay;
  // The dummies, and the indices just outside the range at either end, -1 and 14, must leave the
  // chain as it was.
  for (int idx = Quorlin::kFirstDummy; idx < Quorlin::kNumParams; ++idx) ChangeParam(*plug, idx, 1.0);
  plug->OnParamChange(-1);
  plug->OnParamChange(14);
  EXPECT_EQ(s.dry, dry);
  EXPECT_EQ(s.wet, wet);
  EXPECT_EQ(s.threshold, threshold);
  EXPECT_EQ(s.invDecay, invDecay);
  EXPECT_EQ(s.sonification.mode, Sonification::kContinuous);
}

TEST(Quorlin, AboutBoxShowsTheIdentityOverTheEditorAndSucceeds)
{
  // The recorded alerts outlive a single test, so they are cleared before this one counts them and
  // again afterwards for the next.
  ResetScriptedUser();
  const std::unique_ptr<Quorlin> plug = MakeQuorlin();
  ASSERT_NE(plug->GetGUI(), nullptr);
  EXPECT_TRUE(plug->HostRequestingAboutBox());
  const std::vector<ShownAlert> alerts = ShownAlerts();
  ASSERT_EQ(alerts.size(), 1u);
  const ShownAlert& shown = alerts[0];
  EXPECT_EQ(shown.header, "Quorlin");
  EXPECT_EQ(shown.message, "Publisher: KEVO\nBuild: Sep 29 2019\nVersion: 1.0.3\nFormat: RTAS\nArchitecture: x32");
  EXPECT_FALSE(shown.hasAlternateButton);
  ResetScriptedUser();
}

TEST(Quorlin, ResetKeepsTheChainAtTheConstructionRate)
{
  const std::unique_ptr<Quorlin> plug = MakeQuorlin();
  double* in[2] = {};
  std::vector<double> left = Sine(1000, 220.0, 44100.0);
  std::vector<double> right(1000, 0.0);
  std::vector<double> outL(1000), outR(1000);
  in[0] = left.data();
  in[1] = right.data();
  double* out[2] = {outL.data(), outR.data()};
  // 1000 samples are fewer than the 2757 a figure needs at 44100 Hz, so they remain visible in
  // count.
  plug->ProcessDoubleReplacing(in, out, 1000);
  plug->Reset();
  EXPECT_EQ(plug->Signal().phaseMeter.window, 2756);
  EXPECT_EQ(plug->Signal().phaseMeter.count, 1000);  // not set up again at the same rate
  // A new rate makes Reset set the chain up again: the window becomes 48000 / 32 = 1500 and the
  // 1000 samples gathered so far are dropped.
  plug->SetSampleRate(48000.0);
  plug->Reset();
  EXPECT_EQ(plug->Signal().phaseMeter.window, 1500);
  EXPECT_EQ(plug->Signal().phaseMeter.count, 0);
  EXPECT_EQ(plug->Signal().setupSampleRate, 48000.0);
}

TEST(Quorlin, BlocksFlushDenormalsAndRestoreTheFloatingPointMode)
{
  const std::unique_ptr<Quorlin> plug = MakeQuorlin();
  // The low rate keeps the test short: 100 s of silence take just 800 blocks of 1000 samples.
  plug->SetSampleRate(8000.0);
  plug->Reset();
  const int block = 1000;
  std::vector<double> loud = Sine(block, 220.0, 8000.0);
  std::vector<double> silence(block, 0.0);
  std::vector<double> outL(block), outR(block);
  double* out[2] = {outL.data(), outR.data()};
  double* loudIn[2] = {loud.data(), loud.data()};
  double* silentIn[2] = {silence.data(), silence.data()};
  for (int i = 0; i < 8; ++i) plug->ProcessDoubleReplacing(loudIn, out, block);
    // 100 s of silence: the mean squares and the level decay past the smallest normal number.
#if defined(__x86_64__) || defined(__i386__)
  const unsigned before = _mm_getcsr();
  for (int i = 0; i < 800; ++i) plug->ProcessDoubleReplacing(silentIn, out, block);
  // The floating-point mode belongs to the calling thread, so a block must put back what it found.
  // The comparison covers the whole register, the sticky exception flags included.
  EXPECT_EQ(_mm_getcsr(), before);
#else
  for (int i = 0; i < 800; ++i) plug->ProcessDoubleReplacing(silentIn, out, block);
#endif
  const PhaseSonifier& s = plug->Signal();
  // Exact zero depends on the flush. Without it the decay would stall, since the smallest denormal
  // times a coefficient just below 1 rounds back to itself.
  EXPECT_EQ(s.phaseMeter.msL, 0.0);
  EXPECT_EQ(s.phaseMeter.msR, 0.0);
  EXPECT_EQ(s.presence.ms, 0.0);
}

class QuorlinHosted : public PlugHost
{};

TEST_F(QuorlinHosted, NewInstanceMixesAtMinusSixDecibelsInClippingMode)
{
  const int32_t instance = Create(44100);
  const std::vector<double> x = Sine(4096, 220.0, 44100.0);
  const StereoFloat out = Render(instance, ToFloat(x, x), 512);
  const float gain = static_cast<float>(PhaseSonifier::GainFromDb(-6.0));
  // Identical channels raise no alarm in clipping mode, so the output is the dry signal alone, the
  // input times 0.5012.
  for (int i = 0; i < 4096; ++i) ASSERT_NEAR(out.left[i], static_cast<float>(x[i]) * gain, 1e-6) << i;
  EXPECT_EQ(PlugOf(instance).Signal().sonification.mode, Sonification::kClipping);
  // 4096 frames are more than the 2757 needed at 44100 Hz, so one phase figure has been formed by
  // now.
  EXPECT_EQ(MeterReading(instance), 1.0);
}

TEST_F(QuorlinHosted, HostControlSetsDryToExactlyZeroAtMinusInfinity)
{
  const int32_t instance = Create(48000);
  SetPlugParam(instance, Quorlin::kDry, -61.0);
  // The zero depends on the minimum itself arriving through the host control; a value slightly
  // above it would leave a small gain instead.
  EXPECT_EQ(PlugOf(instance).Signal().dry, 0.0);
  SetPlugParam(instance, Quorlin::kDecay, 0.05);
  EXPECT_DOUBLE_EQ(PlugOf(instance).Signal().invDecay, 20.0);
}

TEST_F(QuorlinHosted, ResetAtTheHostRateSetsTheWindow)
{
  const int32_t at44 = Create(44100);
  const int32_t at48 = Create(48000);
  EXPECT_EQ(PlugOf(at44).Signal().phaseMeter.window, 2756);
  EXPECT_EQ(PlugOf(at48).Signal().phaseMeter.window, 1500);

  // The first phase figure (antiphase: reading -1) is ready after window + 1 samples.
  for (const auto& [instance, first] : {std::pair<int32_t, int>{at44, 2757}, {at48, 1501}})
  {
    // The tone is made for 44100 Hz in both cases, which does no harm: the figure depends on the
    // signs of the channels and not on the pitch.
    const std::vector<double> x = Sine(first, 220.0, 44100.0);
    StereoFloat in = ToFloat(x, Negated(x));
    // Dropping one frame leaves exactly window samples, 2756 or 1500, so the figure is still at
    // its starting value after this render.
    in.left.pop_back();
    in.right.pop_back();
    Render(instance, in, 256);
    EXPECT_EQ(PlugOf(instance).Signal().phaseMeter.phaseOut, 0.0);
    float l = 0.5f, r = -0.5f, outL = 0.0f, outR = 0.0f;
    float* inputs[2] = {&l, &r};
    float* outputs[2] = {&outL, &outR};
    // A single frame completes the window, which shows that the count carries over from one block
    // to the next.
    ASSERT_EQ(DigiRender(instance, inputs, outputs, 1, 2, 2), DIGI_OK);
    EXPECT_EQ(PlugOf(instance).Signal().phaseMeter.phaseOut, 1.0);
  }
}

TEST_F(QuorlinHosted, MeterSettlesForIdenticalSilentAndAntiphaseInput)
{
  const int32_t instance = Create(48000);
  // Two seconds per signal are 96000 frames, or 63 complete windows of 1501 samples, so nothing of
  // the previous signal is left in the reading.
  const int frames = 2 * 48000;
  const std::vector<double> x = Sine(frames, 220.0, 48000.0);
  Render(instance, ToFloat(x, x), 512);
  EXPECT_EQ(MeterReading(instance), 1.0);
  const std::vector<double> zero(frames, 0.0);
  Render(instance, ToFloat(zero, zero), 512);
  EXPECT_EQ(MeterReading(instance), 0.5);
  Render(instance, ToFloat(x, Negated(x)), 512);
  EXPECT_EQ(MeterReading(instance), 0.0);
}

class QuorlinAtRate : public PlugHost, public ::testing::WithParamInterface<int32_t>
{};

TEST_P(QuorlinAtRate, TonesKeepTheirFrequencies)
{
  const int32_t rate = GetParam();
  const int32_t instance = Create(rate, 1024);
  // Two seconds per render: the first half gives the chain time to react, the second leaves at
  // least one second to measure.
  const int frames = 2 * rate;
  const std::vector<double> x = Sine(frames, 100.0, rate);

  // Clipping: identical channels, then one channel silent; the alarm starts at 880 Hz.
  Render(instance, ToFloat(x, x), 1024);
  const std::vector<double> zero(frames, 0.0);
  // The right input is silent, so the dry signal adds nothing there. The first non-zero sample on
  // the right marks the start of the alarm, and what follows is the tone alone.
  const StereoFloat alarm = Render(instance, ToFloat(x, zero), 1024);
  int first = 0;
  while (first < frames && alarm.right[first] == 0.0f) ++first;
  // A later start would leave less than a second of tone, too little for a tolerance of half a
  // hertz.
  ASSERT_LT(first, frames / 2);
  const std::vector<double> tone(alarm.right.begin() + first, alarm.right.end());
  EXPECT_NEAR(ZeroCrossingFrequency(tone, rate), 880.0, 0.5) << rate;

  // Continuous, channels in antiphase: 2000 Hz.
  SetPlugParam(instance, Quorlin::kSonificationType, 0.0);
  const StereoFloat out = Render(instance, ToFloat(x, Negated(x)), 1024);
  std::vector<double> sum(frames / 2);
  // The dry parts are in antiphase and cancel in the sum, which leaves the tone common to both
  // channels.
  for (int i = 0; i < frames / 2; ++i) sum[i] = 0.5 * (double(out.left[frames / 2 + i]) + out.right[frames / 2 + i]);
  EXPECT_NEAR(ZeroCrossingFrequency(sum, rate), 2000.0, 0.5) << rate;
  // 44100 Hz is the construction rate and keeps its own window of 2756, where rate / 32 would give
  // 1378. The other rates use the integer quotient, for example 11025 / 32 = 344.
  EXPECT_EQ(PlugOf(instance).Signal().phaseMeter.window, rate == 44100 ? 2756 : rate / 32);
}

INSTANTIATE_TEST_SUITE_P(Rates, QuorlinAtRate,
                         ::testing::Values(8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 176400,
                                           192000),
                         RateName());

TEST_F(QuorlinHosted, NonFiniteBlockLeavesFiniteOutputAndMeterAfterwards)
{
  const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  for (double mode : {0.0, 1.0})
  {
    for (float bad : values)
    {
      // A new instance for each pairing of mode and bad value, so that nothing left by one can
      // hide or cause a failure in the next.
      const int32_t instance = Create(44100);
      SetPlugParam(instance, Quorlin::kSonificationType, mode);
      const StereoFloat broken{std::vector<float>(512, bad), std::vector<float>(512, bad)};
      Render(instance, broken, 512);
      // The bad block has 512 frames, too few for a phase figure, so this checks the reading
      // before the window has turned over.
      EXPECT_FALSE(std::isnan(MeterReading(instance)));
      const std::vector<double> x = Sine(2 * 44100, 220.0, 44100.0);
      const StereoFloat out = Render(instance, ToFloat(x, Negated(x)), 512);
      for (size_t i = 0; i < out.left.size(); ++i)
      {
        ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << mode << " " << bad << " " << i;
      }
      // An exact zero shows that the antiphase signal alone decides the reading and that nothing
      // of the bad block remains.
      EXPECT_EQ(MeterReading(instance), 0.0);
      EXPECT_EQ(DigiFreeInstance(instance), DIGI_OK);
    }
  }
}

TEST_F(QuorlinHosted, RestoredValuesThatAreNotNumbersChangeNothing)
{
  const int32_t instance = Create(44100);
  // Mode and decay are moved off their defaults of 1 and 1.0, so that values left alone can be
  // told from values reset to the default.
  SetPlugParam(instance, Quorlin::kSonificationType, 0.0);
  SetPlugParam(instance, Quorlin::kDecay, 0.5);
  // Room for the header, eight bytes per parameter and 64 bytes to spare; written receives the
  // size actually used.
  std::vector<unsigned char> chunk(DIGI_CHUNK_HEADER_SIZE + 8 * Quorlin::kNumParams + 64);
  int32_t written = 0;
  ASSERT_EQ(DigiGetChunk(instance, kPlugUniqueId, chunk.data(), static_cast<int32_t>(chunk.size()), &written), DIGI_OK);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Parameter idx is stored as a double at header + 8 * idx. The five working ones are overwritten
  // in place and the dummies keep their stored values.
  for (int idx = Quorlin::kDry; idx <= Quorlin::kDecay; ++idx)
    std::memcpy(&chunk[DIGI_CHUNK_HEADER_SIZE + 8 * idx], &nan, sizeof nan);
  ASSERT_EQ(DigiSetChunk(instance, kPlugUniqueId, chunk.data(), written), DIGI_OK);

  const PhaseSonifier& s = PlugOf(instance).Signal();
  // The decay of 0.5 set above is still in force: 1 / 0.5 = 2.
  EXPECT_NEAR(s.invDecay, 2.0, 1e-6);
  EXPECT_EQ(s.sonification.mode, Sonification::kContinuous);
  EXPECT_NEAR(s.dry, 0.5012, 1e-4);
  EXPECT_EQ(s.threshold, 0.5);
  const std::vector<double> x = Sine(44100, 220.0, 44100.0);
  const StereoFloat out = Render(instance, ToFloat(x, Negated(x)), 512);
  for (size_t i = 0; i < out.left.size(); ++i) ASSERT_TRUE(std::isfinite(out.left[i])) << i;
}

TEST_F(QuorlinHosted, OneChannelConnected)
{
  const int32_t instance = Create(44100);
  const std::vector<double> x = Sine(8000, 220.0, 44100.0);
  StereoFloat in = ToFloat(x, x);
  // 7.0 is a marker that rendering this input would not produce, so a changed first sample shows
  // that the output was written.
  StereoFloat out{std::vector<float>(8000, 7.0f), std::vector<float>(8000, 7.0f)};
  float* inputs[2] = {in.left.data(), in.right.data()};
  float* outputs[2] = {out.left.data(), out.right.data()};
  // Two pointers are supplied but the channel counts say one, so the second pair must be ignored.
  ASSERT_EQ(DigiRender(instance, inputs, outputs, 512, 1, 1), DIGI_OK);
  EXPECT_NE(out.left[0], 7.0f);
  EXPECT_EQ(PlugOf(instance).Signal().phaseMeter.count, 512);
  for (int at = 512; at + 512 <= 8000; at += 512)
  {
    // Here the arrays have a single entry, so reading a second pointer would run past their end.
    // With the first block this makes 15 blocks, 7680 frames, enough for two figures of 2757
    // samples.
    float* in1[1] = {in.left.data() + at};
    float* out1[1] = {out.left.data() + at};
    ASSERT_EQ(DigiRender(instance, in1, out1, 512, 1, 1), DIGI_OK);
  }
  EXPECT_EQ(PlugOf(instance).Signal().phaseMeter.phaseOut, 0.5);  // the missing right input reads as silence
}

}  // namespace
