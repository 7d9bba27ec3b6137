// The editor bridge: the editor's size, the view tree bound to the bridge, the bridge
// opening, closing and redrawing the plug-in's editor surface, and the host driving all
// of it through the library's entry routines with the ports of real windows.
#include "CPlugInView.h"
#include "IPlugCustomUI.h"
#include "IPlugDigiView.h"
#include "RecordingGraphics.h"
#include "RtasFixture.h"
#include "Scripted/Screen.h"
#include "TestControl.h"
#include "ViewFactory.h"
#include "fourcc.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace
{
constexpr unsigned long kPlugId = FourCC("KV04");

// Has the signature of a view creator, so it can be registered in place of the real one.
CPlugInView* ThrowingViewCreator()
{
  throw std::runtime_error("no view today");
}

// Makes every view of the adapter's type fail while it lives.
class FailingDigiViews
{
public:
  FailingDigiViews() { AddNewViewProc("IPlugDigiView", ThrowingViewCreator); }
  // Puts the real creator back, so tests that run later get working views again.
  ~FailingDigiViews() { AddNewViewProc("IPlugDigiView", CreateIPlugDigiView); }
  // A copy would put the real creator back when it died, while the first object still counts on
  // failure.
  FailingDigiViews(const FailingDigiViews&) = delete;
  FailingDigiViews& operator=(const FailingDigiViews&) = delete;
};

// A dummy host window: the bridge and the test surface only pass it on.
int hostWindow;
}  // namespace

// Instances of the test plug-in with a 312 x 296 editor like Quorlin's, and host windows.
class EditorBridge : public RtasFixture
{
protected:
  struct Origin
  {
    SInt16 left;
    SInt16 top;
  };

  void SetUp() override
  {
    // The base comes first because it selects the layout without an editor; the other way round it
    // would undo the choice below.
    RtasFixture::SetUp();
    TestPlug::SetNextLayout(TestPlug::Layout::WithEditor);
  }

  // The instances go first: an editor still open closes before its window goes.
  void TearDown() override
  {
    RtasFixture::TearDown();
    for (WindowRef window : windows) DisposeWindow(window);
  }

  // The port of a new host window whose port bounds start at the origin.
  CGrafPtr PortAt(Origin origin)
  {
    windows.push_back(macos::CreateHostWindow(macos::WindowDescription()));
    // The newest window is the last in the list; tests rely on this to match an open with its
    // port.
    CGrafPtr port = GetWindowPort(windows.back());
    macos::SetPortOrigin(port, origin.left, origin.top);
    return port;
  }

  static IPlugDigiView& ViewOf(int32_t instance)
  {
    // The process must already have its view: the result of the cast is dereferenced without a
    // check.
    return *dynamic_cast<IPlugDigiView*>(ProcessOf(instance).GetView());
  }

  static RecordingGraphics& EditorOf(int32_t instance) { return *PlugOf(instance).Editor(); }
  // Paints as the surface's timer would until no control asks for another redraw (a
  // value from the plug-in asks for one more).
  static void PaintUntilClean(RecordingGraphics& editor)
  {
    // Four passes are the limit, so a control that keeps asking for redraws cannot hang the test.
    // Tests that need a clean surface check the count afterwards.
    for (int pass = 0; pass < 4 && editor.DirtyControls() > 0; ++pass) editor.DrawAll();
  }
  static CNoResourceView* RootOf(int32_t instance)
  {
    return dynamic_cast<CNoResourceView*>(CProcessGroup::GetGroup()->GetRegistry().FindRootView(instance));
  }

  std::vector<WindowRef> windows;
};

