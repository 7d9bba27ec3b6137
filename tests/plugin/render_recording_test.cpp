// The plug-in's output, meter readings and measuring state, bit for bit, against a recording
// made once from a known good build (recordings/render_recording.txt). Each case renders one
// long signal that walks through in-phase, uncorrelated, antiphase, silent, faint, partly
// correlated and broken (zeros, NaN, infinities) stretches, through the host library's render
// call at several rates and block sizes, and through the bare block routines on doubles.
// A case is summed up by three hashes: the output samples, the meter reading after every
// block, and the measuring chain's fields after every block.
//
// To record again (only when the output is meant to change), run the test program with
// QUORLIN_RECORD_TO=<file>.
#include "CaseNames.h"
#include "DenormalFlush.h"
#include "PlugHost.h"
#include "Recording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace
{

constexpr double kPi = 3.141592653589793;
constexpr int kBlockSizes[] = {1, 7, 32, 256, 1000, 4096};
constexpr int kRates[] = {44100, 48000};
constexpr int kMaxBlock = 4096;

// Noise in -1..1.
class Noise
{
public:
  double Next() { return static_cast<double>(bits.NextBits() >> 11) / 4503599627370496.0 - 1.0; }

private:
  RecordingNoise bits;
};

struct StereoDouble
{
  std::vector<double> left, right;
};

// The stretches in order; lengths are in frames, whatever the rate.
StereoDouble MakeSignal()
{
  StereoDouble s;
  Noise noise;
  auto add = [&](double l, double r) {
    s.left.push_back(l);
    s.right.push_back(r);
  };
  for (int i = 0; i < 12000; ++i)
  {
    const double x = 0.5 * std::sin(2.0 * kPi * 220.0 * i / 48000.0 + 0.1);
    add(x, x);
  }
  for (int i = 0; i < 20000; ++i) add(0.5 * noise.Next(), 0.5 * noise.Next());
  for (int i = 0; i < 8000; ++i)
  {
    const double x = 0.7 * noise.Next();
    add(x, -x);
  }
  for (int i = 0; i < 15000; ++i) add(0.0, 0.0);
  for (int i = 0; i < 6000; ++i) add(1e-4 * noise.Next(), 1e-4 * noise.Next());
  for (int i = 0; i < 6000; ++i) add(1e-8 * noise.Next(), 1e-8 * noise.Next());
  for (int i = 0; i < 15000; ++i)
  {
    const double a = noise.Next();
    const double b = noise.Next();
    add(0.8 * a + 0.6 * b, 0.8 * a - 0.6 * b);
  }
  for (int i = 0; i < 8000; ++i)
  {
    double l = 0.4 * std::sin(2.0 * kPi * 997.0 * i / 48000.0 + 0.3);
    double r = 0.4 * noise.Next();
    if (i % 17 == 0) r = 0.0;
    if (i % 23 == 0) l = 0.0;
    if (i == 1000 || i == 5000) l = std::numeric_limits<double>::quiet_NaN();
    if (i == 3000) r = std::numeric_limits<double>::infinity();
    if (i == 3500) l = -std::numeric_limits<double>::infinity();
    add(l, r);
  }
  for (int i = 0; i < 10000; ++i) add(0.9 * noise.Next(), 0.9 * noise.Next());
  return s;
}

const StereoDouble& Signal()
{
  static const StereoDouble signal = MakeSignal();
  return signal;
}

const StereoFloat& FloatSignal()
{
  static const StereoFloat signal = ToFloat(Signal().left, Signal().right);
  return signal;
}

// A parameter value applied before the first block at or after a frame.
struct Change
{
  int atFrame;
  int param;
  double value;
};

struct Setting
{
  const char* name;
  int channels;
  std::vector<Change> changes;
};

void PrintTo(const Setting& setting, std::ostream* os)
{
  *os << setting.name;
}

const Setting kSettings[] = {
    {"ClippingDefaults", 2, {}},
    {"ContinuousDefaults", 2, {{0, Quorlin::kSonificationType, 0.0}}},
    {"ClippingHighThresholdFullWetNoDry",
     2,
     {{0, Quorlin::kThreshold, 0.9}, {0, Quorlin::kWet, 0.0}, {0, Quorlin::kDry, -61.0}}},
    {"ClippingNegativeThreshold", 2, {{0, Quorlin::kThreshold, -0.3}}},
    {"ContinuousFastDecayQuietWet",
     2,
     {{0, Quorlin::kSonificationType, 0.0}, {0, Quorlin::kDecay, 0.05}, {0, Quorlin::kWet, -20.0}}},
    {"ContinuousFullDryNoWet",
     2,
     {{0, Quorlin::kSonificationType, 0.0}, {0, Quorlin::kDry, 0.0}, {0, Quorlin::kWet, -61.0}}},
    {"ModeAndThresholdChanges",
     2,
     {{30000, Quorlin::kSonificationType, 0.0},
      {45000, Quorlin::kDecay, 0.35},
      {60000, Quorlin::kSonificationType, 1.0},
      {75000, Quorlin::kThreshold, 0.95},
      {90000, Quorlin::kSonificationType, 0.0}}},
    {"ClippingMono", 1, {{0, Quorlin::kThreshold, 0.8}}},
    {"ContinuousMono", 1, {{0, Quorlin::kSonificationType, 0.0}}},
};

class Summary
{
public:
  void AddState(const PhaseSonifier& s)
  {
    const PhaseMeter& m = s.phaseMeter;
    for (double v : {m.balanceSum, m.signSum, m.phaseOut, m.balanceOut, m.msL, m.msR, s.presence.ms, s.smoother.value,
                     s.deficitHold[0], s.deficitHold[1], s.sonification.held[0]})
      state.Add(v);
    state.Add(m.count);
    const Sonification& v = s.sonification;
    for (double x : {v.sine[0].lastOut(), v.env[0].lastOut(), v.adsr[0].lastOut()}) state.Add(x);
    state.Add(v.adsr[0].getState());
    state.Add(v.voiceOn[0]);
  }

  RecordingHash output, meter, state;

  std::string Line(const std::string& name) const
  {
    return name + " " + output.Hex() + " " + meter.Hex() + " " + state.Hex();
  }
};

void Check(const std::string& line)
{
  static const Recording recording(QUORLIN_RENDER_RECORDING);
  recording.Check(line);
}

void ApplyChanges(Quorlin& plug, const Setting& setting, int from, int to)
{
  for (const Change& c : setting.changes)
  {
    if (c.atFrame < from || c.atFrame >= to) continue;
    plug.GetParam(c.param)->value = c.value;
    plug.OnParamChange(c.param);
  }
}

class RenderRecording : public PlugHost, public ::testing::WithParamInterface<Setting>
{
protected:
  // Through the host library's render call, as the host program renders. Parameters go to
  // the plug-in object directly, so that only the signal path is on record.
  std::string Hosted(const Setting& setting, int rate, int blockSize)
  {
    const int32_t instance = Create(rate, kMaxBlock);
    Quorlin& plug = PlugOf(instance);
    const StereoFloat& in = FloatSignal();
    const int frames = static_cast<int>(in.left.size());
    std::vector<float> outL(kMaxBlock), outR(kMaxBlock);
    Summary summary;
    int lastChange = 0;
    for (int at = 0; at < frames; at += blockSize)
    {
      ApplyChanges(plug, setting, lastChange, at + 1);
      lastChange = at + 1;
      const int n = std::min(blockSize, frames - at);
      float* inputs[2] = {const_cast<float*>(in.left.data()) + at, const_cast<float*>(in.right.data()) + at};
      float* outputs[2] = {outL.data(), outR.data()};
      EXPECT_EQ(DigiRender(instance, inputs, outputs, n, setting.channels, setting.channels), DIGI_OK);
      for (int i = 0; i < n; ++i)
      {
        summary.output.Add(outL[i]);
        if (setting.channels == 2) summary.output.Add(outR[i]);
      }
      summary.meter.Add(MeterReading(instance));
      summary.AddState(plug.Signal());
    }
    EXPECT_EQ(DigiFreeInstance(instance), DIGI_OK);
    return summary.Line(std::string("hosted/") + setting.name + "/" + std::to_string(rate) + "/" +
                        std::to_string(blockSize));
  }
};

TEST_P(RenderRecording, HostedOutputMeterAndStateAreAsRecorded)
{
  for (int rate : kRates)
    for (int blockSize : kBlockSizes) Check(Hosted(GetParam(), rate, blockSize));
}

INSTANTIATE_TEST_SUITE_P(Settings, RenderRecording, ::testing::ValuesIn(kSettings), CaseName());

// The bare block routines on double buffers, where no float conversion hides a last bit.
struct BareCase
{
  const char* name;
  int32_t mode;
  int blockSize;
};

class BareRecording : public ::testing::TestWithParam<BareCase>
{};

void PrintTo(const BareCase& c, std::ostream* os)
{
  *os << c.name;
}

TEST_P(BareRecording, DoubleOutputMeterAndStateAreAsRecorded)
{
  const BareCase& c = GetParam();
  PhaseSonifier sonifier(48000.0);
  sonifier.SetMode(c.mode);
  const StereoDouble& in = Signal();
  const int frames = static_cast<int>(in.left.size());
  std::vector<double> outL(frames), outR(frames);
  Summary summary;
  const ScopedDenormalFlush flush;
  for (int at = 0; at < frames; at += c.blockSize)
  {
    const int n = std::min(c.blockSize, frames - at);
    if (c.mode == Sonification::kContinuous)
      sonifier.ProcessContinuous(&in.left[at], &in.right[at], &outL[at], &outR[at], n);
    else
      sonifier.ProcessClipping(&in.left[at], &in.right[at], &outL[at], &outR[at], n);
    summary.meter.Add(sonifier.MeterValue());
    summary.AddState(sonifier);
  }
  for (int i = 0; i < frames; ++i)
  {
    summary.output.Add(outL[i]);
    summary.output.Add(outR[i]);
  }
  Check(summary.Line(std::string("bare/") + c.name));
}

const BareCase kBareCases[] = {
    {"Continuous1", Sonification::kContinuous, 1},       {"Continuous64", Sonification::kContinuous, 64},
    {"Continuous4096", Sonification::kContinuous, 4096}, {"Clipping1", Sonification::kClipping, 1},
    {"Clipping64", Sonification::kClipping, 64},         {"Clipping4096", Sonification::kClipping, 4096}};

INSTANTIATE_TEST_SUITE_P(Cases, BareRecording, ::testing::ValuesIn(kBareCases), CaseName());

}  // namespace
