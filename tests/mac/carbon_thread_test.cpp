// The editor open in a window, its timer ticking and painting on the user-interface thread,
// while another thread writes the controls under the core's mutex as rendering and host
// automation do: the meter once per sample, parameter values into the knobs and the fader,
// whose read-out text is replaced meanwhile.
#include "ControlWriters.h"
#include "QuorlinEditor.h"

namespace
{
class CarbonThreads : public MacTest
{};

TEST_F(CarbonThreads, TimerPaintsWhileControlsAreWrittenUnderTheCoreMutex)
{
  constexpr int kRounds = 300;
  constexpr int kPaints = 30;
  MacEditor editor(Quorlin::kDecay + 1, MacEditor::kWidth, MacEditor::kHeight, false);
  DefineLayoutParameters(*editor.plug);
  const QuorlinEditor::Indexes indexes = QuorlinEditor::LayOut(*editor.surface, editor.plug.get());
  editor.Attach();
  WindowRef window = editor.Open(EditorWindow());
  MacEditor::Tick();
  PaintWhileControlsAreWritten(editor, indexes.meter, window, kRounds, kPaints);

  // Once the writes stop, the next tick shows the last one: a full meter.
  editor.surface->SetControlFromPlug(indexes.meter, 1.0);
  MacEditor::Tick();
  EXPECT_EQ(macos::ReadWindowPixel(window, 215, 40), (macos::PixelRGBA{255, 0, 0, 255}));
  EXPECT_EQ(macos::ThreadViolationCount(), 0);
}
}  // namespace
