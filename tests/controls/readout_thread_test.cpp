#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "EditorLayout.h"
#include "IFaderVertText.h"
#include "IParam.h"
#include "ITextControl.h"
#include "mutex.h"

// Host automation replaces the fader's read-out text under the core's mutex while the UI
// thread keeps drawing the read-out: every draw sees a whole text (run under the thread
// sanitizer and the address sanitizer).
TEST(IFaderVertTextThreads, AutomationReplacesTheReadoutWhileTheEditorDraws)
{
  EditorLayout layout(QUORLIN_SOURCE_DIR "/plugin");
  auto* readout = static_cast<ITextControl*>(layout.surface->GetControl(layout.readoutIdx));
  auto* fader = static_cast<IFaderVertText*>(layout.surface->GetControl(layout.faderIdx));
  IParam* threshold = layout.plug->GetParam(EditorLayout::kThreshold);
  const double values[] = {threshold->GetNormalized(-1.0), threshold->GetNormalized(0.125),
                           threshold->GetNormalized(1.0)};
  std::atomic<bool> automating{true};
  std::atomic<bool> automated{false};
  std::thread host([&] {
    for (int i = 0; i < 3000; ++i)
    {
      WDL_MutexLock lock(layout.plug->GetMutex());
      fader->SetValueFromPlug(values[i % 3]);
      automated = true;
    }
    automating = false;
  });
  // The readout shows the default until the first automated value arrives.
  while (!automated) std::this_thread::yield();
  int draws = 0;
  IRECT area = readout->GetRECT();
  while (automating || draws < 10)
  {
    layout.surface->Draw(&area);
    const std::string shown = readout->GetTextCopy().Get();
    EXPECT_TRUE(shown == "-1.00 " || shown == "0.13 " || shown == "0.12 " || shown == "1.00 ") << shown;
    ++draws;
  }
  host.join();
  EXPECT_STREQ(readout->GetTextCopy().Get(), "1.00 ");
}
