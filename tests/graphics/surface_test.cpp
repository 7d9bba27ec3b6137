/*
 * Checks the surface itself: its list of controls, its bitmaps, and the cycle in which IsDirty
 * gathers the area to redraw and Draw paints it and cleans the controls. Values pushed from the
 * plug-in mark controls dirty, which starts that cycle. Clean ticks are counted instead, and after
 * enough of them the controls' idle hooks run. Most tests first bring the controls to a clean
 * state, since new ones start dirty.
 */
#include <gtest/gtest.h>

#include "IStockControls.h"
#include "TestControl.h"
#include "TestGraphics.h"
#include "TestPlug.h"
#include "lice_bitmap.h"

namespace
{

class SurfaceTest : public ::testing::Test
{
protected:
  SurfaceTest()
  {
    plug.GetParam(0)->InitDouble("Gain", 0.0, -61.0, 0.0, 0.1, "dB", "", 1.0);
    plug.GetParam(1)->InitDouble("Other", 0.5, 0.0, 1.0, 0.01, "", "", 1.0);
  }

  TestControl* Add(IRECT rect, int paramIdx = -1)
  {
    TestControl* control = new TestControl(&plug, rect, paramIdx);
    g.AttachControl(control);
    return control;
  }

  // Two passes: the second clears what a pending redraw kept dirty.
  void CleanAll()
  {
    for (int pass = 0; pass < 2; ++pass) g.DrawAll();
  }

