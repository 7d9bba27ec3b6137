#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CaseNames.h"
#include "TestControl.h"
#include "TestGraphics.h"
#include "TestPlug.h"

namespace
{

using Kind = TestPlug::EventKind;
using Calls = std::vector<std::string>;

constexpr int kParam = 3;
constexpr int kOtherParam = 1;

// A surface with a background over the whole editor and controls attached by the tests.
class DispatchTest : public ::testing::Test
{
protected:
  DispatchTest()
  {
    for (int i = 0; i < plug.NParams(); ++i) plug.GetParam(i)->InitDouble("P", 0.5, 0.0, 1.0, 0.01, "", "", 1.0);
    // Being at the bottom, the background receives presses that no other control takes.
    background = Add(IRECT(0, 0, 200, 100));
  }

  TestControl* Add(IRECT rect, int paramIdx = -1)
  {
    TestControl* control = new TestControl(&plug, rect, paramIdx);
    // The surface keeps the control; the pointer returned is for inspection and must not be
    // deleted by the test.
    g.AttachControl(control);
    return control;
  }

  std::vector<Kind> HostKinds() const
  {
    std::vector<Kind> kinds;
    for (const TestPlug::Event& e : plug.events) kinds.push_back(e.kind);
    return kinds;
  }

  // The surface refers to the plug-in, so the plug-in is declared first and outlives it. The
  // fixture owns this surface and never hands it to the plug-in.
  TestPlug plug{4};
  TestGraphics g{&plug, 200, 100};
  TestControl* background;
  IMouseMod mod{true};
};

TEST_F(DispatchTest, TheControlAttachedLaterReceivesThePress)
{
  TestControl* lower = Add(IRECT(10, 10, 50, 50));
  TestControl* upper = Add(IRECT(30, 30, 70, 70));
  g.OnMouseDown(40, 40, &mod);
  EXPECT_EQ(Calls{"down 40 40"}, upper->calls);
  EXPECT_TRUE(lower->calls.empty());
  // The background is 0 and lower is 1, so the capture is on upper, at 2.
  EXPECT_EQ(2, g.GetMouseCapture());
}

TEST_F(DispatchTest, HiddenAndGreyedControlsAreSkipped)
{
  TestControl* greyed = Add(IRECT(10, 10, 50, 50));
  greyed->GrayOut(true);
  // Both controls cover the pressed point, so the press must pass through two skipped controls to
  // reach the background.
  TestControl* hidden = Add(IRECT(10, 10, 50, 50));
  hidden->Hide(true);
  g.OnMouseDown(20, 20, &mod);
  EXPECT_TRUE(greyed->calls.empty());
  EXPECT_TRUE(hidden->calls.empty());
  EXPECT_EQ(Calls{"down 20 20"}, background->calls);
}

TEST_F(DispatchTest, PressOutsideEveryControlDoesNothing)
{
  // The point lies beyond the 200 by 100 surface, where not even the background is hit.
  g.OnMouseDown(500, 500, &mod);
  EXPECT_EQ(-1, g.GetMouseCapture());
  EXPECT_TRUE(background->calls.empty());
}

TEST_F(DispatchTest, DragsGoToTheCapturedControlWithDeltasFromThePreviousPoint)
{
  TestControl* knob = Add(IRECT(10, 10, 50, 50));
  g.OnMouseDrag(20, 20, &mod);  // no capture yet
  g.OnMouseDown(20, 20, &mod);
  g.OnMouseDrag(20, 20, &mod);  // same point: nothing
  g.OnMouseDrag(25, 18, &mod);
  g.OnMouseDrag(150, 90, &mod);  // outside the control, still captured
  // Each delta is measured from the last point handled: 25 - 20 = 5 and 18 - 20 = -2, then 150 -
  // 25 = 125 and 90 - 18 = 72. The drag before the press and the one that did not move leave no
  // entry.
  EXPECT_EQ((Calls{"down 20 20", "drag 25 18 5 -2", "drag 150 90 125 72"}), knob->calls);
}

TEST_F(DispatchTest, PressAndReleaseBracketTheControlWithTheTouch)
{
  TestControl* knob = Add(IRECT(10, 10, 50, 50), kParam);
  g.OnMouseDown(20, 20, &mod);
  // The host must hear of the touch before any value change that the press could cause.
  ASSERT_EQ(std::vector<Kind>{Kind::BeginChange}, HostKinds());
  EXPECT_EQ(kParam, plug.events[0].paramIdx);
  EXPECT_EQ(Calls{"down 20 20"}, knob->calls);  // after the begin

  g.OnMouseDrag(22, 20, &mod);
  g.OnMouseUp(180, 90, &mod);  // released elsewhere: still the captured control
  EXPECT_EQ((std::vector<Kind>{Kind::BeginChange, Kind::EndChange}), HostKinds());
  EXPECT_EQ(kParam, plug.events[1].paramIdx);
  EXPECT_EQ(Calls{"up 180 90"}, Calls{knob->calls.back()});
  EXPECT_EQ(-1, g.GetMouseCapture());
  // The release also forgets the last pointer position, which goes back to -1.
  EXPECT_EQ(-1, g.GetMouseX());
  EXPECT_TRUE(background->calls.empty());
}

TEST_F(DispatchTest, ControlWithoutParameterSendsNoTouch)
{
  Add(IRECT(10, 10, 50, 50));
  g.OnMouseDown(20, 20, &mod);
  g.OnMouseUp(20, 20, &mod);
  EXPECT_TRUE(plug.events.empty());
}

// Nothing was touched, so the release ends no touch.
TEST_F(DispatchTest, ReleaseWithoutCaptureGoesToTheControlUnderThePointer)
{
  TestControl* knob = Add(IRECT(10, 10, 50, 50), kParam);
  g.OnMouseUp(20, 20, &mod);
  EXPECT_EQ(Calls{"up 20 20"}, knob->calls);
  EXPECT_TRUE(plug.events.empty());
  g.OnMouseUp(500, 500, &mod);
  EXPECT_TRUE(plug.events.empty());
}

TEST_F(DispatchTest, DoubleClickGoesToTheControlOrActsAsAPress)
{
  TestControl* plain = Add(IRECT(10, 10, 50, 50), kParam);
  EXPECT_FALSE(g.OnMouseDblClick(20, 20, &mod));
  EXPECT_EQ(Calls{"dbl 20 20"}, plain->calls);
  EXPECT_EQ(-1, g.GetMouseCapture());

  TestControl* single = Add(IRECT(60, 10, 90, 50), kParam);
  single->SetDblAsSingleClick(true);
  EXPECT_TRUE(g.OnMouseDblClick(70, 20, &mod));
  EXPECT_EQ(Calls{"down 70 20"}, single->calls);
  EXPECT_EQ(2, g.GetMouseCapture());
  EXPECT_TRUE(plug.events.empty());  // no touch begins on this path
  g.OnMouseUp(70, 20, &mod);
  EXPECT_EQ((Calls{"down 70 20", "up 70 20"}), single->calls);
  EXPECT_TRUE(plug.events.empty());  // so its release ends none

  EXPECT_FALSE(g.OnMouseDblClick(500, 500, &mod));
}

TEST_F(DispatchTest, WheelGoesToTheCapturedOrHitControlAndFlagsTheModifiers)
{
  TestControl* knob = Add(IRECT(10, 10, 50, 50));
  IMouseMod wheelMod;
  g.OnMouseWheel(500, 500, &wheelMod, 1);
  // The flag is set on the caller's modifiers even when the pointer is over no control.
  EXPECT_TRUE(wheelMod.wheel);
  EXPECT_TRUE(knob->calls.empty());

  g.OnMouseWheel(20, 20, &wheelMod, -2);
  EXPECT_EQ(Calls{"wheel -2 flagged"}, knob->calls);

  g.OnMouseDown(20, 20, &mod);
  g.OnMouseWheel(150, 90, &wheelMod, 3);
  // The pointer is over the background at (150, 90), but the capture keeps the wheel on the knob.
  EXPECT_EQ(Calls{"wheel 3 flagged"}, Calls{knob->calls.back()});
  EXPECT_EQ(1, g.GetMouseCapture());
}

TEST_F(DispatchTest, KeysGoToFocusCaptureOrHitControlThenTheCatcher)
{
  TestControl* knob = Add(IRECT(10, 10, 50, 50));
  // A control's answer to a key becomes the surface's result, so the knob has to accept keys for
  // the call to return true.
  knob->takesKeys = true;
  EXPECT_TRUE(g.OnKeyDown(20, 20, KEY_SPACE));
  EXPECT_EQ(Calls{"key 0"}, knob->calls);

  // Over the background, without a catcher, the key goes back to the host.
  EXPECT_FALSE(g.OnKeyDown(150, 90, KEY_UPARROW));
  EXPECT_TRUE(background->calls.empty());

  TestControl* catcher = new TestControl(&plug, IRECT());
  catcher->takesKeys = true;
  // The surface owns the catcher from here on and deletes it.
  g.SetKeyCatcher(catcher);
  EXPECT_TRUE(g.OnKeyDown(150, 90, KEY_DIGIT_0 + 7));
  // The digit codes start at 5, so the seventh after zero is 5 + 7 = 12.
  EXPECT_EQ(Calls{"key 12"}, catcher->calls);

  // A capture on the background also sends keys to the catcher.
  g.OnMouseDown(150, 90, &mod);
  EXPECT_TRUE(g.OnKeyDown(20, 20, KEY_ALPHA_A));
  EXPECT_EQ(Calls{"key 15"}, Calls{catcher->calls.back()});

  TestControl focus(&plug, IRECT());
  g.SetKeyFocus(&focus);
  // The focused control is asked first and declines. The result stays false although the catcher
  // would accept the key, so its answer is final.
  EXPECT_FALSE(g.OnKeyDown(20, 20, KEY_DOWNARROW));
  EXPECT_EQ(Calls{"key 2"}, focus.calls);
  // The focus is a plain pointer to a local control and must be cleared before that control goes
  // out of scope.
  g.SetKeyFocus(nullptr);
}

TEST_F(DispatchTest, AutomationClickRemembersTheParameterOnce)
{
  Add(IRECT(10, 10, 50, 50), kParam);
  Add(IRECT(60, 10, 90, 50));
  EXPECT_EQ(-1, g.GetParamIdxForPTAutomation(150, 90));  // background
  EXPECT_EQ(-1, g.GetLastClickedParamForPTAutomation());
  EXPECT_EQ(-1, g.GetParamIdxForPTAutomation(500, 500));  // nothing
  EXPECT_EQ(-1, g.GetParamIdxForPTAutomation(70, 20));    // unbound control
  EXPECT_EQ(kParam, g.GetParamIdxForPTAutomation(20, 20));
  EXPECT_EQ(kParam, g.GetLastClickedParamForPTAutomation());
  // Reading the remembered parameter resets it, so a second read gives -1.
  EXPECT_EQ(-1, g.GetLastClickedParamForPTAutomation());
}

TEST_F(DispatchTest, AutomationClickWhileCapturedAsksTheCapturedControl)
{
  Add(IRECT(10, 10, 50, 50), kParam);
  g.OnMouseDown(20, 20, &mod);
  // The point is over the background, which has no parameter; the answer comes from the captured
  // control.
  EXPECT_EQ(kParam, g.GetParamIdxForPTAutomation(150, 90));
}

TEST_F(DispatchTest, MouseOverIsOffUnlessSwitchedOn)
{
  TestControl* a = Add(IRECT(10, 10, 50, 50));
  TestControl* b = Add(IRECT(60, 10, 90, 50));
  EXPECT_FALSE(g.OnMouseOver(20, 20, &mod));
  EXPECT_TRUE(a->calls.empty());

  g.SetHandleMouseOver(true);
  EXPECT_TRUE(g.OnMouseOver(20, 20, &mod));
  EXPECT_TRUE(g.OnMouseOver(70, 20, &mod));
  // Moving onto another control sends "out" to the one that was left.
  EXPECT_EQ((Calls{"over 20 20", "out"}), a->calls);
  EXPECT_EQ(Calls{"over 70 20"}, b->calls);
  EXPECT_EQ(2, g.GetMouseOver());
  EXPECT_TRUE(g.OnMouseOver(500, 500, &mod));

  b->GrayOut(true);
  // A greyed control gets mouse-over calls when this switch is set, although presses skip it.
  b->SetMouseOverWhenGrayed(true);
  EXPECT_TRUE(g.OnMouseOver(71, 20, &mod));
  EXPECT_EQ(Calls{"over 71 20"}, Calls{b->calls.back()});
}

TEST_F(DispatchTest, DropsNeedSwitchingOnAndNeverReachTheBackground)
{
  TestControl* a = Add(IRECT(10, 10, 50, 50));
  g.OnDrop("/tmp/x.wav", 20, 20);
  EXPECT_TRUE(a->calls.empty());
  g.SetDropEnabled(true);
  g.OnDrop("/tmp/x.wav", 20, 20);
  // This point hits the background alone, which is not offered dropped files.
  g.OnDrop("/tmp/y.wav", 150, 90);
  EXPECT_EQ(Calls{"drop /tmp/x.wav"}, a->calls);
  EXPECT_TRUE(background->calls.empty());
}

// The capture is gone but the gesture is not over: the release still ends the touch.
TEST_F(DispatchTest, PopupMenuReleasesTheCaptureSoTheReleaseGoesUnderThePointer)
{
  TestControl* knob = Add(IRECT(10, 10, 50, 50), kParam);
  g.OnMouseDown(20, 20, &mod);
  IPopupMenu menu;
  g.CreateIPopupMenu(&menu, const_cast<IRECT*>(&knob->GetRECT()));
  EXPECT_EQ(-1, g.GetMouseCapture());
  EXPECT_EQ(std::vector<Kind>{Kind::BeginChange}, HostKinds());
  g.OnMouseUp(150, 90, &mod);
  EXPECT_EQ(Calls{"up 150 90"}, background->calls);
  EXPECT_EQ((std::vector<Kind>{Kind::BeginChange, Kind::EndChange}), HostKinds());
  EXPECT_EQ(kParam, plug.events[1].paramIdx);
}

// The surface's touch bookkeeping: a knob bound to parameter 3, one bound to parameter 1 and
// a control without a parameter over the background; each case is one gesture or a few,
// and the host must see each touch ended once, for the parameter touched.
struct TouchCase
{
  const char* name;
  std::function<void(TestGraphics&, IMouseMod*)> gestures;
  std::vector<std::pair<Kind, int>> host;
};

void PrintTo(const TouchCase& c, std::ostream* os)
{
  *os << c.name;
}

class TouchBookkeeping : public DispatchTest, public ::testing::WithParamInterface<TouchCase>
{
protected:
  TouchBookkeeping()
  {
    Add(IRECT(10, 10, 50, 50), kParam);
    Add(IRECT(60, 10, 90, 50), kOtherParam);
    Add(IRECT(100, 10, 130, 50));
  }

