// The render thread against host automation and meter reads on other threads.
#include "HostWindow.h"
#include "IGraphics.h"
#include "PlugHost.h"
#include "ThreadRace.h"
#include "signals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

namespace
{

using signals::Negated;
using signals::Sine;

class QuorlinThreads : public PlugHost
{};

TEST_F(QuorlinThreads, AutomationAndMeterReadsDuringRendering)
{
  const int32_t instance = Create(44100, 256);
  const int frames = 44100;
  const std::vector<double> x = Sine(frames, 220.0, 44100.0);
  const StereoFloat in = ToFloat(x, Negated(x));
  constexpr int kBlocks = 200;
  constexpr int kRounds = 200;
  constexpr int kReads = 1000;
  ThreadRace race(3);
  std::atomic<int> failedBlocks{0};
  std::atomic<bool> finite{true};

  std::thread audio([&] {
    std::vector<float> outL(256), outR(256);
    int at = 0;
    race.Run(kBlocks, [&](int) {
      float* inputs[2] = {const_cast<float*>(in.left.data()) + at, const_cast<float*>(in.right.data()) + at};
      float* outputs[2] = {outL.data(), outR.data()};
      if (DigiRender(instance, inputs, outputs, 256, 2, 2) != DIGI_OK) failedBlocks.fetch_add(1);
      for (int i = 0; i < 256; ++i)
        if (!std::isfinite(outL[i]) || !std::isfinite(outR[i])) finite.store(false);
      at = at + 512 > frames ? 0 : at + 256;
    });
  });

  std::thread meter([&] {
    race.Run(kReads, [&](int) {
      const double reading = PlugOf(instance).GetMeterReading();
      EXPECT_GE(reading, 0.0);
      EXPECT_LE(reading, 1.0);
    });
  });

  race.Run(kRounds, [&](int round) {
    SetPlugParam(instance, Quorlin::kSonificationType, round % 2);
    SetPlugParam(instance, Quorlin::kDry, -61.0 + round % 61);
    SetPlugParam(instance, Quorlin::kThreshold, (round % 21) / 10.0 - 1.0);
    SetPlugParam(instance, Quorlin::kDecay, 0.05 + (round % 19) * 0.05);
    const double reading = MeterReading(instance);
    EXPECT_GE(reading, 0.0);
    EXPECT_LE(reading, 1.0);
  });
  audio.join();
  meter.join();
  EXPECT_TRUE(finite.load());
  EXPECT_EQ(failedBlocks.load(), 0);
}

// The editor open in a window, its timer painting on this thread, while the render thread
// hands every block's meter reading to it and another thread automates the parameters.
TEST_F(QuorlinThreads, EditorPaintsWhileRenderingAndAutomation)
{
  const int32_t instance = Create(44100, 256);
  IGraphics* gui = PlugOf(instance).GetGUI();
  ASSERT_NE(gui, nullptr);
  HostWindow window(gui);
  const std::vector<double> x = Sine(4096, 220.0, 44100.0);
  const StereoFloat in = ToFloat(x, Negated(x));
  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  std::atomic<int> changes{0};

  std::thread audio([&] {
    std::vector<float> outL(256), outR(256);
    for (int at = 0; !stop.load(); at = (at + 256) % 3840)
    {
      float* inputs[2] = {const_cast<float*>(in.left.data()) + at, const_cast<float*>(in.right.data()) + at};
      float* outputs[2] = {outL.data(), outR.data()};
      if (DigiRender(instance, inputs, outputs, 256, 2, 2) != DIGI_OK) break;
      blocks.fetch_add(1);
    }
  });
  std::thread automation([&] {
    for (int round = 0; !stop.load(); ++round)
    {
      SetPlugParam(instance, Quorlin::kThreshold, (round % 21) / 10.0 - 1.0);
      SetPlugParam(instance, Quorlin::kDry, -61.0 + round % 61);
      changes.fetch_add(1);
    }
  });
  const long paints = window.Paints();
  while (blocks.load() < 200 || changes.load() < 100 || window.Paints() < paints + 30) HostWindow::Tick();
  stop.store(true);
  audio.join();
  automation.join();
  EXPECT_EQ(HostWindow::ThreadViolations(), 0);
}

// The editor's idle thread calls the plug-in until it is stopped; the plug-in stops it before
// its own parts go, so no call meets a plug-in half destroyed. The call count orders nothing,
// so to ThreadSanitizer the calls made so far stand unordered against the destruction, as
// a late call would, unless the thread is joined first: it reports the virtual call racing
// with the destructor otherwise.
TEST(QuorlinIdle, DestroyingStopsTheEditorsIdleThreadFirst)
{
  for (int round = 0; round < 3; ++round)
  {
    std::unique_ptr<IPlugBase> plug(MakePlug());
    IGraphics* gui = plug->GetGUI();
    ASSERT_NE(gui, nullptr);
    while (gui->IdleCallCount() < 2) std::this_thread::yield();
    plug.reset();
  }
}

}  // namespace
