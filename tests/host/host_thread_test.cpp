// Rendering on the host's real-time thread while other threads automate parameters,
// save and restore chunks and read the meter, as a host does during playback.
#include "BundleTestSupport.h"

#include <atomic>
#include <random>
#include <thread>

namespace {

using namespace bundletest;

const auto* const environment = ::testing::AddGlobalTestEnvironment(new BundleEnvironment);

constexpr int kSmallBlock = 64;

bool allFinite(const AudioBuffer& buffer)
{
  for (int c = 0; c < buffer.channels(); ++c) {
    for (size_t i = 0; i < buffer.frames(); ++i) {
      if (!std::isfinite(buffer.channel(c)[i])) {
        return false;
      }
    }
  }
  return true;
}

// Automates the instance from the calling thread until the renderer is done.
void automateUntilFinished(const PlugInInstance& instance, const RenderThread& renderer, uint32_t seed)
{
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::string error;
  while (!renderer.isFinished()) {
    setNumber(instance, kThreshold, unit(random) * 2.0 - 1.0);
    setNumber(instance, kMode, unit(random) < 0.5 ? 0 : 1);
    setNumber(instance, kDecay, 0.05 + 0.95 * unit(random));
    int32_t dry = 0;
    EXPECT_EQ(entry().controlValueFromNumber(instance.handle(), kDry, -60.0 * unit(random), &dry), DIGI_OK);
    EXPECT_TRUE(instance.automate(kDry, dry, error)) << error;
    const std::vector<uint8_t> saved = chunkOf(instance);
    EXPECT_TRUE(instance.restoreChunk(saved, error)) << error;
    int32_t equal = 0;
    EXPECT_EQ(entry().compareChunk(instance.handle(), saved.data(), static_cast<int32_t>(saved.size()), &equal), DIGI_OK);
    EXPECT_EQ(equal, 1);
    EXPECT_TRUE(instance.setBypass(unit(random) < 0.2, error)) << error;
    EXPECT_EQ(entry().idle(instance.handle()), DIGI_OK);
  }
}

TEST(HostThreads, AutomationAndChunksWhileRendering)
{
  auto instance = makeInstance(kRate, kSmallBlock);
  const AudioBuffer input = joined(stereo(Relation::Uncorrelated, 1.5), stereo(Relation::Antiphase, 1.5));
  AudioBuffer output(2, input.frames(), kRate);
  MeterTrace meter(0.0);
  RenderThread renderer(*instance, input, output, kSmallBlock, &meter);
  std::atomic<bool> stopReading {false};
  std::thread meterReader([&] {
    while (!stopReading.load()) {
      const double reading = instance->meterReading();
      ASSERT_TRUE(reading >= 0.0 && reading <= 1.0);
    }
  });
  renderer.start();
  automateUntilFinished(*instance, renderer, 11);
  EXPECT_EQ(renderer.wait(), DIGI_OK);
  stopReading = true;
  meterReader.join();
  EXPECT_TRUE(allFinite(output));
  for (const MeterReading& reading : meter.readings()) {
    ASSERT_TRUE(reading.meterReading >= 0.0 && reading.meterReading <= 1.0);
  }
}

TEST(HostThreads, AutomationLandsWhileTheRenderGoesOn)
{
  auto instance = makeInstance(kRate, kSmallBlock);
  const AudioBuffer input = stereo(Relation::Uncorrelated, 4.0);
  AudioBuffer output(2, input.frames(), kRate);
  RenderThread renderer(*instance, input, output, 1);
  renderer.start();
  while (renderer.progress() < 0.05) {
    std::this_thread::yield();
  }
  setNumber(*instance, kDry, -61.0);
  setNumber(*instance, kWet, -61.0);
  const bool changedDuringRender = !renderer.isFinished();
  ASSERT_EQ(renderer.wait(), DIGI_OK);
  ASSERT_TRUE(changedDuringRender);
  EXPECT_NE(output.channel(0)[0], 0.0f);
  // Both gains at -61 dB are exactly 0 from the block after the change on.
  EXPECT_EQ(output.channel(0)[output.frames() - 1], 0.0f);
  EXPECT_EQ(output.channel(1)[output.frames() - 1], 0.0f);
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
  firstRenderer.start();
  secondRenderer.start();
  std::thread other([&] { automateUntilFinished(*second, secondRenderer, 5); });
  automateUntilFinished(*first, firstRenderer, 3);
  other.join();
  EXPECT_EQ(firstRenderer.wait(), DIGI_OK);
  EXPECT_EQ(secondRenderer.wait(), DIGI_OK);
  EXPECT_TRUE(allFinite(firstOut));
  EXPECT_TRUE(allFinite(secondOut));
}

}  // namespace