TEST_F(EditorBridge, TheHostLearnsTheEditorsSizeAndTheTreeHasIt)
{
  const int32_t instance = Create();
  IPlugProcessRTAS& process = ProcessOf(instance);
  // Filled with a value no edge should have, so that the zeros must have been written.
  Rect rect{7, 7, 7, 7};
  process.GetViewRect(&rect);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.bottom, 296);
  EXPECT_EQ(rect.right, 312);

  CNoResourceView* root = RootOf(instance);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetBounds().right, 312);
  EXPECT_EQ(root->GetBounds().bottom, 296);
  auto* view = dynamic_cast<IPlugDigiView*>(root->GetView(0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetBounds().left, 0);
  EXPECT_EQ(view->GetBounds().top, 0);
  EXPECT_EQ(view->GetBounds().right, 312);
  EXPECT_EQ(view->GetBounds().bottom, 296);
  // The view and the process must share one bridge, not hold one each.
  EXPECT_EQ(view->GetCustomUI(), process.GetCustomUI());
}

TEST_F(EditorBridge, TheViewRectMakesTheBridgeThatTheViewTreeKeeps)
{
  // Made without the library's routines, so no view tree exists yet and the bridge can be seen to
  // appear with the first GetViewRect.
  IPlugProcessRTAS process(kPlugId);
  ASSERT_EQ(process.GetCustomUI(), nullptr);
  Rect rect{};
  process.GetViewRect(&rect);
  EditorInterface* bridge = process.GetCustomUI();
  ASSERT_NE(bridge, nullptr);
  EXPECT_EQ(rect.right, 312);

  // The test owns the tree here. Declared after the process, it is destroyed before it.
  std::unique_ptr<CPlugInView> root(process.CreateCPlugInView());
  ASSERT_NE(root, nullptr);
  // Building the tree must reuse the bridge that GetViewRect made; a second one would leave the
  // pointer taken above stale.
  EXPECT_EQ(process.GetCustomUI(), bridge);
  EXPECT_EQ(root->GetBounds().right, 312);
  EXPECT_EQ(root->GetBounds().bottom, 296);
  auto* view = dynamic_cast<IPlugDigiView*>(process.GetView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetCustomUI(), bridge);
}

TEST_F(EditorBridge, AViewTreeThatFailsFreesTheBridgeAndMakesTheInstanceFail)
{
  // Lives until the end of the test, so both the direct call and the instance creation meet the
  // failing creator.
  FailingDigiViews failing;
  {
    IPlugProcessRTAS process(kPlugId);
    // The creator's exception does not come out of this call; it turns into a null tree, with
    // neither bridge nor view left on the process.
    EXPECT_EQ(process.CreateCPlugInView(), nullptr);
    EXPECT_EQ(process.GetCustomUI(), nullptr);
    EXPECT_EQ(process.GetView(), nullptr);
  }
  int32_t instance = 0;
  EXPECT_EQ(DigiCreateInstance(0, kSampleRate, kMaxBlock, 0, &instance), DIGI_ERR_INSTANCE_INIT);
}

TEST_F(EditorBridge, OpenShowsTheSurfaceThenMarksItsControlsThenTellsThePlugIn)
{
  const int32_t instance = Create();
  TestPlug& plug = PlugOf(instance);
  RecordingGraphics& editor = EditorOf(instance);
  // Controls may be dirty from their creation. Only from a clean start do the counts below show
  // when the marking happens.
  PaintUntilClean(editor);
  ASSERT_EQ(editor.DirtyControls(), 0);
  const int paramChanges = plug.paramChanges.load();

  EXPECT_TRUE(ProcessOf(instance).GetCustomUI()->Open(&hostWindow, 20, 30));
  ASSERT_EQ(editor.opens.size(), 1u);
  EXPECT_EQ(editor.opens[0].window, &hostWindow);
  EXPECT_EQ(editor.opens[0].parentControl, nullptr);
  EXPECT_EQ(editor.opens[0].x, 20);
  EXPECT_EQ(editor.opens[0].y, 30);
  // The surface found no dirty control when it was opened, while the plug-in finds all three when
  // told. Together the two counts prove the order: open, mark, tell.
  EXPECT_EQ(editor.opens[0].dirtyControls, 0);
  ASSERT_EQ(plug.guiOpens.size(), 1u);
  EXPECT_TRUE(plug.guiOpens[0].windowOpen);
  EXPECT_EQ(plug.guiOpens[0].dirtyControls, TestPlug::kNumEditorControls);
  EXPECT_EQ(plug.paramChanges.load(), paramChanges) << "marking the controls sends no values to the plug-in";
}

