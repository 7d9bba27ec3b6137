/*
 * Builds a plug-in whose parameters and editor follow a layout picked beforehand, and counts the
 * calls it receives so tests can check them. SetNextLayout stores the choice, MakePlug reads it,
 * and the constructor sets up parameters, then the preset, then the editor if asked for. The
 * processing and parameter hooks leave their traces in atomics, which a test can read from another
 * thread.
 */
#include "TestPlug.h"

#include "IStockControls.h"
#include "PlugConfig.h"
#include "RecordingGraphics.h"
#include "TestControl.h"

#include <cstdio>
#include <stdexcept>

namespace
{
// The choice stays in force for every later MakePlug until it is set again.
std::atomic<TestPlug::Layout> nextLayout{TestPlug::Layout::Quorlin};
}  // namespace

void TestPlug::SetNextLayout(Layout layout)
{
  nextLayout.store(layout);
}

IPlugBase* MakePlug()
{
  return new TestPlug(nextLayout.load());
}

TestPlug::TestPlug(Layout layout)
  : IPlugRTAS(IPlugInstanceInfo(), kNumParams, kNumParams, kPlugChannelIO, 2, kPlugName, kPlugProductName, kPlugMfrName,
              kPlugVersion, kPlugUniqueId, kPlugMfrId, kPlugLatency, false, false, false, 0),
    layout(layout)
{
  if (layout == Layout::MixedKinds)
    InitMixedParams();
  else
    InitQuorlinParams();
  // The preset takes the parameters' defaults, so it has to come after their set-up.
  MakePresetFromDefaultParam("Default");
  if (layout == Layout::WithEditor) MakeEditor();
}

TestPlug::~TestPlug()
{
  if (GetGUI()) GetGUI()->CloseThread();
}

void TestPlug::MakeEditor()
{
  auto* editor = new RecordingGraphics(this, kEditorWidth, kEditorHeight);
  // The order of attachment fixes the indices: background 0, knob 1, meter 2, which is
  // kMeterControl.
  editor->AttachPanelBackground(&COLOR_GRAY);
  editor->AttachControl(new TestControl(this, IRECT(10, 10, 50, 50), 3));
  editor->AttachControl(new TestControl(this, IRECT(60, 10, 90, 200)));
  AttachGraphics(editor);
}

RecordingGraphics* TestPlug::Editor() const
{
  return dynamic_cast<RecordingGraphics*>(GetGUI());
}

void TestPlug::OnGUIOpen()
{
  RecordingGraphics* editor = Editor();
  guiOpens.push_back({editor && editor->WindowIsOpen(), editor ? editor->DirtyControls() : 0});
}

void TestPlug::InitQuorlinParams()
{
  GetParam(0)->InitDouble("Dry", -6.0, -61.0, 0.0, 0.1, "dB", "", 1.0);
  GetParam(0)->SetDisplayText(-61, " -inf");
  GetParam(1)->InitDouble("Wet", -6.0, -61.0, 0.0, 0.1, "dB", "", 1.0);
  GetParam(1)->SetDisplayText(-61, " -inf");
  GetParam(2)->InitDouble("Threshold", 0.5, -1.0, 1.0, 0.01, "", "", 1.0);
  GetParam(3)->InitEnum("Sonification Type", 1, 2, "", "");
  GetParam(3)->SetDisplayText(0, "Continuous");
  GetParam(3)->SetDisplayText(1, "Clipping");
  GetParam(4)->InitDouble("Decay", 1.0, 0.05, 1.0, 0.05, "sec.", "", 1.0);
  for (int i = 5; i < kNumParams; ++i)
  {
    char name[16];
    // The numbering starts at 1: parameter 5 is Dummy1 and parameter 13 is Dummy9.
    std::snprintf(name, sizeof name, "Dummy%d", i - 4);
    GetParam(i)->InitDouble(name, 0.0, 0.0, 1.0, 0.1, "", "", 1.0);
  }
}

void TestPlug::InitMixedParams()
{
  GetParam(0)->type = kTypeInt;
  GetParam(0)->InitDouble("Level", -6.0, -61.0, 0.0, 1.0, "dB", "", 1.0);
  GetParam(1)->type = kTypeBool;
  GetParam(1)->InitEnum("Switch", 0, 2, "", "");
  GetParam(1)->SetDisplayText(0, "off");
  GetParam(1)->SetDisplayText(1, "on");
  GetParam(2)->type = kTypeInt;
  GetParam(2)->InitDouble("Fraction", 1.0, 0.5, 2.5, 1.0, "", "", 1.0);
  GetParam(3)->InitDouble("Fixed", 0.0, 0.0, 1.0, 0.1, "", "", 1.0);
  GetParam(3)->canAutomate = false;
  for (int i = 4; i < kNumParams; ++i) GetParam(i)->InitDouble("Spare", 0.0, 0.0, 1.0, 0.1, "", "", 1.0);
}

void TestPlug::Reset()
{
  WDL_MutexLock lock(GetMutex());
  // Counted before the throw, so a failing reset still shows in the count.
  resetCalls.fetch_add(1);
  if (layout == Layout::ThrowingReset) throw std::runtime_error("reset failed");
}

void TestPlug::OnParamChange(int)
{
  WDL_MutexLock lock(GetMutex());
  paramChanges.fetch_add(1);
}

void TestPlug::ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames)
{
  for (int ch = 0; ch < NOutChannels(); ++ch)
  {
    for (int s = 0; s < nFrames; ++s) outputs[ch][s] = kGain * inputs[ch][s];
  }
  // A block of 0 frames has no first sample to read, so the last stored one stays.
  if (nFrames > 0) firstSampleOfInput1.store(inputs[1][0]);
  // An input sample of 1.0 puts the meter at 0.75, and -1.0 puts it at 0.25.
  if (layout == Layout::WithEditor && nFrames > 0)
    GetGUI()->SetControlFromPlug(kMeterControl, 0.5 + 0.25 * inputs[0][0]);
  // Stored before the block count goes up, so a thread that sees the new count also sees a frame
  // count at least as recent.
  lastFrames.store(nFrames);
  blocks.fetch_add(1);
}
