/*
 * Checks how values travel between the plug-in core, its parameters, the host and the editor
 * surface. Changes enter through the core's GUI setters or through mouse calls on a control, and
 * the test plug-in records events whose kind, order and mutex state are compared. The way back,
 * from parameter to control, is checked when a surface is attached and when the controls are
 * redrawn. An attached surface belongs to the plug-in and deletes its own controls, so tests
 * create both with new and never delete them.
 */
#include <gtest/gtest.h>

#include "TestControl.h"
#include "TestGraphics.h"
#include "TestPlug.h"

namespace
{

using Kind = TestPlug::EventKind;

// kNumParams is the count given to the plug-in and also the first index beyond its list, which one
// test uses as a bad index.
enum Params
{
  kGain,
  kMode,
  kOther,
  kWet,
  kNumParams
};

class PlugEditorTest : public ::testing::Test
{
protected:
  PlugEditorTest()
  {
    // The scale is linear from -61 to 0, so a normalized 0.5 is -61 + 0.5 * 61 = -30.5, and the
    // default of -20 is 41 / 61.
    plug.GetParam(kGain)->InitDouble("Dry", -20.0, -61.0, 0.0, 0.1, "dB", "", 1.0);
    plug.GetParam(kMode)->InitEnum("Sonification Type", 1, 2, "", "");
    plug.GetParam(kOther)->InitDouble("Other", 0.0, 0.0, 1.0, 0.01, "", "", 1.0);
    plug.GetParam(kWet)->InitDouble("Wet", 0.0, -61.0, 0.0, 0.1, "dB", "", 1.0);
  }

  std::vector<Kind> Kinds() const
  {
    std::vector<Kind> kinds;
    for (const TestPlug::Event& e : plug.events) kinds.push_back(e.kind);
    return kinds;
  }