TEST_F(EditorBridge, CloseActsOnlyOnAStoredWindow)
{
  const int32_t instance = Create();
  RecordingGraphics& editor = EditorOf(instance);
  EditorInterface& bridge = *ProcessOf(instance).GetCustomUI();
  // Nothing has been opened, so this succeeds without reaching the surface.
  EXPECT_TRUE(bridge.Close());
  EXPECT_EQ(editor.closes, 0);
  ASSERT_TRUE(bridge.Open(&hostWindow, 0, 0));
  EXPECT_TRUE(bridge.Close());
  // The first Close forgot the window, so the second does nothing and the count stays at 1.
  EXPECT_TRUE(bridge.Close());
  EXPECT_EQ(editor.closes, 1);
  EXPECT_FALSE(editor.WindowIsOpen());
  // Closing through the bridge does not call the plug-in's OnGUIClose.
  EXPECT_EQ(PlugOf(instance).guiCloseCalls.load(), 0);
}

TEST_F(EditorBridge, DrawPaintsNothingAndMarksEveryControlForTheNextTick)
{
  const int32_t instance = Create();
  RecordingGraphics& editor = EditorOf(instance);
  EditorInterface& bridge = *ProcessOf(instance).GetCustomUI();
  ASSERT_TRUE(bridge.Open(&hostWindow, 0, 0));
  // Opening marks the controls, so they are painted clean first; otherwise the marks could not be
  // credited to Draw.
  PaintUntilClean(editor);
  ASSERT_EQ(editor.DirtyControls(), 0);
  const int screenDraws = editor.drawScreenCalls;
  // Control 1 is the knob; index 0 is the background.
  const int knobDraws = static_cast<TestControl*>(editor.GetControl(1))->draws;

  // The area asked for is only 20 by 20, yet all controls are marked and the next tick covers the
  // full 312 x 296.
  bridge.Draw(100, 100, 120, 120);
  EXPECT_EQ(editor.drawScreenCalls, screenDraws);
  EXPECT_EQ(static_cast<TestControl*>(editor.GetControl(1))->draws, knobDraws);
  EXPECT_EQ(editor.DirtyControls(), TestPlug::kNumEditorControls);
  IRECT tick;
  EXPECT_TRUE(editor.IsDirty(&tick));
  EXPECT_EQ(tick, IRECT(0, 0, 312, 296));
}

TEST_F(EditorBridge, WithoutASurfaceTheBridgeSucceedsAndLeavesTheSizeAlone)
{
  // Overrides the fixture's layout, so this plug-in has no editor.
  TestPlug::SetNextLayout(TestPlug::Layout::Quorlin);
  const int32_t instance = Create();
  TestPlug& plug = PlugOf(instance);
  // Built by hand with a null surface, beside whatever bridge the process holds.
  IPlugCustomUI bridge(&ProcessOf(instance), &plug, nullptr);
  // Four different values, so an edge that was written or swapped would show.
  short left = 1, top = 2, right = 3, bottom = 4;
  bridge.GetRect(&left, &top, &right, &bottom);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(top, 2);
  EXPECT_EQ(right, 3);
  EXPECT_EQ(bottom, 4);
  EXPECT_TRUE(bridge.Open(&hostWindow, 5, 5));
  bridge.Draw(0, 0, 10, 10);
  EXPECT_TRUE(bridge.Close());
  // The open reported success, but with nothing shown the plug-in is not told of it.
  EXPECT_TRUE(plug.guiOpens.empty());
  // Starts at 9 so that the 0 below must have been written.
  long control = 9;
  bridge.GetControlIndexFromPoint(20, 20, &control);
  EXPECT_EQ(control, 0);
}

