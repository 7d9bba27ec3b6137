#pragma once
// What the Carbon and Cocoa thread suites share: the plug-in's layout parameters on a test
// plug-in, and a writer thread that changes the controls under the core's mutex, as rendering
// and host automation do, while the test's own thread runs the loop and the editor paints.
#include <atomic>
#include <thread>

#include "IParam.h"
#include "MacEditor.h"
#include "Quorlin.h"
#include "mutex.h"

inline void DefineLayoutParameters(IPlugBase& plug)
{
  plug.GetParam(Quorlin::kDry)->InitDouble("Dry", -6.0, -61.0, 0.0, 0.1, "dB", "", 1.0);
  plug.GetParam(Quorlin::kWet)->InitDouble("Wet", -6.0, -61.0, 0.0, 0.1, "dB", "", 1.0);
  plug.GetParam(Quorlin::kThreshold)->InitDouble("Threshold", 0.5, -1.0, 1.0, 0.01, "", "", 1.0);
  IParam* type = plug.GetParam(Quorlin::kSonificationType);
  type->InitEnum("Sonification Type", 1, 2, "", "");
  type->SetDisplayText(0, "Continuous");
  type->SetDisplayText(1, "Clipping");
  plug.GetParam(Quorlin::kDecay)->InitDouble("Decay", 1.0, 0.05, 1.0, 0.05, "sec.", "", 1.0);
}

// Runs the loop until the writer has made `rounds` rounds and `window` has had `paints` more
// paints: the meter once per sample, values into the knobs, the fader and the switch.
inline void PaintWhileControlsAreWritten(MacEditor& editor, int meterIdx, WindowRef window, int rounds, int paints)
{
  const long firstPaints = macos::PaintCount(window);
  std::atomic<bool> stop{false};
  std::atomic<int> made{0};
  std::thread writer([&] {
    IGraphics* surface = editor.plug->GetGUI();
    for (int round = 0; !stop.load(); ++round)
    {
      WDL_MutexLock lock(editor.plug->GetMutex());
      for (int sample = 0; sample < 64; ++sample)
        surface->SetControlFromPlug(meterIdx, ((round + sample) % 100) / 100.0);
      surface->SetParameterFromPlug(Quorlin::kThreshold, (round % 21) / 10.0 - 1.0, false);
      surface->SetParameterFromPlug(Quorlin::kDry, -61.0 + round % 62, false);
      surface->SetParameterFromPlug(Quorlin::kSonificationType, round % 2, false);
      made.fetch_add(1);
    }
  });
  while (made.load() < rounds || macos::PaintCount(window) < firstPaints + paints) MacEditor::Tick();
  stop.store(true);
  writer.join();
}
