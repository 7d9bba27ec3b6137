// Rendering on the host's real-time thread while other threads automate parameters,
// save and restore chunks and read the meter, as a host does during playback, and while
// the user-interface thread (this test's main thread) opens, paints and closes the editor.
#include "BundleTestSupport.h"
#include "EditorWindow.h"
#include "Scripted/Screen.h"
#include "ThreadRace.h"

#include <atomic>
#include <random>
#include <thread>

namespace
{

using namespace bundletest;

const auto* const environment = ::testing::AddGlobalTestEnvironment(new BundleEnvironment);

constexpr int kSmallBlock = 64;
constexpr int kAutomationRounds = 100;
constexpr int kMeterReads = 1000;
constexpr int kEditorPaints = 20;
constexpr int kEditorOpenings = 100;

bool allFinite(const AudioBuffer& buffer)
{
  for (int c = 0; c < buffer.channels(); ++c)
  {
    for (size_t i = 0; i < buffer.frames(); ++i)
    {
      if (!std::isfinite(buffer.channel(c)[i]))
      {
        return false;
      }
    }
  }
  return true;
}

// Automates the instance from the calling thread as a side of the race.
void automate(const PlugInInstance& instance, ThreadRace& race, uint32_t seed)
{
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::string error;
  race.Run(kAutomationRounds, [&](int) {
    setNumber(instance, kThreshold, unit(random) * 2.0 - 1.0);
    setNumber(instance, kMode, unit(random) < 0.5 ? 0 : 1);
    setNumber(instance, kDecay, 0.05 + 0.95 * unit(random));
    int32_t dry = 0;
    EXPECT_EQ(entry().controlValueFromNumber(instance.handle(), kDry, -60.0 * unit(random), &dry), DIGI_OK);
    EXPECT_TRUE(instance.automate(kDry, dry, error)) << error;
    const std::vector<uint8_t> saved = chunkOf(instance);
    EXPECT_TRUE(instance.restoreChunk(saved, error)) << error;
    int32_t equal = 0;
    EXPECT_EQ(entry().compareChunk(instance.handle(), saved.data(), static_cast<int32_t>(saved.size()), &equal),
              DIGI_OK);
    EXPECT_EQ(equal, 1);
    EXPECT_TRUE(instance.setBypass(unit(random) < 0.2, error)) << error;
    EXPECT_EQ(entry().idle(instance.handle()), DIGI_OK);
  });
}

// The host's render thread as a side of the race: renders the whole input block by block,
// pass after pass, until it has made one pass and the other sides their rounds. The
// library's result of the first failed block, or DIGI_OK.
int32_t renderPasses(RenderThread& renderer, ThreadRace& race)
{
  int32_t result = DIGI_OK;
  race.Run(1, [&](int) {
    const int32_t pass = renderer.runHere();
    if (result == DIGI_OK)
    {
      result = pass;
    }
  });
  return result;
}

TEST(HostThreads, AutomationAndChunksWhileRendering)
{
  auto instance = makeInstance(kRate, kSmallBlock);
  const AudioBuffer input = joined(stereo(Relation::Uncorrelated, 1.5), stereo(Relation::Antiphase, 1.5));
  AudioBuffer output(2, input.frames(), kRate);
  MeterTrace meter(0.0);
  RenderThread renderer(*instance, input, output, kSmallBlock, &meter);
  ThreadRace race(3);
  int32_t rendered = DIGI_OK;
  std::thread render([&] { rendered = renderPasses(renderer, race); });
  std::thread meterReader([&] {
    race.Run(kMeterReads, [&](int) {
      const double reading = instance->meterReading();
      ASSERT_TRUE(reading >= 0.0 && reading <= 1.0);
    });
  });
  automate(*instance, race, 11);
  render.join();
  meterReader.join();
  EXPECT_EQ(rendered, DIGI_OK);
  EXPECT_TRUE(allFinite(output));
  for (const MeterReading& reading : meter.readings())
  {
    ASSERT_TRUE(reading.meterReading >= 0.0 && reading.meterReading <= 1.0);
  }
}

// The render thread waits before its last tenth until the change has landed, so the
// change lands during the render whatever the schedule, and its end shows it.
TEST(HostThreads, AutomationLandsWhileTheRenderGoesOn)
{
  auto instance = makeInstance(kRate, kSmallBlock);
  const AudioBuffer input = stereo(Relation::Uncorrelated, 4.0);
  AudioBuffer output(2, input.frames(), kRate);
  const size_t frames = input.frames();
  WaitableCount rendering;
  WaitableCount landed;
  std::atomic<int> failedBlocks{0};
  std::thread renderer([&] {
    float* in[2] = {};
    float* out[2] = {};
    for (size_t frame = 0; frame < frames; ++frame)
    {
      if (frame == frames / 20)
      {
        rendering.Add();
      }
      if (frame == frames - frames / 10)
      {
        landed.WaitFor(1);
      }
      for (int c = 0; c < 2; ++c)
      {
        in[c] = const_cast<float*>(input.channel(c)) + frame;
        out[c] = output.channel(c) + frame;
      }
      if (instance->render(in, out, 1, 2, 2) != DIGI_OK)
      {
        failedBlocks.fetch_add(1);
      }
    }
  });
  rendering.WaitFor(1);
  setNumber(*instance, kDry, -61.0);
  setNumber(*instance, kWet, -61.0);
  landed.Add();
  renderer.join();
  ASSERT_EQ(failedBlocks.load(), 0);
  EXPECT_NE(output.channel(0)[0], 0.0f);
  // Both gains at -61 dB are exactly 0 from the block after the change on.
  EXPECT_EQ(output.channel(0)[frames - 1], 0.0f);
  EXPECT_EQ(output.channel(1)[frames - 1], 0.0f);
}

TEST(HostThreads, TwoInstancesRenderingWhileTheHostAutomatesBoth)
{
  auto first = makeInstance(kRate, kSmallBlock);
  auto second = makeInstance(48000, kSmallBlock);
  const AudioBuffer input = stereo(Relation::Identical, 2.0);
  AudioBuffer firstOut(2, input.frames(), kRate);
  AudioBuffer secondOut(2, input.frames(), kRate);
  RenderThread firstRenderer(*first, input, firstOut, kSmallBlock);
  RenderThread secondRenderer(*second, input, secondOut, kSmallBlock);
  ThreadRace race(4);
  int32_t firstRendered = DIGI_OK;
  int32_t secondRendered = DIGI_OK;
  std::thread firstRender([&] { firstRendered = renderPasses(firstRenderer, race); });
  std::thread secondRender([&] { secondRendered = renderPasses(secondRenderer, race); });
  std::thread other([&] { automate(*second, race, 5); });
  automate(*first, race, 3);
  other.join();
  firstRender.join();
  secondRender.join();
  EXPECT_EQ(firstRendered, DIGI_OK);
  EXPECT_EQ(secondRendered, DIGI_OK);
  EXPECT_TRUE(allFinite(firstOut));
  EXPECT_TRUE(allFinite(secondOut));
}

// The user-interface thread paints the open editor, tick after tick, while the render
// thread renders and the automation thread changes parameters and chunks.
TEST(HostThreads, EditorPaintsWhileRenderingAndAutomationGoOn)
{
  auto instance = makeInstance(kRate, kSmallBlock);
  EditorWindow editor(*instance);
  std::string error;
  ASSERT_TRUE(editor.open(EditorWindowOptions(), error)) << error;
  const AudioBuffer input = stereo(Relation::Uncorrelated, 1.0);
  AudioBuffer output(2, input.frames(), kRate);
  RenderThread renderer(*instance, input, output, kSmallBlock);
  ThreadRace race(3);
  int32_t rendered = DIGI_OK;
  std::thread render([&] { rendered = renderPasses(renderer, race); });
  std::thread automation([&] { automate(*instance, race, 7); });
  const long paintsBefore = editor.paintCount();
  race.Run(kEditorPaints, [&](int) { EXPECT_TRUE(editor.paintCurrentState(error)) << error; });
  render.join();
  automation.join();
  EXPECT_EQ(rendered, DIGI_OK);
  EXPECT_TRUE(allFinite(output));
  EXPECT_GE(editor.paintCount() - paintsBefore, kEditorPaints);
  EXPECT_EQ(macos::ThreadViolationCount(), 0);
}

// Each opening makes a window, gives its port, paints, takes the port away and disposes
// of the window while the render thread goes on; nothing is left behind by any of them.
TEST(HostThreads, EditorOpensAndClosesAHundredTimesWhileRendering)
{
  auto instance = makeInstance(kRate, kSmallBlock);
  const AudioBuffer input = joined(stereo(Relation::Identical, 0.5), stereo(Relation::Antiphase, 0.5));
  AudioBuffer output(2, input.frames(), kRate);
  RenderThread renderer(*instance, input, output, kSmallBlock);
  const size_t timersBefore = macos::InstalledTimerCount();
  long objectsAfterFirstClose = -1;
  ThreadRace race(2);
  int32_t rendered = DIGI_OK;
  std::thread render([&] { rendered = renderPasses(renderer, race); });
  race.Run(kEditorOpenings, [&](int round) {
    {
      EditorWindow editor(*instance);
      std::string error;
      ASSERT_TRUE(editor.open(EditorWindowOptions(), error)) << error;
      EXPECT_GT(macos::InstalledTimerCount(), timersBefore);
      EXPECT_TRUE(editor.paintCurrentState(error)) << error;
    }
    EXPECT_EQ(macos::InstalledTimerCount(), timersBefore);
    if (round == 0)
    {
      objectsAfterFirstClose = macos::LiveObjectCount();
    }
    EXPECT_EQ(macos::LiveObjectCount(), objectsAfterFirstClose) << "after opening " << round + 1;
  });
  render.join();
  EXPECT_EQ(rendered, DIGI_OK);
  EXPECT_TRUE(allFinite(output));
  EXPECT_EQ(macos::ThreadViolationCount(), 0);
}

// A source that holds the render thread at the start of one block until the test lets it
// go on, so that the test knows which block is in hand.
class HeldSource : public AudioSource
{
public:
  HeldSource(const AudioBuffer& audio, int heldBlock) : source(audio), held(heldBlock) {}

