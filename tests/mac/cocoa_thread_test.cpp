// The editor attached as the Cocoa view, its run-loop timer ticking and painting into the
// child window on the user-interface thread, while another thread writes the controls under
// the core's mutex as rendering and host automation do.
#include <atomic>
#include <thread>

#include "CocoaEditor.h"
#include "IParam.h"
#include "Quorlin.h"
#include "QuorlinEditor.h"
#include "mutex.h"

namespace
{
class CocoaThreads : public MacTest
{};

void DefineLayoutParameters(IPlugBase& plug)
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

TEST_F(CocoaThreads, TimerPaintsTheChildWindowWhileControlsAreWrittenUnderTheCoreMutex)
{
  constexpr int kRounds = 300;
  constexpr int kPaints = 30;
  MacEditor editor(Quorlin::kDecay + 1, MacEditor::kWidth, MacEditor::kHeight, false);
  DefineLayoutParameters(*editor.plug);
  const QuorlinEditor::Indexes indexes = QuorlinEditor::LayOut(*editor.surface, editor.plug.get());
  editor.Attach();
  CocoaEditor cocoa(editor);
  cocoa.Attach();
  MacEditor::Tick();
  WindowRef child = cocoa.ChildRef();
  const long firstPaints = macos::PaintCount(child);

  std::atomic<bool> stop{false};
  std::atomic<int> rounds{0};
  std::thread writer([&] {
    IGraphics* surface = editor.plug->GetGUI();
    for (int round = 0; !stop.load(); ++round)
    {
      WDL_MutexLock lock(editor.plug->GetMutex());
      for (int sample = 0; sample < 64; ++sample)
        surface->SetControlFromPlug(indexes.meter, ((round + sample) % 100) / 100.0);
      surface->SetParameterFromPlug(Quorlin::kThreshold, (round % 21) / 10.0 - 1.0, false);
      surface->SetParameterFromPlug(Quorlin::kDry, -61.0 + round % 62, false);
      surface->SetParameterFromPlug(Quorlin::kSonificationType, round % 2, false);
      rounds.fetch_add(1);
    }
  });
  while (rounds.load() < kRounds || macos::PaintCount(child) < firstPaints + kPaints) MacEditor::Tick();
  stop.store(true);
  writer.join();

  // Once the writes stop, the next tick shows the last one: a full meter.
  editor.surface->SetControlFromPlug(indexes.meter, 1.0);
  MacEditor::Tick();
  EXPECT_EQ(macos::ReadWindowPixel(child, 215, 40), (macos::PixelRGBA{255, 0, 0, 255}));
  EXPECT_EQ(macos::ThreadViolationCount(), 0);
  editor.surface->RemoveSubWindow();
}
}  // namespace
