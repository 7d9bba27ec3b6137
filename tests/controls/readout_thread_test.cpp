#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "EditorLayout.h"
#include "IFaderVertText.h"
#include "IParam.h"
#include "ITextControl.h"
#include "ThreadRace.h"
#include "mutex.h"

// Host automation replaces the fader's read-out text under the core's mutex while the UI
// thread keeps drawing the read-out: every draw sees a whole text (run under the thread
// sanitizer and the address sanitizer). The editor draws from the host's first change on,
// so every text it finds is one the host wrote.
TEST(IFaderVertTextThreads, AutomationReplacesTheReadoutWhileTheEditorDraws)
{
  constexpr int kAutomationRounds = 1000;
  constexpr int kDraws = 50;
  EditorLayout layout(QUORLIN_SOURCE_DIR "/plugin");
  auto* readout = static_cast<ITextControl*>(layout.surface->GetControl(layout.readoutIdx));
  auto* fader = static_cast<IFaderVertText*>(layout.surface->GetControl(layout.faderIdx));
  IParam* threshold = layout.plug->GetParam(EditorLayout::kThreshold);
  const double values[] = {threshold->GetNormalized(-1.0), threshold->GetNormalized(0.125),
                           threshold->GetNormalized(1.0)};
  ThreadRace race(2);
  WaitableCount hostStarted;
  std::thread host([&] {
    race.Run(kAutomationRounds, [&](int round) {
      for (double value : values)
      {
        WDL_MutexLock lock(layout.plug->GetMutex());
        fader->SetValueFromPlug(value);
      }
      if (round == 0) hostStarted.Add();
    });
  });
  hostStarted.WaitFor(1);
  IRECT area = readout->GetRECT();
  race.Run(kDraws, [&](int) {
    layout.surface->Draw(&area);
    const std::string shown = readout->GetTextCopy().Get();
    EXPECT_TRUE(shown == "-1.00 " || shown == "0.13 " || shown == "0.12 " || shown == "1.00 ") << shown;
  });
  host.join();
  EXPECT_STREQ(readout->GetTextCopy().Get(), "1.00 ");
}