  TestPlug plug{kNumParams};
};

// Remembers whether the surface was already attached when the core pushed its value.
class AttachProbe : public TestControl
{
public:
  using TestControl::TestControl;
  void SetValueFromPlug(double v) override
  {
    attachedDuringPush = GetPlug()->GetGUI() != nullptr;
    mutexHeldDuringPush = static_cast<TestPlug*>(GetPlug())->MutexHeldElsewhere();
    IControl::SetValueFromPlug(v);
  }
  // Both flags start at the value the test does not expect, so a push that never comes makes it
  // fail.
  bool attachedDuringPush = true;
  bool mutexHeldDuringPush = false;
};

// Turns like a knob: dragging up by 100 pixels raises the value by 1.
class DragControl : public TestControl
{
public:
  using TestControl::TestControl;
  // Screen y grows downwards, so an upward drag has a negative dY and raises the value.
  // SetDirty(true) also passes the new value on to the plug-in; without it only the control would
  // change.
  void OnMouseDrag(int, int, int, int dY, IMouseMod*) override
  {
    value = value - dY / 100.0;
    SetDirty(true);
  }
};

TEST_F(PlugEditorTest, GuiChangeStoresTellsTheHostThenThePluginUnderTheMutex)
{
  plug.SetParameterFromGUI(kGain, 0.5);
  EXPECT_DOUBLE_EQ(-30.5, plug.GetParam(kGain)->value);
  ASSERT_EQ((std::vector<Kind>{Kind::InformChange, Kind::ParamChange}), Kinds());
  for (const TestPlug::Event& e : plug.events)
  {
    EXPECT_EQ(kGain, e.paramIdx);
    EXPECT_DOUBLE_EQ(-30.5, e.paramValue);
    EXPECT_TRUE(e.mutexHeld);
  }
  EXPECT_FALSE(plug.MutexHeldElsewhere());
}

TEST_F(PlugEditorTest, GuiChangeTakesTheParametersStepsAndRange)
{
  struct Case
  {
    int param;
    // kMode has the two values 0 and 1, so 0.5 rounds up to 1 and 0.49 down to 0. For kGain, 1.3
    // and -0.2 are clamped to the ends of its range.
    double normalized, stored;
  } cases[] = {{kMode, 0.5, 1.0}, {kMode, 0.49, 0.0}, {kGain, 1.3, 0.0}, {kGain, -0.2, -61.0}};
  for (const Case& c : cases)
  {
    plug.SetParameterFromGUI(c.param, c.normalized);
    EXPECT_DOUBLE_EQ(c.stored, plug.GetParam(c.param)->value) << c.param << " " << c.normalized;
  }
}

TEST_F(PlugEditorTest, ControlBoundOutsideTheParameterListChangesNothing)
{
  TestControl control(&plug, IRECT(0, 0, 10, 10), kNumParams);
  control.SetValueFromUserInput(0.5);
  plug.SetParameterFromGUI1(kNumParams, 0.5, false);
  EXPECT_TRUE(plug.events.empty());
  // The control still takes the user's value and asks for a redraw; only the way to the parameters
  // is cut off.
  EXPECT_TRUE(control.IsDirty());
}

TEST_F(PlugEditorTest, GuiChangeInOwnUnitsTellsTheHostWithoutOnParamChange)
{
  plug.SetParameterFromGUI1(kGain, -30.5, false);
  EXPECT_DOUBLE_EQ(-30.5, plug.GetParam(kGain)->value);
  ASSERT_EQ(std::vector<Kind>{Kind::InformChange}, Kinds());
  EXPECT_TRUE(plug.events[0].mutexHeld);
  // With true the number is normalized, so 1.0 means the maximum of 0 dB. With false, as above, it
  // is in the parameter's own units.
  plug.SetParameterFromGUI1(kGain, 1.0, true);
  EXPECT_DOUBLE_EQ(0.0, plug.GetParam(kGain)->value);
}

TEST_F(PlugEditorTest, AttachPushesEveryValueUnderTheMutexThenKeepsTheSurface)
{
  TestGraphics* g = new TestGraphics(&plug, 100, 100);
  AttachProbe* gain = new AttachProbe(&plug, IRECT(0, 0, 10, 10), kGain);
  AttachProbe* wet = new AttachProbe(&plug, IRECT(10, 0, 20, 10), kWet);
  TestControl* unbound = new TestControl(&plug, IRECT(20, 0, 30, 10));
  g->AttachControl(gain);
  g->AttachControl(wet);
  g->AttachControl(unbound);
  plug.AttachGraphics(g);
  EXPECT_EQ(g, plug.GetGUI());
  EXPECT_NE(nullptr, g->GetDrawBitmap());
  EXPECT_NEAR(41.0 / 61.0, gain->GetValue(), 1e-12);
  EXPECT_DOUBLE_EQ(1.0, wet->GetValue());  // a gain at its maximum of 0 dB
  EXPECT_EQ(0.0, unbound->GetValue());
  EXPECT_FALSE(gain->attachedDuringPush);
  EXPECT_TRUE(gain->mutexHeldDuringPush);
  EXPECT_FALSE(plug.MutexHeldElsewhere());

  // A null surface does not detach the present one.
  plug.AttachGraphics(nullptr);
  EXPECT_EQ(g, plug.GetGUI());
}

TEST_F(PlugEditorTest, RedrawParamControlsPushesCurrentValuesOnlyWithASurface)
{
  plug.RedrawParamControls();  // no surface: nothing happens
  TestGraphics* g = new TestGraphics(&plug, 100, 100);
  TestControl* wet = new TestControl(&plug, IRECT(0, 0, 10, 10), kWet);
  g->AttachControl(wet);
  plug.AttachGraphics(g);
  // Written straight into the parameter, so the control still shows the old value until the redraw
  // pushes the new one.
  plug.GetParam(kWet)->value = -30.5;
  plug.RedrawParamControls();
  EXPECT_DOUBLE_EQ(0.5, wet->GetValue());
}

TEST_F(PlugEditorTest, DragReachesParameterHostAndPluginBetweenTouchBeginAndEnd)
{
  TestGraphics* g = new TestGraphics(&plug, 100, 100);
  DragControl* knob = new DragControl(&plug, IRECT(10, 10, 50, 50), kOther);
  g->AttachControl(knob);
  plug.AttachGraphics(g);
  // Forget what was recorded during the set-up, so that the list holds the gesture alone.
  plug.events.clear();
  IMouseMod mod(true);
  g->OnMouseDown(20, 40, &mod);
  // Moving from y = 40 to y = 15 gives dY = -25, which raises the value from 0 to 0.25.
  g->OnMouseDrag(20, 15, &mod);
  g->OnMouseUp(20, 15, &mod);
  EXPECT_DOUBLE_EQ(0.25, plug.GetParam(kOther)->value);
  EXPECT_EQ((std::vector<Kind>{Kind::BeginChange, Kind::InformChange, Kind::ParamChange, Kind::EndChange}), Kinds());
  EXPECT_TRUE(plug.events[1].mutexHeld);
  EXPECT_TRUE(plug.events[2].mutexHeld);
}

TEST(PlugEditorLifetimeTest, TheCoreDeletesItsSurfaceBeforeTheParameters)
{
  struct ParamsAliveAtDelete : TestControl
  {
    ParamsAliveAtDelete(IPlugBase* plug, bool* alive) : TestControl(plug, IRECT(0, 0, 1, 1)), alive(alive) {}
    // Runs while the plug-in is being destroyed, so it sees whether the parameter list still
    // exists then. The flag it writes is declared outside the plug-in's block and outlives it.
    ~ParamsAliveAtDelete() override { *alive = GetPlug()->GetParam(0) != nullptr; }
    bool* alive;
  };
  bool paramsAlive = false;
  {
    TestPlug plug(1);
    TestGraphics* g = new TestGraphics(&plug, 10, 10);
    g->AttachControl(new ParamsAliveAtDelete(&plug, &paramsAlive));
    plug.AttachGraphics(g);
  }
  EXPECT_TRUE(paramsAlive);
}

TEST(PlugEditorLifetimeTest, AttachingAnotherSurfaceReplacesTheFirst)
{
  struct DeleteFlag : TestControl
  {
    DeleteFlag(IPlugBase* plug, bool* deleted) : TestControl(plug, IRECT(0, 0, 1, 1)), deleted(deleted) {}
    ~DeleteFlag() override { *deleted = true; }
    bool* deleted;
  };
  TestPlug plug(0);
  bool firstDeleted = false;
  TestGraphics* first = new TestGraphics(&plug, 10, 10);
  first->AttachControl(new DeleteFlag(&plug, &firstDeleted));
  plug.AttachGraphics(first);
  plug.AttachGraphics(first);  // the same surface again stays
  EXPECT_FALSE(firstDeleted);
  TestGraphics* second = new TestGraphics(&plug, 10, 10);
  // Attaching a different surface deletes the first, and its controls with it; pointers to either
  // are invalid from here on.
  plug.AttachGraphics(second);
  EXPECT_TRUE(firstDeleted);
  EXPECT_EQ(second, plug.GetGUI());
}

}  // namespace