  // The surface takes the plug-in's address, so plug must be declared first. Here the fixture owns
  // g; attaching it to plug would make the plug-in delete a member object.
  TestPlug plug{2};
  TestGraphics g{&plug, 200, 100};
};

TEST_F(SurfaceTest, FrameRateOfZeroOrLessBecomesTheDefault)
{
  struct Case
  {
    int fps, expected;
  } cases[] = {{0, kDefaultFPS}, {-3, kDefaultFPS}, {60, 60}};
  for (const Case& c : cases)
  {
    TestGraphics surface(&plug, 10, 10, c.fps);
    EXPECT_EQ(c.expected, surface.FPS());
  }
}

TEST_F(SurfaceTest, ConstructionMakesNoBitmapsAndPrepDrawMakesBoth)
{
  EXPECT_EQ(nullptr, g.GetDrawBitmap());
  g.PrepDraw();
  ASSERT_NE(nullptr, g.GetDrawBitmap());
  EXPECT_EQ(200, g.GetDrawBitmap()->getWidth());
  EXPECT_EQ(100, g.GetDrawBitmap()->getHeight());
  ASSERT_NE(nullptr, g.GetTmpBitmap());
  // The temporary bitmap exists after PrepDraw but has no size yet, unlike the draw bitmap, which
  // has the surface's.
  EXPECT_EQ(0, g.GetTmpBitmap()->getWidth());
}

TEST_F(SurfaceTest, AttachControlReturnsIndexAndPanelGoesToTheFront)
{
  EXPECT_EQ(0, g.AttachControl(new TestControl(&plug, IRECT(1, 1, 2, 2))));
  EXPECT_EQ(1, g.AttachControl(new TestControl(&plug, IRECT(2, 2, 3, 3))));
  IControl* first = g.GetControl(0);
  const IColor color(255, 95, 109, 151);
  g.AttachPanelBackground(&color);
  ASSERT_EQ(3, g.NControls());
  EXPECT_EQ(IRECT(0, 0, 200, 100), g.GetControl(0)->GetRECT());
  EXPECT_NE(nullptr, dynamic_cast<IPanelControl*>(g.GetControl(0)));
  // The panel pushes the other controls up by one, so an index returned by AttachControl before
  // this call no longer fits its control.
  EXPECT_EQ(first, g.GetControl(1));
}

TEST_F(SurfaceTest, SetParameterFromPlugReachesEveryBoundControl)
{
  TestControl* a = Add(IRECT(0, 0, 10, 10), 0);
  TestControl* other = Add(IRECT(0, 0, 10, 10), 1);
  TestControl* b = Add(IRECT(0, 0, 10, 10), 0);
  // The last argument tells whether the value is normalized: -30.5 dB is converted to 0.5 here,
  // while 0.25 below is taken as it stands.
  g.SetParameterFromPlug(0, -30.5, false);
  EXPECT_DOUBLE_EQ(0.5, a->GetValue());
  EXPECT_DOUBLE_EQ(0.5, b->GetValue());
  EXPECT_DOUBLE_EQ(0.0, other->GetValue());
  g.SetParameterFromPlug(0, 0.25, true);
  EXPECT_DOUBLE_EQ(0.25, a->GetValue());
  EXPECT_DOUBLE_EQ(0.25, b->GetValue());
}

TEST_F(SurfaceTest, SetControlFromPlugIgnoresIndexesOutsideTheList)
{
  TestControl* meter = Add(IRECT(0, 0, 10, 10));
  g.SetControlFromPlug(-1, 0.7);
  // With one control in the list, 1 is the first index past its end.
  g.SetControlFromPlug(1, 0.7);
  EXPECT_EQ(0.0, meter->GetValue());
  g.SetControlFromPlug(0, 0.7);
  EXPECT_DOUBLE_EQ(0.7, meter->GetValue());
}

TEST_F(SurfaceTest, IsDirtyUnitesTheDirtyRectanglesAndCallsTheGUIIdleHook)
{
  TestControl* a = Add(IRECT(10, 10, 20, 20));
  Add(IRECT(50, 50, 60, 60));
  TestControl* c = Add(IRECT(30, 5, 40, 15));
  TestControl* empty = Add(IRECT());
  CleanAll();
  a->SetDirty(false);
  c->SetDirty(false);
  IRECT area;
  const int hooksBefore = plug.guiIdleCalls;
  EXPECT_TRUE(g.IsDirty(&area));
  // The union takes the smallest left and top and the largest right and bottom of a and c. The
  // clean control at 50 to 60 adds nothing.
  EXPECT_EQ(IRECT(10, 5, 40, 20), area);
  EXPECT_EQ(hooksBefore + 1, plug.guiIdleCalls);

  CleanAll();
  empty->SetDirty(false);
  area = IRECT();
  EXPECT_TRUE(g.IsDirty(&area));  // a dirty control without a rectangle still counts
  EXPECT_TRUE(area.Empty());
}

TEST_F(SurfaceTest, EveryTwentyFirstCleanTickReachesTheControlsIdleHooks)
{
  TestControl* a = Add(IRECT(10, 10, 20, 20));
  TestControl* b = Add(IRECT(30, 30, 40, 40));
  CleanAll();
  IRECT area;
  // These ticks only fill the counter. The next clean one calls every control's hook and sets the
  // counter back to 0.
  for (int i = 0; i < kIdleTicksBeforeControlIdle; ++i) EXPECT_FALSE(g.IsDirty(&area));
  EXPECT_EQ(0, a->idleCalls);
  EXPECT_FALSE(g.IsDirty(&area));
  EXPECT_EQ(1, a->idleCalls);
  EXPECT_EQ(1, b->idleCalls);
  EXPECT_EQ(0, g.IdleTicks());

  for (int i = 0; i < 5; ++i) g.IsDirty(&area);
  // A dirty control also resets the counter, so the idle hooks need an unbroken run of clean
  // ticks.
  a->SetDirty(false);
  EXPECT_TRUE(g.IsDirty(&area));
  EXPECT_EQ(0, g.IdleTicks());
}

TEST_F(SurfaceTest, DrawWithoutControlsReturnsWithoutTouchingTheScreen)
{
  IRECT area(0, 0, 10, 10);
  EXPECT_TRUE(g.Draw(&area));
  EXPECT_EQ(0, g.drawScreenCalls);
}

TEST_F(SurfaceTest, DrawWithEmptyAreaDrawsNothingButCleans)
{
  TestControl* a = Add(IRECT(0, 0, 10, 10));
  TestControl* off = Add(IRECT(0, 0, 10, 10));
  // A control that is off is passed over by cleaning as well as by drawing, so it stays dirty. The
  // screen is still updated once, even for an empty area.
  off->Off(true);
  IRECT none;
  EXPECT_TRUE(g.Draw(&none));
  EXPECT_EQ(0, a->draws);
  EXPECT_FALSE(a->IsDirty());
  EXPECT_TRUE(off->IsDirty());
  EXPECT_EQ(1, g.drawScreenCalls);
}

TEST_F(SurfaceTest, DrawSkipsOffAndHiddenControlsAndThoseOutsideTheArea)
{
  struct Case
  {
    IRECT control;
    // The edges are not treated alike. A control that starts exactly on the area's right or bottom
    // edge is drawn, but one that ends exactly on its left or top edge is not.
    bool drawn;
  } cases[] = {
      {IRECT(50, 10, 60, 20), true},  // left edge on the area's right edge
      {IRECT(10, 40, 20, 50), true},  // top edge on the area's bottom edge
      {IRECT(0, 10, 10, 20), false},  // right edge on the area's left edge
      {IRECT(10, 0, 20, 10), false},  // bottom edge on the area's top edge
      {IRECT(), false},
  };
  std::vector<TestControl*> controls;
  for (const Case& c : cases) controls.push_back(Add(c.control));
  TestControl* hidden = Add(IRECT(20, 20, 30, 30));
  hidden->Hide(true);
  TestControl* off = Add(IRECT(20, 20, 30, 30));
  off->Off(true);
  IRECT area(10, 10, 50, 40);
  g.Draw(&area);
  for (size_t i = 0; i < controls.size(); ++i) EXPECT_EQ(cases[i].drawn ? 1 : 0, controls[i]->draws) << i;
  EXPECT_EQ(0, hidden->draws);
  EXPECT_EQ(0, off->draws);
  EXPECT_EQ(area, g.GetDrawRect());
  EXPECT_EQ(area, g.lastScreenRect);
}

TEST_F(SurfaceTest, ValueFromPlugIsDrawnOnTwoConsecutiveTicks)
{
  TestControl* a = Add(IRECT(10, 10, 20, 20), 0);
  // Start from 1.0, so that the push of -61 dB, normalized 0.0, really changes the value.
  a->SetValueFromPlug(1.0);
  CleanAll();
  g.SetParameterFromPlug(0, -61.0, false);
  // A pushed value keeps the control dirty through one Draw, so it is painted on two ticks and
  // only the third finds it clean. This is also why CleanAll needs two passes.
  for (int tick = 0; tick < 2; ++tick)
  {
    IRECT area;
    ASSERT_TRUE(g.IsDirty(&area)) << tick;
    EXPECT_EQ(a->GetRECT(), area);
    g.Draw(&area);
  }
  IRECT area;
  EXPECT_FALSE(g.IsDirty(&area));
}

TEST_F(SurfaceTest, SetAllControlsDirtyMarksEveryControl)
{
  TestControl* a = Add(IRECT(10, 10, 20, 20), 0);
  TestControl* b = Add(IRECT(30, 30, 40, 40));
  CleanAll();
  // With false the controls are only redrawn. Their values do not go to the plug-in, so no event
  // is recorded although a is bound to a parameter.
  g.SetAllControlsDirty(false);
  EXPECT_TRUE(a->IsDirty());
  EXPECT_TRUE(b->IsDirty());
  EXPECT_TRUE(plug.events.empty());
}

TEST_F(SurfaceTest, WindowIsOpenFollowsThePlatformWindow)
{
  EXPECT_FALSE(g.WindowIsOpen());
  g.OpenWindow(nullptr);
  EXPECT_TRUE(g.WindowIsOpen());
  g.CloseWindow();
  EXPECT_FALSE(g.WindowIsOpen());
  EXPECT_STREQ("", g.GetGUIAPI());
  EXPECT_EQ(nullptr, g.OpenWindow(nullptr, nullptr, 0, 0));
}

TEST_F(SurfaceTest, NewGraphicsDropsTheControlsAndRebuildsTheBitmaps)
{
  Add(IRECT(10, 10, 20, 20));
  g.PrepDraw();
  // This deletes the controls, so pointers to them are invalid afterwards. The mouse capture is
  // -1, meaning that no control holds it.
  g.NewGraphics();
  EXPECT_EQ(0, g.NControls());
  EXPECT_NE(nullptr, g.GetDrawBitmap());
  EXPECT_EQ(-1, g.GetMouseCapture());
}

TEST_F(SurfaceTest, ResizeKeepsControlsOnlyWhenAsked)
{
  Add(IRECT(10, 10, 20, 20));
  g.PrepDraw();
  // The last argument decides about the controls: nonzero keeps them, 0 drops them. The draw
  // bitmap takes the new size in both cases.
  EXPECT_TRUE(g.Resize(300, 150, 1));
  EXPECT_EQ(1, g.NControls());
  EXPECT_EQ(300, g.GetDrawBitmap()->getWidth());
  EXPECT_TRUE(g.Resize(100, 50, 0));
  EXPECT_EQ(0, g.NControls());
  EXPECT_EQ(50, g.GetDrawBitmap()->getHeight());
}

}  // namespace
