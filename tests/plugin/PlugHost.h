#pragma once
// Drives Quorlin instances in-process through the host library's C interface, the way the
// host program does through the bundle, and reaches the plug-in object behind a handle.
#include "CProcessGroup.h"
#include "DigiHostApi.h"
#include "IPlugProcessRTAS.h"
#include "Quorlin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

struct StereoFloat
{
  std::vector<float> left, right;
};

class PlugHost : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_EQ(DigiLoad(), DIGI_OK); }
  void TearDown() override { EXPECT_EQ(DigiUnload(), DIGI_OK); }

  static int32_t Create(int32_t sampleRate, int32_t maxBlock = 512)
  {
    int32_t instance = 0;
    EXPECT_EQ(DigiCreateInstance(0, sampleRate, maxBlock, 0, &instance), DIGI_OK);
    return instance;
  }

  static Quorlin& PlugOf(int32_t instance)
  {
    auto* process = dynamic_cast<IPlugProcessRTAS*>(CProcessGroup::GetGroup()->GetRegistry().Find(instance));
    if (!process) throw std::logic_error("no such instance");
    return *dynamic_cast<Quorlin*>(process->GetPlug());
  }

  // Sets a parameter through its host control, from a value in the parameter's own units.
  static void SetPlugParam(int32_t instance, int paramIdx, double value)
  {
    const int32_t control = paramIdx + IPlugRTAS::kFirstParamControl;
    int32_t controlValue = 0;
    ASSERT_EQ(DigiControlValueFromNumber(instance, control, value, &controlValue), DIGI_OK);
    ASSERT_EQ(DigiSetControlValue(instance, control, controlValue), DIGI_OK);
  }

  static double MeterReading(int32_t instance)
  {
    double reading = -1.0;
    EXPECT_EQ(DigiGetMeterReading(instance, &reading), DIGI_OK);
    return reading;
  }

  // Renders the signal in blocks; a channel count below 2 leaves the later channels out.
  static StereoFloat Render(int32_t instance, const StereoFloat& in, int blockSize, int channels = 2)
  {
    const int frames = static_cast<int>(in.left.size());
    StereoFloat out{std::vector<float>(frames, 0.0f), std::vector<float>(frames, 0.0f)};
    for (int at = 0; at < frames; at += blockSize)
    {
      const int n = std::min(blockSize, frames - at);
      float* inputs[2] = {const_cast<float*>(in.left.data()) + at, const_cast<float*>(in.right.data()) + at};
      float* outputs[2] = {out.left.data() + at, out.right.data() + at};
      EXPECT_EQ(DigiRender(instance, inputs, outputs, n, channels, channels), DIGI_OK);
    }
    return out;
  }
};

inline StereoFloat ToFloat(const std::vector<double>& left, const std::vector<double>& right)
{
  StereoFloat out{std::vector<float>(left.begin(), left.end()), std::vector<float>(right.begin(), right.end())};
  return out;
}
