// The editor's back buffer, byte for byte, against a recording made once from a known good
// build (recordings/editor_recording.txt): the plug-in's layout drawn whole and then
// repainted tick by tick as the meter moves, for a table of parameter settings. Each case
// is summed up by two hashes: the back buffer after every full redraw, and after every
// tick's repaint. The text comes from the machine's fonts, so the recording belongs to the
// project's build machine set-up.
//
// To record again (only when the pixels are meant to change), run the test program with
// QUORLIN_RECORD_TO=<file>.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "CaseNames.h"
#include "EditorLayout.h"
#include "Recording.h"
#include "IParam.h"
#include "lice.h"

namespace
{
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

void PrintTo(const Setting& setting, std::ostream* os)
{
  *os << setting.name;
}

void Check(const std::string& line)
{
  static const Recording recording(QUORLIN_EDITOR_RECORDING);
  recording.Check(line);
}

// Sets a parameter as the host does: the plug-in's value, then the editor's controls.
void SetFromHost(EditorLayout& layout, int paramIdx, double value)
{
  layout.plug->GetParam(paramIdx)->value = value;
  layout.surface->SetParameterFromPlug(paramIdx, value, false);
}

void AddBackBuffer(RecordingHash& hash, EditorLayout& layout)
{
  LICE_IBitmap* back = layout.surface->GetDrawBitmap();
  hash.AddBytes(back->getBits(), sizeof(LICE_pixel) * back->getRowSpan() * back->getHeight());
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
  RecordingHash redraws, ticks;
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

INSTANTIATE_TEST_SUITE_P(Settings, EditorRecording, ::testing::ValuesIn(kSettings), CaseName());
}
