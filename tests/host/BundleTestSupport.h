#pragma once
// Shared by the end-to-end suites: the built bundle, loaded once per test program through
// its entry points as quorlin-host loads it, and small helpers around instances.
#include "AudioBuffer.h"
#include "MeterTrace.h"
#include "PlugInInstance.h"
#include "PlugInLibrary.h"
#include "RenderThread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace bundletest
{

constexpr int kRate = 44100;
constexpr int kMaxBlock = 1024;
constexpr double kDryGain = 0.5011872336272791;  // -6 dB, the default of "Dry" and "Wet"
constexpr int32_t kControlMin = INT32_MIN;
constexpr int32_t kControlMax = INT32_MAX;

// Parameter controls, numbered as the host sees them (parameter index + 2).
enum Control : int32_t
{
  kBypass = 1,
  kDry = 2,
  kWet = 3,
  kThreshold = 4,
  kMode = 5,
  kDecay = 6,
  kDummy1 = 7,
  kLastControl = 15,
};

class BundleEnvironment : public ::testing::Environment
{
public:
  void SetUp() override
  {
    slot() = std::make_unique<PlugInLibrary>();
    std::string error;
    ASSERT_TRUE(slot()->load(QUORLIN_TEST_BUNDLE, error)) << error;
  }
  void TearDown() override { slot().reset(); }

  static PlugInLibrary& library() { return *slot(); }

private:
  static std::unique_ptr<PlugInLibrary>& slot()
  {
    static std::unique_ptr<PlugInLibrary> loaded;
    return loaded;
  }
};

inline const DigiEntryPoints& entry()
{
  return BundleEnvironment::library().entry();
}

inline std::unique_ptr<PlugInInstance> makeInstance(int rate = kRate, int maxBlock = kMaxBlock, int32_t flags = 0)
{
  auto instance = std::make_unique<PlugInInstance>(BundleEnvironment::library());
  std::string error;
  EXPECT_TRUE(instance->create(rate, maxBlock, error, 0, flags)) << error;
  return instance;
}

inline void setNumber(const PlugInInstance& instance, int32_t control, double number)
{
  int32_t value = 0;
  ASSERT_EQ(entry().controlValueFromNumber(instance.handle(), control, number, &value), DIGI_OK);
  ASSERT_EQ(entry().setControlValue(instance.handle(), control, value), DIGI_OK);
}

inline std::vector<uint8_t> chunkOf(const PlugInInstance& instance)
{
  std::vector<uint8_t> record;
  std::string error;
  EXPECT_TRUE(instance.saveChunk(record, error)) << error;
  return record;
}

inline double chunkParameter(const std::vector<uint8_t>& record, int index)
{
  double value = 0.0;
  std::memcpy(&value, record.data() + DIGI_CHUNK_HEADER_SIZE + index * sizeof(double), sizeof value);
  return value;
}

// Renders the whole buffer in blocks on the calling thread; the meter trace keeps every block.
inline AudioBuffer renderAll(const PlugInInstance& instance, const AudioBuffer& input, int blockSize,
                             MeterTrace* meter = nullptr, int outputs = 2)
{
  AudioBuffer output(outputs, input.frames(), input.sampleRate());
  RenderThread renderer(instance, input, output, blockSize, meter);
  EXPECT_EQ(renderer.runHere(), DIGI_OK);
  return output;
}

// Noise in -amplitude..amplitude, deterministic for a seed.
inline std::vector<float> noise(size_t frames, uint32_t seed, float amplitude = 0.25f)
{
  std::vector<float> samples(frames);
  for (float& sample : samples)
  {
    seed = seed * 1664525u + 1013904223u;
    sample = amplitude * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
  }
  return samples;
}

enum class Relation
{
  Identical,
  Antiphase,
  Uncorrelated,
  Silent,
};

// A stereo buffer whose channels stand in the given relation.
inline AudioBuffer stereo(Relation relation, double seconds, int rate = kRate, uint32_t seed = 1)
{
  const size_t frames = static_cast<size_t>(seconds * rate);
  AudioBuffer buffer(2, frames, rate);
  if (relation == Relation::Silent)
  {
    return buffer;
  }
  const std::vector<float> left = noise(frames, seed);
  const std::vector<float> right = noise(frames, seed * 7919u + 17u);
  for (size_t i = 0; i < frames; ++i)
  {
    buffer.channel(0)[i] = left[i];
    buffer.channel(1)[i] = relation == Relation::Identical   ? left[i]
                           : relation == Relation::Antiphase ? -left[i]
                                                             : right[i];
  }
  return buffer;
}

// The first buffer followed by the second, at the first's rate.
inline AudioBuffer joined(const AudioBuffer& first, const AudioBuffer& second)
{
  AudioBuffer both(first.channels(), first.frames() + second.frames(), first.sampleRate());
  for (int c = 0; c < first.channels(); ++c)
  {
    std::memcpy(both.channel(c), first.channel(c), first.frames() * sizeof(float));
    std::memcpy(both.channel(c) + first.frames(), second.channel(c), second.frames() * sizeof(float));
  }
  return both;
}

}  // namespace bundletest
