// Rendering on one thread while other host threads automate controls and save, restore
// and compare the settings chunk: the instance mutex orders them; no library lock is
// taken by the render thread. The render thread keeps going until every other thread
// has made its rounds, so the threads surely overlap.
#include "RtasFixture.h"
#include "fourcc.h"

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace
{
constexpr int kBlocks = 2000;
constexpr int kRounds = 300;
constexpr int kFrames = 64;
constexpr int32_t kChunkId = FourCC("KV04");

struct Race
{
  explicit Race(int otherThreads) : busyThreads(otherThreads) {}

  std::atomic<int> failures{0};
  std::atomic<bool> done{false};
  std::atomic<int> busyThreads;  // threads that have not yet made kRounds rounds
  std::atomic<int> roundsMade{0};  // by all the other threads together

  void Check(int32_t result)
  {
    if (result != DIGI_OK) failures.fetch_add(1);
  }

  // Runs round() until rendering is done, at least kRounds times.
  void Repeat(const std::function<void(int)>& round)
  {
    for (int rounds = 0; rounds < kRounds || !done.load(); ++rounds)
    {
      round(rounds);
      roundsMade.fetch_add(1);
      if (rounds + 1 == kRounds) busyThreads.fetch_sub(1);
    }
  }

  void Render(int32_t instance)
  {
    StereoBlock block(kFrames);
    for (int i = 0; i < kBlocks || busyThreads.load() > 0; ++i)
    {
      const int roundsBefore = roundsMade.load();
      Check(DigiRender(instance, block.inputs, block.outputs, kFrames, 2, 2));
      // The instance mutex is not fair: a render loop that takes it back at once could keep
      // the other threads from it. The next block waits until one of them made a round.
      while (busyThreads.load() > 0 && roundsMade.load() == roundsBefore) std::this_thread::yield();
    }
    done.store(true);
  }
};

void AutomateControls(Race& race, int32_t instance, int step)
{
  const int32_t control = 2 + step % TestPlug::kNumParams;
  race.Check(DigiSetControlValue(instance, control, step * 7919));
  race.Check(DigiSetControlValue(instance, 1, (step & 64) ? 2147483647 : -2147483647 - 1));
  double reading = 0.0;
  race.Check(DigiGetMeterReading(instance, &reading));
}

void SaveAndRestoreChunk(Race& race, int32_t instance)
{
  std::vector<unsigned char> record(512);
  int32_t written = 0;
  int32_t equal = 0;
  race.Check(DigiGetChunk(instance, kChunkId, record.data(), 512, &written));
  race.Check(DigiCompareChunk(instance, record.data(), written, &equal));
  race.Check(DigiSetChunk(instance, kChunkId, record.data(), written));
  race.Check(DigiIdle(instance));
}

void EditParameter(TestPlug& plug, int step)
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
}  // namespace

TEST_F(RtasFixture, RenderWhileAutomatingAndRestoring)
{
  const int32_t instance = Create();
  Race race(2);
  std::thread automate([&] { race.Repeat([&](int step) { AutomateControls(race, instance, step); }); });
  std::thread chunks([&] { race.Repeat([&](int) { SaveAndRestoreChunk(race, instance); }); });
  std::thread render([&] { race.Render(instance); });
  render.join();
  automate.join();
  chunks.join();
  EXPECT_EQ(race.failures.load(), 0);
  EXPECT_GT(PlugOf(instance).paramChanges.load(), kRounds);
}

TEST_F(RtasFixture, EditorChangesWhileRenderingWithTokenChannel)
{
  const int32_t instance = Create(DIGI_INSTANCE_TOKEN_CHANNEL);
  TestPlug& plug = PlugOf(instance);
  Race race(2);
  std::thread editor([&] { race.Repeat([&](int step) { EditParameter(plug, step); }); });
  std::thread idle([&] { race.Repeat([&](int) { race.Check(DigiIdle(instance)); }); });
  std::thread render([&] { race.Render(instance); });
  render.join();
  editor.join();
  idle.join();
  EXPECT_EQ(race.failures.load(), 0);
  DigiControlInfo info{};
  for (int32_t control = 2; control < 2 + TestPlug::kNumParams; ++control)
  {
    ASSERT_EQ(DigiGetControlInfo(instance, control, &info), DIGI_OK);
    EXPECT_EQ(info.touchCount, 0);
  }
}

TEST_F(RtasFixture, InstancesComeAndGoWhileAnotherRenders)
{
  const int32_t instance = Create();
  Race race(2);
  const auto createAndFree = [&](int) {
    int32_t other = 0;
    race.Check(DigiCreateInstance(0, kSampleRate, kMaxBlock, 0, &other));
    int32_t count = 0;
    race.Check(DigiGetControlCount(other, &count));
    race.Check(DigiFreeInstance(other));
  };
  std::thread first([&] { race.Repeat(createAndFree); });
  std::thread second([&] { race.Repeat(createAndFree); });
  std::thread render([&] { race.Render(instance); });
  render.join();
  first.join();
  second.join();
  EXPECT_EQ(race.failures.load(), 0);
}
