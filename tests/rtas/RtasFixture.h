#pragma once
// Loads the bundle's group through the library's entry routines and makes instances of
// the test plug-in, reaching the process and the plug-in behind a handle.
#include "CProcessGroup.h"
#include "DigiHostApi.h"
#include "IPlugProcessRTAS.h"
#include "TestPlug.h"

#include <gtest/gtest.h>

#include <vector>

class RtasFixture : public ::testing::Test
{
protected:
  static constexpr int32_t kSampleRate = 48000;
  static constexpr int32_t kMaxBlock = 256;
  static constexpr int32_t kBypassOff = -2147483647 - 1;
  static constexpr int32_t kBypassOn = 2147483647;

  void SetUp() override
  {
    TestPlug::SetNextLayout(TestPlug::Layout::Quorlin);
    ASSERT_EQ(DigiLoad(), DIGI_OK);
  }

  void TearDown() override
  {
    EXPECT_EQ(DigiUnload(), DIGI_OK);
    TestPlug::SetNextLayout(TestPlug::Layout::Quorlin);
  }

  int32_t Create(int32_t flags = 0, int32_t maxBlock = kMaxBlock)
  {
    int32_t instance = 0;
    EXPECT_EQ(DigiCreateInstance(0, kSampleRate, maxBlock, flags, &instance), DIGI_OK);
    return instance;
  }

  static IPlugProcessRTAS& ProcessOf(int32_t instance)
  {
    auto* process = dynamic_cast<IPlugProcessRTAS*>(CProcessGroup::GetGroup()->GetRegistry().Find(instance));
    if (!process) throw std::logic_error("no such instance");
    return *process;
  }

  static TestPlug& PlugOf(int32_t instance) { return *dynamic_cast<TestPlug*>(ProcessOf(instance).GetPlug()); }

  static double ParamValue(int32_t instance, int paramIdx) { return PlugOf(instance).GetParam(paramIdx)->value; }
};

// Stereo blocks for DigiRender: the inputs hold a ramp, the outputs a marker value.
struct StereoBlock
{
  static constexpr float kMarker = -99.0f;

  explicit StereoBlock(int frames)
    : left(Room(frames)), right(Room(frames)), outLeft(Room(frames), kMarker), outRight(Room(frames), kMarker)
  {
    for (int s = 0; s < frames; ++s)
    {
      left[s] = 0.01f * static_cast<float>(s + 1);
      right[s] = -0.02f * static_cast<float>(s + 1);
    }
  }

  // At least one sample, so that even a block of 0 frames has channel pointers.
  static size_t Room(int frames) { return static_cast<size_t>(frames > 0 ? frames : 1); }

  std::vector<float> left, right, outLeft, outRight;
  float* inputs[2] = {left.data(), right.data()};
  float* outputs[2] = {outLeft.data(), outRight.data()};
};