  int channels() const override { return source.channels(); }
  int sampleRate() const override { return source.sampleRate(); }
  size_t frames() const override { return source.frames(); }
  // Audio thread.
  bool read(float* const* channels, size_t frames, std::string& error) override
  {
    if (blocksRead++ == held)
    {
      reached.Add();
      released.WaitFor(1);
    }
    return source.read(channels, frames, error);
  }

  WaitableCount reached;
  WaitableCount released;

private:
  BufferSource source;
  const int held;
  int blocksRead = 0;
};

TEST(HostThreads, AStoppedRenderEndsAfterTheBlockInHand)
{
  constexpr int kHeldBlock = 10;
  auto instance = makeInstance(kRate, kSmallBlock);
  const AudioBuffer input = stereo(Relation::Uncorrelated, 1.0);
  HeldSource source(input, kHeldBlock);
  AudioBuffer output(2, input.frames(), kRate);
  BufferSink sink(output);
  RenderThread renderer(*instance, source, sink, 2, kSmallBlock);
  renderer.start();
  source.reached.WaitFor(1);
  renderer.stop();
  source.released.Add();
  EXPECT_EQ(renderer.wait(), DIGI_OK);
  EXPECT_TRUE(renderer.isFinished());
  EXPECT_EQ(renderer.secondsDone(), static_cast<double>((kHeldBlock + 1) * kSmallBlock) / kRate);
  EXPECT_TRUE(renderer.streamError().empty()) << renderer.streamError();
}

}  // namespace
