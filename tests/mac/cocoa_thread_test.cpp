// The editor attached as the Cocoa view, its run-loop timer ticking and painting into the
// child window on the user-interface thread, while another thread writes the controls under
// the core's mutex as rendering and host automation do.
#include "CocoaEditor.h"
#include "ControlWriters.h"
#include "QuorlinEditor.h"

namespace
{
class CocoaThreads : public MacTest
{};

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
  PaintWhileControlsAreWritten(editor, indexes.meter, child, kRounds, kPaints);

  // Once the writes stop, the next tick shows the last one: a full meter.
  editor.surface->SetControlFromPlug(indexes.meter, 1.0);
  MacEditor::Tick();
  EXPECT_EQ(macos::ReadWindowPixel(child, 215, 40), (macos::PixelRGBA{255, 0, 0, 255}));
  EXPECT_EQ(macos::ThreadViolationCount(), 0);
  editor.surface->RemoveSubWindow();
}
}  // namespace