  std::vector<std::pair<Kind, int>> HostCalls() const
  {
    std::vector<std::pair<Kind, int>> calls;
    for (const TestPlug::Event& e : plug.events) calls.emplace_back(e.kind, e.paramIdx);
    return calls;
  }
};

// A popup menu of the platform, shown during the press at the knob: it releases the capture.
void ShowMenu(TestGraphics& g)
{
  IPopupMenu menu;
  IRECT knob(10, 10, 50, 50);
  g.CreateIPopupMenu(&menu, &knob);
}

const TouchCase kTouchCases[] = {
    {"PressAndRelease",
     [](TestGraphics& g, IMouseMod* m) {
       g.OnMouseDown(20, 20, m);
       g.OnMouseUp(20, 20, m);
     },
     {{Kind::BeginChange, kParam}, {Kind::EndChange, kParam}}},
    {"ReleaseOverAnotherParameterAfterAMenu",
     [](TestGraphics& g, IMouseMod* m) {
       g.OnMouseDown(20, 20, m);
       ShowMenu(g);
       g.OnMouseUp(70, 20, m);
     },
     {{Kind::BeginChange, kParam}, {Kind::EndChange, kParam}}},
    {"ReleaseOutsideEveryControlAfterAMenu",
     [](TestGraphics& g, IMouseMod* m) {
       g.OnMouseDown(20, 20, m);
       ShowMenu(g);
       g.OnMouseUp(500, 500, m);
     },
     {{Kind::BeginChange, kParam}, {Kind::EndChange, kParam}}},
    {"SecondReleaseEndsNothing",
     [](TestGraphics& g, IMouseMod* m) {
       g.OnMouseDown(20, 20, m);
       g.OnMouseUp(20, 20, m);
       g.OnMouseUp(20, 20, m);
     },
     {{Kind::BeginChange, kParam}, {Kind::EndChange, kParam}}},
    {"WheelAndDragsSendNoTouch",
     [](TestGraphics& g, IMouseMod* m) {
       g.OnMouseWheel(70, 20, m, 1);
       g.OnMouseDown(20, 20, m);
       g.OnMouseDrag(25, 20, m);
       g.OnMouseWheel(70, 20, m, 1);
       g.OnMouseUp(70, 20, m);
     },
     {{Kind::BeginChange, kParam}, {Kind::EndChange, kParam}}},
    {"NewPressEndsTheOpenTouchFirst",
     [](TestGraphics& g, IMouseMod* m) {
       g.OnMouseDown(20, 20, m);
       ShowMenu(g);
       g.OnMouseDown(70, 20, m);
       g.OnMouseUp(20, 20, m);
     },
     {{Kind::BeginChange, kParam},
      {Kind::EndChange, kParam},
      {Kind::BeginChange, kOtherParam},
      {Kind::EndChange, kOtherParam}}},
    {"PressOnAPlainControlEndsTheOpenTouch",
     [](TestGraphics& g, IMouseMod* m) {
       g.OnMouseDown(20, 20, m);
       ShowMenu(g);
       g.OnMouseDown(110, 20, m);
       g.OnMouseUp(110, 20, m);
     },
     {{Kind::BeginChange, kParam}, {Kind::EndChange, kParam}}},
    {"PressOnNothingEndsTheOpenTouch",
     [](TestGraphics& g, IMouseMod* m) {
       g.OnMouseDown(20, 20, m);
       ShowMenu(g);
       g.OnMouseDown(500, 500, m);
     },
     {{Kind::BeginChange, kParam}, {Kind::EndChange, kParam}}},
    {"DoubleClickEndsTheOpenTouch",
     [](TestGraphics& g, IMouseMod* m) {
       g.OnMouseDown(20, 20, m);
       ShowMenu(g);
       g.OnMouseDblClick(70, 20, m);
       g.OnMouseUp(70, 20, m);
     },
     {{Kind::BeginChange, kParam}, {Kind::EndChange, kParam}}},
    {"NewGraphicsDuringAPress",
     [](TestGraphics& g, IMouseMod* m) {
       g.OnMouseDown(20, 20, m);
       g.NewGraphics();
       g.OnMouseUp(20, 20, m);
     },
     {{Kind::BeginChange, kParam}, {Kind::EndChange, kParam}}},
    {"ControlsResizedAwayDuringAPress",
     [](TestGraphics& g, IMouseMod* m) {
       g.OnMouseDown(20, 20, m);
       g.Resize(200, 100, 0);
       g.OnMouseUp(20, 20, m);
     },
     {{Kind::BeginChange, kParam}, {Kind::EndChange, kParam}}},
};

TEST_P(TouchBookkeeping, EachTouchEndsOnceForItsParameter)
{
  GetParam().gestures(g, &mod);
  EXPECT_EQ(GetParam().host, HostCalls());
}

INSTANTIATE_TEST_SUITE_P(Gestures, TouchBookkeeping, ::testing::ValuesIn(kTouchCases), CaseName());

}  // namespace
