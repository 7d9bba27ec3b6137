// Rendering on one thread while other host threads automate controls, save, restore
// and compare the settings chunk, or open, draw and close the editor: the instance mutex
// orders them; no library lock is taken by the render thread. The threads run as the
// sides of a race, so they surely overlap.
#include "RecordingGraphics.h"
#include "RtasFixture.h"
#include "Scripted/Screen.h"
#include "ThreadRace.h"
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

// The render thread and the other threads, two unless said otherwise.
struct Race
{
  explicit Race(int threads = 3) : sides(threads), othersShort(threads - 1) {}

  ThreadRace sides;
  std::atomic<int> failures{0};
  std::atomic<int> othersShort;    // other threads that have not yet made kRounds rounds
  std::atomic<int> roundsMade{0};  // by all the other threads together

  void Check(int32_t result)
  {
    if (result != DIGI_OK) failures.fetch_add(1);
  }

  // Runs round() at least kRounds times, until every side has made its rounds.
  void Repeat(const std::function<void(int)>& round) { sides.Run(kRounds, Counted(round)); }

  // Runs round() exactly kRounds times, for rounds that queue work for another side.
  void RepeatOnly(const std::function<void(int)>& round) { sides.RunOnly(kRounds, Counted(round)); }

  void Render(int32_t instance)
  {
    StereoBlock block(kFrames);
    sides.Run(kBlocks, [&](int) {
      const int roundsBefore = roundsMade.load();
      Check(DigiRender(instance, block.inputs, block.outputs, kFrames, 2, 2));
      // The instance mutex is not fair: a render loop that takes it back at once could keep
      // the other threads from it. The next block waits until one of them made a round.
      while (othersShort.load() > 0 && roundsMade.load() == roundsBefore) std::this_thread::yield();
    });
  }

private:
  std::function<void(int)> Counted(const std::function<void(int)>& round)
  {
    return [this, round](int i) {
      round(i);
      roundsMade.fetch_add(1);
      if (i + 1 == kRounds) othersShort.fetch_sub(1);
    };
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

// One round of the host's user-interface thread: the editor's size, the window port
// given, a draw request, the editor's timer tick and paint, the port taken away.
void ShowAndCloseEditor(Race& race, int32_t instance, CGrafPtr port, RecordingGraphics& editor)
{
  DigiRect rect{};
  race.Check(DigiGetViewRect(instance, &rect));
  race.Check(DigiSetViewPort(instance, port));
  race.Check(DigiDrawView(instance, &rect));
  IRECT dirty;
  if (editor.IsDirty(&dirty)) editor.Draw(&dirty);
  race.Check(DigiSetViewPort(instance, nullptr));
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
  Race race;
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
  Race race;
  // Each change queues a control token for the idle thread: if the editor went on until the
  // idle thread is done, a slow idle thread would find ever more tokens in every round.
  std::thread editor([&] { race.RepeatOnly([&](int step) { EditParameter(plug, step); }); });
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
  Race race;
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

// This test's own thread is the host's user-interface thread: it makes the window and
// drives the editor while the render thread feeds the editor's meter.
TEST_F(RtasFixture, EditorOpensDrawsAndClosesWhileRendering)
{
  TestPlug::SetNextLayout(TestPlug::Layout::WithEditor);
  const int32_t instance = Create();
  RecordingGraphics& editor = *PlugOf(instance).Editor();
  WindowRef window = macos::CreateHostWindow(macos::WindowDescription());
  CGrafPtr port = GetWindowPort(window);
  macos::SetPortOrigin(port, -20, -30);
  const long violations = macos::ThreadViolationCount();
  Race race(2);
  std::thread render([&] { race.Render(instance); });
  race.Repeat([&](int) { ShowAndCloseEditor(race, instance, port, editor); });
  render.join();
  EXPECT_EQ(race.failures.load(), 0);
  EXPECT_GE(editor.opens.size(), static_cast<size_t>(kRounds));
  EXPECT_EQ(editor.closes, static_cast<int>(editor.opens.size()));
  EXPECT_EQ(editor.opens.back().x, 20);
  EXPECT_EQ(editor.opens.back().y, 30);
  EXPECT_EQ(macos::ThreadViolationCount(), violations);
  EXPECT_EQ(DigiFreeInstance(instance), DIGI_OK);
  DisposeWindow(window);
}