TEST_F(EditorBridge, TheHostReceivesTheEditorsSize)
{
  const int32_t instance = Create();
  DigiRect rect{7, 7, 7, 7};
  ASSERT_EQ(DigiGetViewRect(instance, &rect), DIGI_OK);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.bottom, 296);
  EXPECT_EQ(rect.right, 312);
}

// Each case gives its ports one after another, taking each away before the next; the
// editor opens in each port's window at the offsets listed.
TEST_F(EditorBridge, TheFirstPortAtOrBeyondTheOriginFixesTheOffsets)
{
  struct Case
  {
    const char* name;
    std::vector<Origin> ports;
    std::vector<Origin> offsets;
  };
  // An offset is the port's origin with the sign turned: -20, -30 gives 20, 30. It is taken only
  // if neither coordinate is positive, so -20, 30 leaves 0, 0. The origin 0, 0 gives 0, 0 and
  // settles nothing, while 0, -12 settles 0, 12.
  const Case cases[] = {
      {"a negative origin fixes them for good",
       {{-20, -30}, {-5, -7}, {0, 0}, {15, 25}},
       {{20, 30}, {20, 30}, {20, 30}, {20, 30}}},
      {"an origin at 0, 0 leaves them to a later negative one",
       {{0, 0}, {-20, -30}, {-40, -50}},
       {{0, 0}, {20, 30}, {20, 30}}},
      {"a positive left or top never fixes them",
       {{10, -30}, {-20, 30}, {10, 10}, {-20, -30}},
       {{0, 0}, {0, 0}, {0, 0}, {20, 30}}},
      {"one coordinate at 0 is enough", {{0, -12}, {-3, -3}}, {{0, 12}, {0, 12}}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Offsets stay with an instance once fixed, so each case needs a fresh one.
    const int32_t instance = Create();
    RecordingGraphics& editor = EditorOf(instance);
    for (size_t i = 0; i < c.ports.size(); ++i)
    {
      CGrafPtr port = PortAt(c.ports[i]);
      ASSERT_EQ(DigiSetViewPort(instance, port), DIGI_OK);
      // Stops the test before the entry at i is read if this port did not open the editor.
      ASSERT_EQ(editor.opens.size(), i + 1);
      EXPECT_EQ(editor.opens[i].window, windows.back());
      EXPECT_EQ(editor.opens[i].parentControl, nullptr);
      EXPECT_EQ(editor.opens[i].x, c.offsets[i].left);
      EXPECT_EQ(editor.opens[i].y, c.offsets[i].top);
      ASSERT_EQ(DigiSetViewPort(instance, nullptr), DIGI_OK);
    }
    // Each port taken away closed the editor exactly once.
    EXPECT_EQ(editor.closes, static_cast<int>(c.ports.size()));
    EXPECT_EQ(DigiFreeInstance(instance), DIGI_OK);
  }
}

TEST_F(EditorBridge, APortGivenWhileAnotherIsOpenOpensInTheNewWindow)
{
  const int32_t instance = Create();
  RecordingGraphics& editor = EditorOf(instance);
  ASSERT_EQ(DigiSetViewPort(instance, PortAt({-20, -30})), DIGI_OK);
  // No null port comes in between. The origin -1, -1 would give 1, 1, but the first port has
  // already fixed 20, 30.
  ASSERT_EQ(DigiSetViewPort(instance, PortAt({-1, -1})), DIGI_OK);
  ASSERT_EQ(editor.opens.size(), 2u);
  EXPECT_EQ(editor.opens[1].window, windows[1]);
  EXPECT_EQ(editor.opens[1].x, 20);
  EXPECT_EQ(editor.opens[1].y, 30);
  EXPECT_EQ(editor.GetWindow(), windows[1]);
  // The plug-in is told of each open, also when one window replaces another.
  EXPECT_EQ(PlugOf(instance).guiOpens.size(), 2u);
}

TEST_F(EditorBridge, TakingThePortAwayClosesTheEditorAndDisablesTheView)
{
  const int32_t instance = Create();
  TestPlug& plug = PlugOf(instance);
  RecordingGraphics& editor = EditorOf(instance);
  CGrafPtr port = PortAt({-20, -30});
  ASSERT_EQ(DigiSetViewPort(instance, port), DIGI_OK);
  EXPECT_TRUE(editor.WindowIsOpen());
  EXPECT_TRUE(ViewOf(instance).IsEnabled());
  EXPECT_EQ(ViewOf(instance).GetBoundPort(), port);

  ASSERT_EQ(DigiSetViewPort(instance, nullptr), DIGI_OK);
  EXPECT_EQ(editor.closes, 1);
  EXPECT_FALSE(editor.WindowIsOpen());
  EXPECT_FALSE(ViewOf(instance).IsEnabled());
  // Taking the port away closes the surface without calling the plug-in's OnGUIClose.
  EXPECT_EQ(plug.guiCloseCalls.load(), 0);

  // The offsets survive the close: a port at 0, 0 still opens at 20, 30.
  ASSERT_EQ(DigiSetViewPort(instance, PortAt({0, 0})), DIGI_OK);
  ASSERT_EQ(editor.opens.size(), 2u);
  EXPECT_EQ(editor.opens[1].x, 20);
  EXPECT_EQ(editor.opens[1].y, 30);
  EXPECT_TRUE(ViewOf(instance).IsEnabled());
  EXPECT_EQ(plug.guiOpens.size(), 2u);
}

TEST_F(EditorBridge, TakingThePortAwayFromAClosedEditorOnlyDisablesTheView)
{
  const int32_t instance = Create();
  RecordingGraphics& editor = EditorOf(instance);
  // No port was ever given, so there is no window to close and the surface must not be called.
  ASSERT_EQ(DigiSetViewPort(instance, nullptr), DIGI_OK);
  EXPECT_EQ(editor.closes, 0);
  EXPECT_TRUE(editor.opens.empty());
  EXPECT_FALSE(ViewOf(instance).IsEnabled());
  EXPECT_TRUE(PlugOf(instance).guiOpens.empty());
}

TEST_F(EditorBridge, AHostDrawRequestOnlyMarksEveryControlForTheNextTick)
{
  const int32_t instance = Create();
  RecordingGraphics& editor = EditorOf(instance);
  const DigiRect area{0, 0, 296, 312};
  EXPECT_EQ(DigiDrawView(instance, &area), DIGI_ERR_NO_PORT);
  ASSERT_EQ(DigiSetViewPort(instance, PortAt({-20, -30})), DIGI_OK);
  // Giving the port opened the editor and marked its controls; they are cleaned so that the marks
  // seen later come from the draw request.
  PaintUntilClean(editor);
  ASSERT_EQ(editor.DirtyControls(), 0);
  const int screenDraws = editor.drawScreenCalls;
  const int knobDraws = static_cast<TestControl*>(editor.GetControl(1))->draws;

  ASSERT_EQ(DigiDrawView(instance, &area), DIGI_OK);
  EXPECT_EQ(editor.drawScreenCalls, screenDraws);
  EXPECT_EQ(static_cast<TestControl*>(editor.GetControl(1))->draws, knobDraws);
  IRECT tick;
  // The union of the marked controls is the whole editor, since the background is among them.
  EXPECT_TRUE(editor.IsDirty(&tick));
  EXPECT_EQ(tick, IRECT(0, 0, 312, 296));

  // Cleaned once more before the port goes, so the last check shows that a refused request marks
  // nothing.
  PaintUntilClean(editor);
  ASSERT_EQ(DigiSetViewPort(instance, nullptr), DIGI_OK);
  EXPECT_EQ(DigiDrawView(instance, &area), DIGI_ERR_NO_PORT);
  EXPECT_EQ(editor.DirtyControls(), 0);
}
