// The audio thread processes blocks while other threads restore state and change
// parameters under the instance mutex, and a drawing thread reads values without it.
#include "TestPlug.h"
#include "ThreadRace.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// The parameters span 0 to 1000, so the values the writers below use, 0 to 999 and 500 to 899,
// need no clamping.
constexpr int kParams = 14;
constexpr int kFrames = 64;
constexpr int kBlocks = 5000;
constexpr int kRestores = 2000;
constexpr int kDraws = kRestores * 10;
// ThreadRace is built with this count, and five threads below call Run, so adding or removing a
// thread has to change it too.
constexpr int kSides = 5;  // audio, restorer, automation, saver, drawing

// Checks inside each block that every parameter holds the same value: a restore writes
// whole sets, so a block that saw a mix would have run in the middle of one.
class ConsistencyPlug : public TestPlug
{
public:
  ConsistencyPlug() : TestPlug(kParams)
  {
    for (int i = 0; i < kParams; ++i) GetParam(i)->InitDouble("p", 0.0, 0.0, 1000.0, 1.0, "", "", 1.0);
  }

  // Replaces TestPlug's version, so paramChanges does not grow over thousands of calls. The
  // automation thread already holds the mutex here, so the lock has to nest.
  void OnParamChange(int paramIdx) override
  {
    WDL_MutexLock lock(&mutex);
    lastChanged = paramIdx;
  }

  void ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames) override
  {
    // Exact comparison works because a writer stores the same double in all 14 parameters.
    const double first = GetParam(0)->value;
    for (int i = 1; i < kParams; ++i)
      if (GetParam(i)->value != first) mixedBlocks.fetch_add(1);
    IPlugBase::ProcessDoubleReplacing(inputs, outputs, nFrames);
    processCalls.fetch_add(1);
  }

  std::atomic<int> mixedBlocks{0};
  int lastChanged = -1;
};

void RenderBlocks(ConsistencyPlug& plug, ThreadRace& race)
{
  std::vector<float> in0(kFrames, 0.5f), in1(kFrames, -0.5f), out0(kFrames), out1(kFrames);
  float* inputs[] = {in0.data(), in1.data()};
  float* outputs[] = {out0.data(), out1.data()};
  race.Run(kBlocks, [&](int block) {
    plug.SetInputChannelConnections(0, 2, true);
    plug.SetOutputChannelConnections(0, 2, true);
    // Held from attaching the buffers to the end of the block, so the buffers, the bypass flag and
    // the parameter values belong together.
    WDL_MutexLock lock(plug.GetMutex());
    plug.AttachInputBuffers(0, 2, inputs, kFrames);
    plug.AttachOutputBuffers(0, 2, outputs);
    plug.isBypassed = block % 7 == 0;
    if (plug.isBypassed)
      plug.PassThroughBuffers(0.0f, kFrames);
    else
      plug.ProcessBuffers(0.0f, kFrames);
  });
}
}  // namespace

TEST(CoreThreads, RestoresAndChangesNeverSplitABlock)
{
  ConsistencyPlug plug;
  plug.SetBlockSize(kFrames);
  ThreadRace race(kSides);
  std::thread audio([&] { RenderBlocks(plug, race); });

  std::thread restorer([&] {
    race.Run(kRestores, [&](int r) {
      ByteChunk chunk;
      // Goes from 0 to 999 and starts again; the same value goes into each of the 14 slots.
      const double v = r % 1000;
      for (int i = 0; i < kParams; ++i) chunk.Put(&v);
      plug.UnserializeState(&chunk, 0);
    });
  });

  std::thread automation([&] {
    race.Run(kRestores, [&](int r) {
      // One lock spans the whole set; locking per parameter would let a block run between two
      // writes and count as mixed.
      WDL_MutexLock lock(plug.GetMutex());
      const double v = 500 + r % 400;
      for (int i = 0; i < kParams; ++i)
      {
        plug.GetParam(i)->value = v;
        plug.OnParamChange(i);
      }
    });
  });

  std::thread saver([&] {
    race.Run(kRestores, [&](int) {
      ByteChunk chunk;
      plug.SerializeState(&chunk);
      EXPECT_EQ(chunk.Size(), kParams * 8);
    });
  });

  std::thread drawing([&] {
    race.Run(kDraws, [&](int r) {
      const IParam* param = plug.GetParam(r % kParams);
      char text[IParam::kTextSize];
      param->GetDisplayForHost(param->value, false, text, true);
      // This reads the value again, perhaps after another write, so the result is checked only
      // against its range and not against the text.
      const double normalized = param->GetNormalized();
      EXPECT_TRUE(normalized >= 0.0 && normalized <= 1.0);
    });
  });

  restorer.join();
  automation.join();
  saver.join();
  drawing.join();
  audio.join();
  EXPECT_EQ(plug.mixedBlocks.load(), 0);
  EXPECT_GE(plug.processCalls.load(), 1);
  // Automation notifies in index order and ends on 13. A restore has to end there too, since
  // either thread may finish last.
  EXPECT_EQ(plug.lastChanged, kParams - 1);
}
