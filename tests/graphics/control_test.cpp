/*
 * Tests the behaviour of a single control: its defaults, how values travel to and from the
 * plug-in, when it asks to be redrawn, and how it prompts for input. The fixture holds a plug-in
 * with one continuous and one two-item parameter. Tests that need a surface call Attach first, and
 * then read the plug-in's event list or the surface's records.
 */
#include <gtest/gtest.h>

#include "ITextControl.h"
#include "TestControl.h"
#include "TestGraphics.h"
#include "TestPlug.h"

namespace
{

constexpr int kGain = 0;
constexpr int kMode = 1;

class ControlTest : public ::testing::Test
{
protected:
  ControlTest()
  {
    // The range runs from -61 to 0 with the default in the middle, so the normalized default is
    // 30.5 / 61 = 0.5.
    plug.GetParam(kGain)->InitDouble("Dry", -30.5, -61.0, 0.0, 0.1, "dB", "", 1.0);
    plug.GetParam(kMode)->InitEnum("Sonification Type", 1, 2, "", "");
    plug.GetParam(kMode)->SetDisplayText(0, "Continuous");
    plug.GetParam(kMode)->SetDisplayText(1, "Clipping");
  }

  // A surface attached to the plug-in, as the plug-in's constructor leaves it.
  TestGraphics* Attach()
  {
    // The plug-in takes the surface over and deletes it, so tests keep just a plain pointer.
    TestGraphics* g = new TestGraphics(&plug, 100, 100);
    plug.AttachGraphics(g);
    return g;
  }

  int CountEvents(TestPlug::EventKind kind) const
  {
    int n = 0;
    // The comparison yields 0 or 1, which is added to the count.
    for (const TestPlug::Event& e : plug.events) n += e.kind == kind;
    return n;
  }

