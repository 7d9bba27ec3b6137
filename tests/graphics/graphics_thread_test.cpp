#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "TestControl.h"
#include "TestGraphics.h"
#include "TestPlug.h"
#include "ThreadRace.h"

namespace
{

constexpr double kLow = 0.1;
constexpr double kHigh = 0.9;
constexpr int kSamples = 200000;
constexpr int kDraws = 50;  // the editor's draws while the other side is at work

bool IsOneOf(double v, double a, double b)
{
  return v == a || v == b;
}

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
  {}
  bool Draw(IGraphics* g) override
  {
    if (!IsOneOf(GetValue(), a, b)) torn.fetch_add(1);
    return TestControl::Draw(g);
  }
  std::atomic<int> torn{0};

private:
  double a, b;
};

// The UI thread's timer and paint as a side of the race: it goes on until the control has
// been drawn kDraws times and the other side has made its rounds. eachCycle runs first in
// every cycle.
template <typename Cycle>
void RunUpdateCycles(TestGraphics& g, const TestControl& control, ThreadRace& race, Cycle&& eachCycle)
{
  bool drawnEnough = false;
  while (!drawnEnough || race.Going())
  {
    eachCycle();
    IRECT area;
    if (g.IsDirty(&area)) g.Draw(&area);
    if (!drawnEnough && control.draws >= kDraws)
    {
      drawnEnough = true;
      race.Arrive();
    }
  }
}

TEST(GraphicsThreadTest, MeterFedPerSampleWhileTheEditorRedraws)
{
  CountingPlug plug(0);
  TestGraphics g(&plug, 100, 100);
  ValueProbe* meter = new ValueProbe(&plug, IRECT(10, 10, 20, 90), -1, kLow, kHigh);
  const int meterIdx = g.AttachControl(meter);
  g.SetControlFromPlug(meterIdx, kLow);  // its default, set before audio runs
  ThreadRace race(2);
  std::thread audio([&] {
    race.Run(kSamples, [&](int i) {
      WDL_MutexLock lock(plug.GetMutex());
      g.SetControlFromPlug(meterIdx, i % 3 ? kHigh : kLow);
    });
  });
  RunUpdateCycles(g, *meter, race, [] {});
  audio.join();
  EXPECT_EQ(0, meter->torn);
  EXPECT_GE(meter->draws, kDraws);
}

TEST(GraphicsThreadTest, AutomationPushesWhileTheEditorRedrawsAndReadsTheParameter)
{
  CountingPlug plug(1);
  IParam* gain = plug.GetParam(0);
  gain->InitDouble("Gain", -61.0, -61.0, 0.0, 0.1, "dB", "", 1.0);
  TestGraphics g(&plug, 100, 100);
  ValueProbe* knob = new ValueProbe(&plug, IRECT(10, 10, 50, 50), 0, 0.0, 1.0);
  g.AttachControl(knob);
  ThreadRace race(2);
  std::atomic<int> tornParams{0};
  std::thread automation([&] {
    race.Run(kSamples / 10, [&](int i) {
      WDL_MutexLock lock(plug.GetMutex());
      const double value = i % 2 ? 0.0 : -61.0;
      gain->value = value;
      g.SetParameterFromPlug(0, value, false);
    });
  });
  RunUpdateCycles(g, *knob, race, [&] {
    if (!IsOneOf(gain->value, 0.0, -61.0)) tornParams.fetch_add(1);
  });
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
  constexpr int kBlocks = 2000;
  ThreadRace race(2);
  std::atomic<int> tornInBlock{0};
  std::thread audio([&] {
    race.Run(kBlocks, [&](int) {
      WDL_MutexLock lock(plug.GetMutex());
      const double a = gain->value;
      if (!IsOneOf(a, 0.0, -61.0) || gain->value != a) tornInBlock.fetch_add(1);  // stable for the block
    });
  });
  const int changes = race.Run(kChanges, [&](int i) { plug.SetParameterFromGUI(0, i % 2 ? 1.0 : 0.0); });
  audio.join();
  EXPECT_EQ(0, tornInBlock);
  EXPECT_EQ(changes, plug.informs);
  EXPECT_EQ(changes, plug.changes);
}

// Sets its flag when it is destroyed. Made thread_local, it tells that its thread has
// ended: a thread's thread_local objects are destroyed before joining it returns.
class ThreadEndMark
{
public:
  explicit ThreadEndMark(std::atomic<bool>& ended) : ended(ended) {}
  ~ThreadEndMark() { ended = true; }

private:
  std::atomic<bool>& ended;
};

// Takes the core's mutex in its idle hook, as a plug-in's hook must if it needs it. The test
// waits for a number of the hook's calls, and learns when the thread that made them ended.
class LockingIdlePlug : public TestPlug
{
public:
  LockingIdlePlug(int nParams, std::atomic<bool>& idleThreadEnded) : TestPlug(nParams), idleThreadEnded(idleThreadEnded)
  {}
  // Stops the idle thread while this object is still whole, as TestPlug does for itself.
  ~LockingIdlePlug() override
  {
    if (GetGUI()) GetGUI()->CloseThread();
  }
  void OnPlugIdle() override
  {
    thread_local ThreadEndMark endOfTheIdleThread(idleThreadEnded);
    WDL_MutexLock lock(&mutex);
    plugIdleCalls.fetch_add(1);
    idleCalls.Add();
  }
  void WaitForIdleCalls(int calls) { idleCalls.WaitFor(calls); }

private:
  std::atomic<bool>& idleThreadEnded;
  WaitableCount idleCalls;
};

TEST(GraphicsThreadTest, IdleThreadCallsTheHookUntilTheSurfaceIsDestroyed)
{
  std::atomic<bool> idleThreadEnded{false};
  LockingIdlePlug plug(0, idleThreadEnded);
  TestGraphics* g = new TestGraphics(&plug, 10, 10);
  EXPECT_TRUE(g->IdleThreadRunning());
  plug.WaitForIdleCalls(3);
  {
    // The editor runs its cycle meanwhile, holding nothing the idle thread waits for.
    IRECT area;
    g->IsDirty(&area);
  }
  EXPECT_FALSE(idleThreadEnded);
  delete g;  // stops and joins the idle thread
  const int calls = plug.plugIdleCalls;
  EXPECT_GE(calls, 3);
  EXPECT_TRUE(idleThreadEnded);  // so no call can follow
  EXPECT_EQ(calls, plug.plugIdleCalls);
}

TEST(GraphicsThreadTest, SurfaceOwnedByTheCoreStopsItsIdleThreadWithIt)
{
  std::atomic<int> calls{0};
  std::atomic<bool> idleThreadEnded{false};
  {
    LockingIdlePlug plug(1, idleThreadEnded);
    plug.GetParam(0)->InitDouble("Gain", 0.0, -61.0, 0.0, 0.1, "dB", "", 1.0);
    TestGraphics* g = new TestGraphics(&plug, 10, 10);
    g->AttachControl(new TestControl(&plug, IRECT(0, 0, 5, 5), 0));
    plug.AttachGraphics(g);
    plug.WaitForIdleCalls(2);
    calls = plug.plugIdleCalls.load();
  }
  EXPECT_GE(calls, 2);
  EXPECT_TRUE(idleThreadEnded);
}

}  // namespace
