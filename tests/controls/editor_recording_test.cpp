// The editor's back buffer, byte for byte, against a recording made once from a known good
// build (recordings/editor_recording.txt): the plug-in's layout drawn whole and then
// repainted tick by tick as the meter moves, for a table of parameter settings. Each case
// is summed up by two hashes: the back buffer after every full redraw, and after every
// tick's repaint. The text comes from the machine's fonts, so the recording belongs to the
// project's build machine set-up.
//
// To record again (only when the pixels are meant to change), run the test program with
// QUORLIN_RECORD_TO=<file>: every case appends its line to that file instead of comparing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "EditorLayout.h"
#include "IParam.h"
#include "lice.h"

namespace
{
// 64-bit FNV-1a over bytes.
class Hash
{
public:
  void Add(const void* data, size_t size)
  {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) state = (state ^ bytes[i]) * 0x100000001b3ull;
  }
  std::string Hex() const
  {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(state));
    return text;
  }

private:
  uint64_t state = 0xcbf29ce484222325ull;
};

// Values in the parameters' own units; the meter readings are normalised.
struct Setting
{
  const char* name;
  double dry, wet, threshold;
  int type;
  double decay;
  double meter[4];
};

const Setting kSettings[] = {
    {"defaults", -6.0, -6.0, 0.5, 1, 1.0, {0.5, 0.52, 0.48, 0.5}},
    {"silent", -61.0, -61.0, -1.0, 0, 0.05, {0.0, 0.0, 0.01, 0.0}},
    {"loudest", 0.0, 0.0, 1.0, 1, 1.0, {1.0, 0.99, 1.0, 0.97}},
    {"middling", -30.5, -12.3, -0.25, 0, 0.45, {0.25, 0.75, 0.1, 0.9}},
    {"uneven", -60.9, -0.1, 0.99, 1, 0.1, {0.333, 0.667, 0.001, 0.999}},
    {"sweep", -45.2, -22.8, 0.07, 0, 0.8, {0.05, 0.35, 0.65, 0.95}},
};

std::map<std::string, std::string> ReadRecording()
{
  std::map<std::string, std::string> lines;
  std::ifstream in(QUORLIN_EDITOR_RECORDING);
  std::string line;
  while (std::getline(in, line))
  {
    const std::string::size_type space = line.find(' ');
    if (space != std::string::npos) lines[line.substr(0, space)] = line;
  }
  return lines;
}

// Compares a case with its recorded line, or appends it when recording.
void Check(const std::string& line)
{
  if (const char* recordTo = std::getenv("QUORLIN_RECORD_TO"))
  {
    std::ofstream(recordTo, std::ios::app) << line << "\n";
    return;
  }
  static const std::map<std::string, std::string> recording = ReadRecording();
  const std::string name = line.substr(0, line.find(' '));
  const auto found = recording.find(name);
  ASSERT_NE(found, recording.end()) << "no recording of " << name;
  EXPECT_EQ(line, found->second);
}

// Sets a parameter as the host does: the plug-in's value, then the editor's controls.
void SetFromHost(EditorLayout& layout, int paramIdx, double value)
{
  layout.plug->GetParam(paramIdx)->value = value;
  layout.surface->SetParameterFromPlug(paramIdx, value, false);
}

void AddBackBuffer(Hash& hash, EditorLayout& layout)
{
  LICE_IBitmap* back = layout.surface->GetDrawBitmap();
  hash.Add(back->getBits(), sizeof(LICE_pixel) * back->getRowSpan() * back->getHeight());
}

class EditorRecording : public ::testing::TestWithParam<Setting>
{};

TEST_P(EditorRecording, BackBufferMatchesTheRecording)
{
  const Setting& s = GetParam();
  EditorLayout layout(QUORLIN_SOURCE_DIR "/plugin");
  SetFromHost(layout, EditorLayout::kDry, s.dry);
  SetFromHost(layout, EditorLayout::kWet, s.wet);
  SetFromHost(layout, EditorLayout::kThreshold, s.threshold);
  SetFromHost(layout, EditorLayout::kSonificationType, s.type);
  SetFromHost(layout, EditorLayout::kDecay, s.decay);
  Hash redraws, ticks;
  for (double reading : s.meter)
  {
    layout.surface->SetControlFromPlug(layout.meterIdx, reading);
    layout.surface->DrawAll();
    AddBackBuffer(redraws, layout);
    for (double tickReading : s.meter)
    {
      layout.surface->SetControlFromPlug(layout.meterIdx, tickReading);
      IRECT dirty;
      ASSERT_TRUE(layout.surface->IsDirty(&dirty));
      layout.surface->Draw(&dirty);
      AddBackBuffer(ticks, layout);
    }
  }
  Check(std::string(s.name) + " " + redraws.Hex() + " " + ticks.Hex());
}

INSTANTIATE_TEST_SUITE_P(Settings, EditorRecording, ::testing::ValuesIn(kSettings),
                         [](const ::testing::TestParamInfo<Setting>& info) { return std::string(info.param.name); });
}
