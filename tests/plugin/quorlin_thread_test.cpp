// The render thread against host automation and meter reads on other threads.
#include "PlugHost.h"
#include "signals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

using signals::Negated;
using signals::Sine;

class QuorlinThreads : public PlugHost
{
};

TEST_F(QuorlinThreads, AutomationAndMeterReadsDuringRendering)
{
  const int32_t instance = Create(44100, 256);
  const int frames = 44100;
  const std::vector<double> x = Sine(frames, 220.0, 44100.0);
  const StereoFloat in = ToFloat(x, Negated(x));
  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  std::atomic<bool> finite{true};

  std::thread audio([&] {
    std::vector<float> outL(256), outR(256);
    int at = 0;
    while (!stop.load() || blocks.load() < 200) {
      float* inputs[2] = {const_cast<float*>(in.left.data()) + at, const_cast<float*>(in.right.data()) + at};
      float* outputs[2] = {outL.data(), outR.data()};
      if (DigiRender(instance, inputs, outputs, 256, 2, 2) != DIGI_OK) break;
      for (int i = 0; i < 256; ++i)
        if (!std::isfinite(outL[i]) || !std::isfinite(outR[i])) finite.store(false);
      at = at + 512 > frames ? 0 : at + 256;
      blocks.fetch_add(1);
    }
  });

  std::thread meter([&] {
    while (!stop.load()) {
      const double reading = PlugOf(instance).GetMeterReading();
      EXPECT_GE(reading, 0.0);
      EXPECT_LE(reading, 1.0);
    }
  });

  for (int round = 0; round < 200; ++round) {
    SetPlugParam(instance, Quorlin::kSonificationType, round % 2);
    SetPlugParam(instance, Quorlin::kDry, -61.0 + round % 61);
    SetPlugParam(instance, Quorlin::kThreshold, (round % 21) / 10.0 - 1.0);
    SetPlugParam(instance, Quorlin::kDecay, 0.05 + (round % 19) * 0.05);
    const double reading = MeterReading(instance);
    EXPECT_GE(reading, 0.0);
    EXPECT_LE(reading, 1.0);
  }
  stop.store(true);
  audio.join();
  meter.join();
  EXPECT_TRUE(finite.load());
  EXPECT_GE(blocks.load(), 200);
}

}  // namespace