  TestPlug plug{2};
};

TEST_F(ControlTest, ConstructorDefaults)
{
  TestControl unbound(&plug, IRECT(1, 2, 3, 4));
  EXPECT_EQ(IRECT(1, 2, 3, 4), unbound.GetRECT());
  EXPECT_EQ(unbound.GetRECT(), unbound.GetTargetRECT());
  EXPECT_EQ(-1, unbound.ParamIdx());
  // A negative default marks a control that has none yet.
  EXPECT_LT(unbound.GetDefaultValue(), 0.0);
  EXPECT_EQ(0.0, unbound.GetValue());
  EXPECT_TRUE(unbound.IsDirty());
  EXPECT_TRUE(unbound.IsPromptDisabled());
  EXPECT_EQ(kDefaultTextEntryLength, unbound.GetTextEntryLength());
  EXPECT_STREQ("Verdana", unbound.GetText()->fontName);
  EXPECT_EQ(kAlignCenter, unbound.GetText()->align);
  EXPECT_FLOAT_EQ(1.0f, unbound.GetBlend().weight);

  TestControl bound(&plug, IRECT(1, 2, 3, 4), kGain);
  EXPECT_DOUBLE_EQ(30.5 / 61.0, bound.GetDefaultValue());
}

TEST_F(ControlTest, FirstPushIntoControlWithoutDefaultBecomesTheDefault)
{
  TestControl control(&plug, IRECT(0, 0, 10, 10));
  // A new control starts dirty, so it is cleaned here to let the checks below see what the push
  // does.
  control.SetClean();
  control.SetValueFromPlug(0.3);
  EXPECT_DOUBLE_EQ(0.3, control.GetValue());
  // With no default set, the first push supplies both value and default and leaves the control
  // clean. Later pushes mark it dirty when the value differs, and keep the default at 0.3.
  EXPECT_DOUBLE_EQ(0.3, control.GetDefaultValue());
  EXPECT_FALSE(control.IsDirty());

  control.SetValueFromPlug(0.3);
  EXPECT_FALSE(control.IsDirty());
  EXPECT_FALSE(control.IsRedrawPending());

  control.SetValueFromPlug(0.4);
  EXPECT_TRUE(control.IsDirty());
  EXPECT_TRUE(control.IsRedrawPending());
  EXPECT_DOUBLE_EQ(0.3, control.GetDefaultValue());
}

TEST_F(ControlTest, SetDirtyClampsIntoTheRange)
{
  struct Case
  {
    double in, out;
  } cases[] = {{1.7, 1.0}, {-0.2, 0.0}, {0.25, 0.25}};
  for (const Case& c : cases)
  {
    TestControl control(&plug, IRECT(0, 0, 10, 10));
    // This first push gives the control a value of 0.5, so an input that was ignored would show up
    // in each case.
    control.SetValueFromPlug(0.5);
    control.SetValueFromUserInput(c.in);  // stores, then SetDirty clamps
    EXPECT_DOUBLE_EQ(c.out, control.GetValue()) << c.in;
  }
}

TEST_F(ControlTest, PushedSetDirtyReachesTheCoreOnceWithTheClampedValue)
{
  Attach();
  TestControl* control = new TestControl(&plug, IRECT(0, 0, 10, 10), kGain);
  plug.GetGUI()->AttachControl(control);
  // Events from the setup are dropped so that the counts cover the user input alone.
  plug.events.clear();
  control->SetValueFromUserInput(1.7);
  EXPECT_EQ(1, CountEvents(TestPlug::EventKind::InformChange));
  EXPECT_EQ(1, CountEvents(TestPlug::EventKind::ParamChange));
  // The input 1.7 is clamped to 1.0, which is the top of the range and so 0 dB.
  EXPECT_DOUBLE_EQ(0.0, plug.GetParam(kGain)->value);

  plug.events.clear();
  // Passing false marks the control for drawing without sending its value to the plug-in.
  control->SetDirty(false);
  EXPECT_TRUE(plug.events.empty());
}

TEST_F(ControlTest, UserInputChangeIsDrawnInTwoPassesThenClean)
{
  TestGraphics* g = Attach();
  TestControl* control = new TestControl(&plug, IRECT(0, 0, 10, 10), kGain);
  g->AttachControl(control);
  IRECT area = IRECT(0, 0, 100, 100);
  // This first draw clears the dirty flag the control was created with; it is the one subtracted
  // from the draw count at the end.
  g->Draw(&area);
  ASSERT_FALSE(control->IsDirty());

  control->SetValueFromUserInput(0.75);
  IRECT dirty;
  EXPECT_TRUE(g->IsDirty(&dirty));
  g->Draw(&dirty);
  // The rectangle is emptied before each query so that the area of the previous pass is not
  // carried over.
  dirty = IRECT();
  EXPECT_TRUE(g->IsDirty(&dirty));
  g->Draw(&dirty);
  dirty = IRECT();
  EXPECT_FALSE(g->IsDirty(&dirty));
  EXPECT_EQ(2, control->draws - 1);
}

TEST_F(ControlTest, PlainSetDirtyIsDrawnOnce)
{
  TestControl control(&plug, IRECT(0, 0, 10, 10));
  control.SetClean();
  control.SetDirty(false);
  EXPECT_TRUE(control.IsDirty());
  control.SetClean();
  EXPECT_FALSE(control.IsDirty());
}

TEST_F(ControlTest, DoubleClickRestoresTheDefaultOnlyWhenThereIsOne)
{
  TestControl unbound(&plug, IRECT(0, 0, 10, 10));
  unbound.CallBase(true);
  unbound.SetClean();
  IMouseMod mod;
  // Without a default the double click must leave both value and dirty flag alone; the control was
  // cleaned above so that a change would show.
  unbound.OnMouseDblClick(1, 1, &mod);
  EXPECT_EQ(0.0, unbound.GetValue());
  EXPECT_FALSE(unbound.IsDirty());

  Attach();
  TestControl bound(&plug, IRECT(0, 0, 10, 10), kGain);
  bound.CallBase(true);
  bound.OnMouseDblClick(1, 1, &mod);
  EXPECT_DOUBLE_EQ(bound.GetDefaultValue(), bound.GetValue());
  // The normalized default 0.5 maps to -61 + 0.5 * 61 = -30.5, which shows that the restored value
  // also reached the plug-in.
  EXPECT_NEAR(-30.5, plug.GetParam(kGain)->value, 1e-9);
}

TEST_F(ControlTest, IsHitUsesTheTargetRectangle)
{
  TestControl control(&plug, IRECT(10, 10, 20, 20));
  // The left and top edges belong to the rectangle, the right and bottom edges do not: 10 hits and
  // 20 misses.
  EXPECT_TRUE(control.IsHit(10, 10));
  EXPECT_FALSE(control.IsHit(20, 15));
  EXPECT_FALSE(control.IsHit(15, 20));
  // An empty target makes the control unreachable by the mouse, even at (15, 15), which lies
  // inside the rectangle it was created with.
  control.SetTargetRECT(IRECT());
  EXPECT_FALSE(control.IsHit(0, 0));
  EXPECT_FALSE(control.IsHit(15, 15));
}

TEST_F(ControlTest, PromptOpensTextEntryInABoxCentredOnTheControl)
{
  TestGraphics* g = Attach();
  TestControl control(&plug, IRECT(20, 10, 72, 96), kGain);
  control.DisablePrompt(false);
  control.SetClean();
  control.PromptUserInput();
  ASSERT_EQ(1, g->textEntryCalls);
  // The control's centre is ((20 + 72) / 2, (10 + 96) / 2) = (46, 53), and a box of 40 by 16
  // around it spans 26 to 66 and 45 to 61.
  EXPECT_EQ(IRECT(26, 45, 66, 61), g->textEntry.rect);
  EXPECT_TRUE(control.IsRedrawPending());
  EXPECT_FALSE(control.IsDirty());
  // With a redraw pending, SetClean leaves the control dirty, so it is drawn once more after the
  // prompt.
  control.SetClean();
  EXPECT_TRUE(control.IsDirty());
}

TEST_F(ControlTest, PromptWithDisplayTextsUsesTheControlRectangle)
{
  TestGraphics* g = Attach();
  TestControl control(&plug, IRECT(20, 200, 60, 220), kMode);
  control.DisablePrompt(false);
  // A parameter with display texts is prompted by a menu instead of a text field. The menu is
  // dismissed here, as no answer was set.
  control.PromptUserInput();
  EXPECT_EQ(1, g->menuCalls);
  EXPECT_EQ(IRECT(20, 200, 60, 220), g->lastMenuRect);
}

TEST_F(ControlTest, PromptDoesNothingWhenDisabledOrUnbound)
{
  TestGraphics* g = Attach();
  TestControl disabled(&plug, IRECT(0, 0, 10, 10), kGain);
  // Prompting is disabled by default, so this control does nothing although it has a parameter.
  disabled.PromptUserInput();
  TestControl unbound(&plug, IRECT(0, 0, 10, 10));
  unbound.DisablePrompt(false);
  unbound.PromptUserInput();
  IRECT r(0, 0, 5, 5);
  // The form that takes a rectangle must also ignore a control without a parameter.
  unbound.PromptUserInput(&r);
  EXPECT_EQ(0, g->textEntryCalls);
  EXPECT_EQ(0, g->menuCalls);
  EXPECT_FALSE(disabled.IsRedrawPending());
}

TEST_F(ControlTest, RightClickPromptsThroughTheBaseBody)
{
  TestGraphics* g = Attach();
  TestControl control(&plug, IRECT(0, 0, 10, 10), kGain);
  control.CallBase(true);
  control.DisablePrompt(false);
  IMouseMod left(true), right(false, true);
  control.OnMouseDown(1, 1, &left);
  EXPECT_EQ(0, g->textEntryCalls);
  control.OnMouseDown(1, 1, &right);
  EXPECT_EQ(1, g->textEntryCalls);
}

TEST_F(ControlTest, HideOffAndGrayOut)
{
  TestControl control(&plug, IRECT(0, 0, 10, 10));
  control.SetClean();
  control.Hide(true);
  EXPECT_TRUE(control.IsHidden());
  EXPECT_TRUE(control.IsDirty());
  EXPECT_TRUE(control.IsRedrawPending());
  control.Off(true);
  EXPECT_TRUE(control.IsOff());
  control.GrayOut(true);
  EXPECT_TRUE(control.IsGrayed());
  EXPECT_FLOAT_EQ(kGrayedBlendWeight, control.GetBlend().weight);
  // Greying is undone first, so the reduced weight checked at the end can come from
  // MakeTransparent alone.
  control.GrayOut(false);
  EXPECT_FLOAT_EQ(1.0f, control.GetBlend().weight);
  control.MakeTransparent(true);
  // Transparency and greying share one blend weight, but just greying sets the grayed state.
  EXPECT_FALSE(control.IsGrayed());
  EXPECT_FLOAT_EQ(kGrayedBlendWeight, control.GetBlend().weight);
}

TEST_F(ControlTest, PushUpdatesLinkedValueAndNameDisplays)
{
  TestGraphics* g = Attach();
  IText style;
  ITextControl* valueText = new ITextControl(&plug, IRECT(0, 20, 50, 30), &style, "");
  ITextControl* nameText = new ITextControl(&plug, IRECT(0, 30, 50, 40), &style, "");
  g->AttachControl(valueText);
  g->AttachControl(nameText);
  TestControl* control = new TestControl(&plug, IRECT(0, 0, 10, 10), kGain);
  g->AttachControl(control);
  control->SetValueDisplayControl(valueText);
  control->SetNameDisplayControl(nameText);

  // The normalized value 1.0 is 0 dB, so the linked text shows the value in the parameter's own
  // units with its label.
  control->SetValueFromUserInput(1.0);
  EXPECT_STREQ("0.0 dB", valueText->GetTextCopy().Get());
  EXPECT_STREQ("Dry", nameText->GetTextCopy().Get());
  EXPECT_TRUE(valueText->IsDirty());
}

TEST_F(ControlTest, ScaleIsStoredBySetScaleXY)
{
  TestControl control(&plug, IRECT(0, 0, 10, 10));
  EXPECT_EQ(1.0, control.GetScaleX());
  control.SetScaleXY(2.0, 0.5);
  EXPECT_EQ(2.0, control.GetScaleX());
  EXPECT_EQ(0.5, control.GetScaleY());
}

}  // namespace
