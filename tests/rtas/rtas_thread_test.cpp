// Rendering on one thread while other host threads automate controls and save, restore
// and compare the settings chunk: the instance mutex orders them; no library lock is
// taken by the render thread.
#include "RtasFixture.h"
#include "fourcc.h"

#include <atomic>
#include <thread>
#include <vector>

namespace
{
constexpr int kBlocks = 3000;
constexpr int kFrames = 64;
constexpr int32_t kChunkId = FourCC("KV04");

void RenderBlocks(int32_t instance, std::atomic<int>& failures, std::atomic<bool>& done)
{
  StereoBlock block(kFrames);
  for (int i = 0; i < kBlocks; ++i)
  {
    if (DigiRender(instance, block.inputs, block.outputs, kFrames, 2, 2) != DIGI_OK) failures.fetch_add(1);
  }
  done.store(true);
}

void AutomateControls(int32_t instance, std::atomic<int>& failures, const std::atomic<bool>& done)
{
  for (int32_t step = 0; !done.load(); ++step)
  {
    const int32_t control = 2 + step % TestPlug::kNumParams;
    if (DigiSetControlValue(instance, control, step * 7919) != DIGI_OK) failures.fetch_add(1);
    if (DigiSetControlValue(instance, 1, (step & 64) ? 2147483647 : -2147483647 - 1) != DIGI_OK) failures.fetch_add(1);
    double reading = 0.0;
    if (DigiGetMeterReading(instance, &reading) != DIGI_OK) failures.fetch_add(1);
  }
}

void SaveAndRestoreChunks(int32_t instance, std::atomic<int>& failures, const std::atomic<bool>& done)
{
  std::vector<unsigned char> record(512);
  while (!done.load())
  {
    int32_t written = 0;
    int32_t equal = 0;
    if (DigiGetChunk(instance, kChunkId, record.data(), 512, &written) != DIGI_OK) failures.fetch_add(1);
    if (DigiCompareChunk(instance, record.data(), written, &equal) != DIGI_OK) failures.fetch_add(1);
    if (DigiSetChunk(instance, kChunkId, record.data(), written) != DIGI_OK) failures.fetch_add(1);
    if (DigiIdle(instance) != DIGI_OK) failures.fetch_add(1);
  }
}
}  // namespace

TEST_F(RtasFixture, RenderWhileAutomatingAndRestoring)
{
  const int32_t instance = Create();
  std::atomic<int> failures{0};
  std::atomic<bool> done{false};
  std::thread render(RenderBlocks, instance, std::ref(failures), std::ref(done));
  std::thread automate(AutomateControls, instance, std::ref(failures), std::cref(done));
  std::thread chunks(SaveAndRestoreChunks, instance, std::ref(failures), std::cref(done));
  render.join();
  automate.join();
  chunks.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_GT(PlugOf(instance).paramChanges.load(), 0);
}

TEST_F(RtasFixture, EditorChangesWhileRenderingWithTokenChannel)
{
  const int32_t instance = Create(DIGI_INSTANCE_TOKEN_CHANNEL);
  TestPlug& plug = PlugOf(instance);
  std::atomic<int> failures{0};
  std::atomic<bool> done{false};
  std::thread render(RenderBlocks, instance, std::ref(failures), std::ref(done));
  std::thread editor([&] {
    for (int step = 0; !done.load(); ++step)
    {
      const int paramIdx = step % TestPlug::kNumParams;
      plug.BeginInformHostOfParamChange(paramIdx);
      {
        WDL_MutexLock lock(plug.GetMutex());
        plug.GetParam(paramIdx)->value = plug.GetParam(paramIdx)->min;
        plug.InformHostOfParamChange(paramIdx, 0.0);
      }
      plug.EndInformHostOfParamChange(paramIdx);
    }
  });
  std::thread idle([&] {
    while (!done.load())
    {
      if (DigiIdle(instance) != DIGI_OK) failures.fetch_add(1);
    }
  });
  render.join();
  editor.join();
  idle.join();
  EXPECT_EQ(failures.load(), 0);
}
