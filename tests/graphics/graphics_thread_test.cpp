#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "TestControl.h"
#include "TestGraphics.h"
#include "TestPlug.h"

namespace {

constexpr double kLow = 0.1;
constexpr double kHigh = 0.9;
constexpr int kSamples = 200000;

bool IsOneOf(double v, double a, double b) { return v == a || v == b; }

// A plug-in that counts instead of recording, for changes many thousands of times over.
class CountingPlug : public TestPlug
{
public:
  using TestPlug::TestPlug;
  void InformHostOfParamChange(int, double) override { informs.fetch_add(1); }
  void OnParamChange(int paramIdx) override
  {
    IPlugBase::OnParamChange(paramIdx);
    changes.fetch_add(1);
  }
  std::atomic<int> informs{0};
  std::atomic<int> changes{0};
};

// Draws by reading its value, as the meter does, and counts values never written.
class ValueProbe : public TestControl
{
public:
  ValueProbe(IPlugBase* plug, IRECT rect, int paramIdx, double a, double b)
    : TestControl(plug, rect, paramIdx), a(a), b(b)
  {
  }
  bool Draw(IGraphics* g) override
  {
    if (!IsOneOf(GetValue(), a, b)) torn.fetch_add(1);
    return TestControl::Draw(g);
  }
  std::atomic<int> torn{0};

private:
  double a, b;
};

// The UI thread's timer and paint until the other side is done.
void RunUpdateCycles(TestGraphics& g, const std::atomic<bool>& done)
{
  while (!done)
  {
    IRECT area;
    if (g.IsDirty(&area)) g.Draw(&area);
  }
}

TEST(GraphicsThreadTest, MeterFedPerSampleWhileTheEditorRedraws)
{
  CountingPlug plug(0);
  TestGraphics g(&plug, 100, 100);
  ValueProbe* meter = new ValueProbe(&plug, IRECT(10, 10, 20, 90), -1, kLow, kHigh);
  const int meterIdx = g.AttachControl(meter);
  g.SetControlFromPlug(meterIdx, kLow);  // its default, set before audio runs
  std::atomic<bool> done{false};
  std::thread audio([&] {
    for (int i = 0; i < kSamples; ++i)
    {
      WDL_MutexLock lock(plug.GetMutex());
      g.SetControlFromPlug(meterIdx, i % 3 ? kHigh : kLow);
    }
    done = true;
  });
  RunUpdateCycles(g, done);
  audio.join();
  EXPECT_EQ(0, meter->torn);
  EXPECT_GT(meter->draws, 0);
}

TEST(GraphicsThreadTest, AutomationPushesWhileTheEditorRedrawsAndReadsTheParameter)
{
  CountingPlug plug(1);
  IParam* gain = plug.GetParam(0);
  gain->InitDouble("Gain", -61.0, -61.0, 0.0, 0.1, "dB", "", 1.0);
  TestGraphics g(&plug, 100, 100);
  ValueProbe* knob = new ValueProbe(&plug, IRECT(10, 10, 50, 50), 0, 0.0, 1.0);
  g.AttachControl(knob);
  std::atomic<bool> done{false};
  std::atomic<int> tornParams{0};
  std::thread automation([&] {
    for (int i = 0; i < kSamples / 10; ++i)
    {
      WDL_MutexLock lock(plug.GetMutex());
      const double value = i % 2 ? 0.0 : -61.0;
      gain->value = value;
      g.SetParameterFromPlug(0, value, false);
    }
    done = true;
  });
  while (!done)
  {
    if (!IsOneOf(gain->value, 0.0, -61.0)) tornParams.fetch_add(1);
    IRECT area;
    if (g.IsDirty(&area)) g.Draw(&area);
  }
  automation.join();
  EXPECT_EQ(0, knob->torn);
  EXPECT_EQ(0, tornParams);
}

TEST(GraphicsThreadTest, EditorChangesAgainstAudioBlocksReadingTheParameter)
{
  CountingPlug plug(1);
  IParam* gain = plug.GetParam(0);
  gain->InitDouble("Gain", -61.0, -61.0, 0.0, 0.1, "dB", "", 1.0);
  constexpr int kChanges = 2000;
  std::atomic<bool> done{false};
  std::atomic<int> tornInBlock{0};
  std::thread audio([&] {
    while (!done)
    {
      WDL_MutexLock lock(plug.GetMutex());
      const double a = gain->value;
      if (!IsOneOf(a, 0.0, -61.0) || gain->value != a) tornInBlock.fetch_add(1);  // stable for the block
    }
  });
  for (int i = 0; i < kChanges; ++i) plug.SetParameterFromGUI(0, i % 2 ? 1.0 : 0.0);
  done = true;
  audio.join();
  EXPECT_EQ(0, tornInBlock);
  EXPECT_EQ(kChanges, plug.informs);
  EXPECT_EQ(kChanges, plug.changes);
}

// Takes the core's mutex in its idle hook, as a plug-in's hook must if it needs it.
class LockingIdlePlug : public TestPlug
{
public:
  using TestPlug::TestPlug;
  void OnPlugIdle() override
  {
    WDL_MutexLock lock(&mutex);
    plugIdleCalls.fetch_add(1);
  }
};

TEST(GraphicsThreadTest, IdleThreadCallsTheHookUntilTheSurfaceIsDestroyed)
{
  LockingIdlePlug plug(0);
  TestGraphics* g = new TestGraphics(&plug, 10, 10);
  EXPECT_TRUE(g->IdleThreadRunning());
  while (plug.plugIdleCalls < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  {
    // The editor runs its cycle meanwhile, holding nothing the idle thread waits for.
    IRECT area;
    g->IsDirty(&area);
  }
  delete g;  // stops and joins the idle thread
  const int calls = plug.plugIdleCalls;
  EXPECT_GE(calls, 3);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(calls, plug.plugIdleCalls);
}

TEST(GraphicsThreadTest, SurfaceOwnedByTheCoreStopsItsIdleThreadWithIt)
{
  std::atomic<int> calls{0};
  {
    LockingIdlePlug plug(1);
    plug.GetParam(0)->InitDouble("Gain", 0.0, -61.0, 0.0, 0.1, "dB", "", 1.0);
    TestGraphics* g = new TestGraphics(&plug, 10, 10);
    g->AttachControl(new TestControl(&plug, IRECT(0, 0, 5, 5), 0));
    plug.AttachGraphics(g);
    while (plug.plugIdleCalls < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    calls = plug.plugIdleCalls.load();
  }
  EXPECT_GE(calls, 2);
}

}  // namespace
