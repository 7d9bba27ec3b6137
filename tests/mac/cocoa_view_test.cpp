// The Cocoa view in its child window: placed over the host window, painting the same pixels
// as the Carbon view, the child window's AppKit events reaching the surface at the right
// point with the right modifiers (or going back to the host), the timer marking what became
// dirty, and the child window gone again after RemoveSubWindow.
#include <memory>
#include <string>

#include "CocoaEditor.h"
#include "IParam.h"
#include "IStockControls.h"
#include "NextHandler.h"

namespace
{
using macos::ScriptedUser::MouseOptions;

// A plain control at the top-left corner and one bound to parameter 0, attached as the
// Cocoa view over a host window with the host's handler on it.
class CocoaView : public MacTest
{
protected:
  void SetUp() override
  {
    MacTest::SetUp();
    editor.plug->GetParam(0)->InitDouble("Gain", 0.0, 0.0, 1.0, 0.01, "", "", 1.0);
    plain = editor.AddControl(IRECT(0, 0, 50, 50), COLOR_RED);
    bound = editor.AddControl(IRECT(100, 90, 150, 150), COLOR_GREEN, 0);
    editor.Attach();
    cocoa = std::make_unique<CocoaEditor>(editor);
    next = std::make_unique<NextHandler>(cocoa->host);
    next->answer = eventNotHandledErr;
    cocoa->Attach();
  }
  void TearDown() override
  {
    editor.surface->RemoveSubWindow();
    next.reset();
    MacTest::TearDown();
  }
  void Post(EventKind kind, HIPoint where, const MouseOptions& options = MouseOptions())
  {
    if (kind == kEventMouseDown)
      macos::ScriptedUser::PostMouseDown(cocoa->ChildRef(), where, options);
    else
      macos::ScriptedUser::PostMouseUp(cocoa->ChildRef(), where, options);
    macos::RunUntilIdle();
  }
  void Key(UInt32 keyCode, const std::string& characters)
  {
    macos::ScriptedUser::PostKeyCharacters(cocoa->ChildRef(), keyCode, characters);
    macos::RunUntilIdle();
  }

  // What the test's own calls autorelease goes with it.
  AutoreleasePool pool;
  MacEditor editor;
  RecordingControl* plain = nullptr;
  RecordingControl* bound = nullptr;
  std::unique_ptr<CocoaEditor> cocoa;
  std::unique_ptr<NextHandler> next;
};

TEST_F(CocoaView, ChildWindowHoldsTheViewAndIsShownAfterTheDelay)
{
  ASSERT_NE(cocoa->View(), nullptr);
  EXPECT_EQ(cocoa->View()->window(), cocoa->Child());
  EXPECT_EQ(cocoa->Child()->parentWindow(), editor.surface->GetHostWindow());
  EXPECT_TRUE(cocoa->Child()->isVisible());
  EXPECT_TRUE(cocoa->Child()->canBecomeKeyWindow());
  EXPECT_FALSE(cocoa->Child()->hasShadow());
  EXPECT_EQ(cocoa->Child()->firstResponder(), cocoa->View());
  EXPECT_TRUE(cocoa->Child()->acceptsMouseMovedEvents());
  EXPECT_TRUE(editor.surface->WindowIsOpen());
  EXPECT_STREQ(editor.surface->GetGUIAPI(), "Cocoa GUI");
  EXPECT_EQ(editor.surface->GetWindow(), cocoa->View());
}

// The view's point is truncated and taken 2 to the left and 3 down.
TEST_F(CocoaView, ClickAtAViewPointReachesTheSurfacePoint)
{
  Post(kEventMouseDown, cocoa->AtView(102.7, 200.2));
  EXPECT_EQ(bound->calls, std::vector<std::string>{"down 100 93 L....."});
}

TEST_F(CocoaView, ModifiersOfMouseEvents)
{
  const struct
  {
    EventModifiers keys;
    EventMouseButton button;
    const char* flags;
  } cases[] = {
      {0, kEventMouseButtonPrimary, "L....."},          {cmdKey, kEventMouseButtonPrimary, "LR...."},
      {0, kEventMouseButtonSecondary, ".R...."},        {cmdKey | shiftKey, kEventMouseButtonSecondary, ".RS..."},
      {controlKey, kEventMouseButtonPrimary, "L..C.."}, {optionKey, kEventMouseButtonPrimary, "L...A."}};
  for (const auto& c : cases)
  {
    plain->calls.clear();
    MouseOptions options;
    options.modifiers = c.keys;
    options.button = c.button;
    Post(kEventMouseUp, cocoa->AtPixel(10, 10), options);
    EXPECT_EQ(plain->calls, std::vector<std::string>{std::string("up 10 10 ") + c.flags}) << c.flags;
  }
}

// The host's automation click: its Carbon event goes to the host window, and the surface
// sees nothing of it; over a control without a parameter it is an ordinary click.
TEST_F(CocoaView, ControlCommandClickOnAParameterGoesToTheHostWindow)
{
  MouseOptions automation;
  automation.modifiers = cmdKey | controlKey;
  Post(kEventMouseDown, cocoa->AtPixel(120, 120), automation);
  EXPECT_TRUE(bound->calls.empty());
  EXPECT_EQ(next->Count(kEventClassMouse, kEventMouseDown), 1u);
  Post(kEventMouseDown, cocoa->AtPixel(10, 10), automation);
  EXPECT_EQ(plain->calls, std::vector<std::string>{"down 10 10 LR.C.."});
  EXPECT_EQ(next->Count(kEventClassMouse, kEventMouseDown), 1u);
}

TEST_F(CocoaView, DoubleClickIsOnlyADoubleClick)
{
  MouseOptions twice;
  twice.clickCount = 2;
  Post(kEventMouseDown, cocoa->AtPixel(10, 10), twice);
  EXPECT_EQ(plain->calls, std::vector<std::string>{"dbl 10 10 L....."});
}

// Keys are numbered by their code first and their character second; a key of more or fewer
// than one character is ignored; one the surface does not take goes back to the host window.
TEST_F(CocoaView, KeyNumbers)
{
  Post(kEventMouseUp, cocoa->AtPixel(10, 10));
  const struct
  {
    UInt32 keyCode;
    const char* characters;
    int key;  // -1: not given to the surface
    bool reposted;
  } cases[] = {{11, "b", 16, false}, {11, "B", 16, false},    {26, "7", 12, false},
               {49, " ", 0, false},  {126, "\x1E", 1, false}, {123, "\x1C", 3, false},
               {0, "ab", -1, false}, {0, "", -1, false},      {27, "-", -1, true}};
  size_t reposted = 0;
  for (const auto& c : cases)
  {
    plain->keys.clear();
    Key(c.keyCode, c.characters);
    if (c.key < 0)
      EXPECT_TRUE(plain->keys.empty()) << c.characters;
    else
      EXPECT_EQ(plain->keys, std::vector<int>{c.key}) << c.characters;
    if (c.reposted) ++reposted;
    EXPECT_EQ(next->Count(kEventClassKeyboard, kEventRawKeyDown), reposted) << c.characters;
  }
  EXPECT_TRUE(editor.surface->GetHostWindow()->isKeyWindow());
  plain->takesKeys = false;
  Key(12, "q");
  EXPECT_EQ(next->Count(kEventClassKeyboard, kEventRawKeyDown), reposted + 1);
}

// A scroll turns by its vertical delta, or by its horizontal one when that is all it has.
TEST_F(CocoaView, ScrollsTurnByTheirWholeDelta)
{
  macos::ScriptedUser::PostScroll(cocoa->ChildRef(), cocoa->AtPixel(10, 10), 2.7, 0);
  macos::ScriptedUser::PostScroll(cocoa->ChildRef(), cocoa->AtPixel(10, 10), 5.0, -1.9);
  macos::ScriptedUser::PostWheel(cocoa->ChildRef(), cocoa->AtPixel(10, 10), 3);
  macos::RunUntilIdle();
  EXPECT_EQ(plain->calls,
            (std::vector<std::string>{"wheel 2 10 10 L....W", "wheel -1 10 10 L....W", "wheel 3 10 10 L....W"}));
}

TEST_F(CocoaView, TimerMarksTheDirtyAreaInViewCoordinates)
{
  MacEditor::Tick();
  MacEditor::Tick();
  cocoa->View()->forgetDisplayRequests();
  MacEditor::Tick();
  EXPECT_TRUE(cocoa->View()->displayRequests().empty()) << "nothing became dirty";
  RecordingControl* marked = editor.AddControl(IRECT(10, 20, 30, 40), COLOR_BLUE);
  marked->SetDirty(false);
  MacEditor::Tick();
  ASSERT_EQ(cocoa->View()->displayRequests().size(), 1u);
  EXPECT_TRUE(NSEqualRects(cocoa->View()->displayRequests()[0], NSMakeRect(10, 255, 21, 21)));
  EXPECT_EQ(macos::ReadWindowPixel(cocoa->ChildRef(), 15, 25), (macos::PixelRGBA{0, 0, 255, 255}));
}

TEST_F(CocoaView, NewFrameRateReplacesTheTimer)
{
  EXPECT_DOUBLE_EQ(cocoa->View()->GetTimer()->timeInterval(), 1.0 / MacEditor::kFps);
  const size_t timers = macos::InstalledTimerCount();
  editor.surface->UpdateFPS(30);
  NSTimer* replaced = cocoa->View()->GetTimer();
  ASSERT_NE(replaced, nullptr);
  EXPECT_TRUE(replaced->isValid());
  EXPECT_DOUBLE_EQ(replaced->timeInterval(), 1.0 / 30);
  EXPECT_EQ(editor.surface->FPS(), 30);
  EXPECT_EQ(macos::InstalledTimerCount(), timers);
}

// Only the view's own timer makes it ask the surface: a tick of another timer aimed at it,
// as of a timer it has let go of, is ignored.
TEST_F(CocoaView, TicksOfAnotherTimerAreIgnored)
{
  MacEditor::Tick();
  cocoa->View()->killTimer();
  EXPECT_EQ(cocoa->View()->GetTimer(), nullptr);
  NSTimer* stray = NSTimer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
      0.01, cocoa->View(), Selector(&IGraphicsCocoa_vQuorlin_rtas::onTimer), nil, YES);
  cocoa->View()->forgetDisplayRequests();
  plain->SetDirty(false);
  RunCurrentEventLoop(0.1);
  EXPECT_TRUE(cocoa->View()->displayRequests().empty());
  stray->invalidate();
}

// Paints go through the same road into the child window's pixels as into the Carbon view's.
class CocoaPaint : public MacTest
{};

TEST_F(CocoaPaint, SameEditorPaintsTheSamePixelsAsTheCarbonView)
{
  MacEditor editor;
  editor.AddControl(IRECT(0, 0, 50, 50), COLOR_RED);
  editor.AddControl(IRECT(100, 90, 150, 150), COLOR_GREEN);
  editor.AddControl(IRECT(300, 280, 312, 296), COLOR_BLUE);
  editor.Attach();
  WindowRef carbon = editor.Open(EditorWindow());
  MacEditor::Tick();
  editor.surface->CloseWindow();
  WindowRef host = macos::CreateHostWindow(EditorWindow());
  editor.surface->AttachSubWindow(host);
  RunCurrentEventLoop(CocoaEditor::kChildFrontDelay);
  MacEditor::Tick();
  WindowRef child = ChildOf(editor.surface->GetHostWindow())->windowRef();
  const macos::WindowPixels a = macos::GetWindowPixels(carbon);
  const macos::WindowPixels b = macos::GetWindowPixels(child);
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  int differing = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (macos::ReadWindowPixel(carbon, x, y) != macos::ReadWindowPixel(child, x, y)) ++differing;
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(macos::ReadWindowPixel(child, 305, 290), (macos::PixelRGBA{0, 0, 255, 255}));
  editor.surface->RemoveSubWindow();
  DisposeWindow(host);
}

class CocoaAttach : public MacTest
{};

// The child window: as wide and high as the surface, centred over the host window's frame and
// level with its bottom edge; hidden until 0.05 s later. Taking it away leaves neither the
// window nor the view's timer nor an object of theirs behind.
TEST_F(CocoaAttach, ChildWindowIsCentredAndRemovedWithoutATrace)
{
  MacEditor editor;
  editor.Attach();
  macos::WindowDescription description = EditorWindow();
  description.width = 401;
  description.left = 120;
  description.top = 80;
  WindowRef host = macos::CreateHostWindow(description);
  const long objects = macos::LiveObjectCount(macos::ObjectKind::Foundation);
  const size_t timers = macos::InstalledTimerCount();

  editor.surface->AttachSubWindow(host);
  NSWindow* hostWindow = editor.surface->GetHostWindow();
  ASSERT_NE(hostWindow, nullptr);
  NSWindow* child = ChildOf(hostWindow);
  ASSERT_NE(child, nullptr);
  const NSRect hostFrame = hostWindow->frame();
  const NSRect frame = child->frame();
  EXPECT_EQ(frame.origin.x, hostFrame.origin.x + 44) << "(401 - 312) / 2 rounded down";
  EXPECT_EQ(frame.origin.y, hostFrame.origin.y);
  EXPECT_EQ(frame.size.width, 312);
  EXPECT_EQ(frame.size.height, 296);
  Rect content{};
  GetWindowBounds(child->windowRef(), kWindowContentRgn, &content);
  EXPECT_EQ(content.top, 80) << "over the host's content, whose bottom it shares";
  EXPECT_EQ(content.left, 164);
  EXPECT_FALSE(child->isVisible());
  RunCurrentEventLoop(0.04);
  EXPECT_FALSE(child->isVisible());
  RunCurrentEventLoop(0.02);
  EXPECT_TRUE(child->isVisible());
  EXPECT_EQ(macos::InstalledTimerCount(), timers + 1) << "the view's timer";

  WindowRef childRef = child->windowRef();
  editor.surface->RemoveSubWindow();
  EXPECT_EQ(editor.surface->GetHostWindow(), nullptr);
  EXPECT_EQ(editor.surface->GetCocoaView(), nullptr);
  EXPECT_FALSE(editor.surface->WindowIsOpen());
  EXPECT_EQ(macos::GetWindowPixels(childRef).data, nullptr) << "the child window is gone";
  EXPECT_EQ(macos::InstalledTimerCount(), timers);
  EXPECT_EQ(macos::LiveObjectCount(macos::ObjectKind::Foundation), objects);
  EXPECT_FALSE(IsWindowVisible(host)) << "ordered out with its child";
  editor.surface->RemoveSubWindow();
  DisposeWindow(host);
}

// A knob that paints itself plain.
class PlainKnob : public IKnobControl
{
public:
  PlainKnob(IPlugBase* plug, IRECT rect, int paramIdx) : IKnobControl(plug, rect, paramIdx, kVertical, 1.0) {}
  bool Draw(IGraphics* g) override { return g->FillIRect(&COLOR_BLUE, &rect); }
};

// A knob dragged upwards through the child window's events turns its parameter, bracketed by
// the host notifications.
TEST_F(CocoaAttach, ClickAndDragOnAKnobChangeItsParameterThroughTheHost)
{
  MacEditor editor;
  IParam* gain = editor.plug->GetParam(0);
  gain->InitDouble("Gain", 0.0, 0.0, 1.0, 0.01, "", "", 1.0);
  editor.surface->AttachControl(new PlainKnob(editor.plug.get(), IRECT(100, 100, 150, 200), 0));
  editor.Attach();
  CocoaEditor cocoa(editor);
  cocoa.Attach();
  macos::ScriptedUser::PostMouseDown(cocoa.ChildRef(), cocoa.AtPixel(120, 180));
  macos::ScriptedUser::PostMouseDragged(cocoa.ChildRef(), cocoa.AtPixel(120, 130));
  macos::ScriptedUser::PostMouseUp(cocoa.ChildRef(), cocoa.AtPixel(120, 130));
  macos::RunUntilIdle();
  EXPECT_DOUBLE_EQ(gain->value, 0.5);
  ASSERT_FALSE(editor.plug->events.empty());
  EXPECT_EQ(editor.plug->events.front().kind, TestPlug::EventKind::BeginChange);
  EXPECT_EQ(editor.plug->events.back().kind, TestPlug::EventKind::EndChange);
  bool informed = false;
  for (const auto& event : editor.plug->events) informed |= event.kind == TestPlug::EventKind::InformChange;
  EXPECT_TRUE(informed);
  editor.surface->RemoveSubWindow();
}
}  // namespace

namespace
{
// A surface that takes dropped files, as a plug-in's own surface class would.
class DropSurface : public IGraphicsMac
{
public:
  using IGraphicsMac::IGraphicsMac;
  void EnableDrops() { dropEnabled = true; }
};

class DropControl : public RecordingControl
{
public:
  using RecordingControl::RecordingControl;
  void OnDrop(const char* path) override { dropped.push_back(path); }
  std::vector<std::string> dropped;
};

// A file drag over the view is offered as a generic operation and its first path dropped on
// the control under the drop point; a view of a surface without drops is not asked.
TEST_F(CocoaAttach, DroppedFilesReachTheControlUnderThePoint)
{
  TestPlug plug(1);
  auto* surface = new DropSurface(&plug, MacEditor::kWidth, MacEditor::kHeight, MacEditor::kFps);
  surface->EnableDrops();
  surface->AttachPanelBackground(&kEditorBackground);
  auto* target = new DropControl(&plug, IRECT(100, 100, 200, 200), COLOR_RED);
  surface->AttachControl(target);
  plug.AttachGraphics(surface);
  WindowRef host = macos::CreateHostWindow(EditorWindow());
  surface->AttachSubWindow(host);
  RunCurrentEventLoop(CocoaEditor::kChildFrontDelay);
  WindowRef child = ChildOf(surface->GetHostWindow())->windowRef();
  macos::ScriptedUser::PostFileDrop(child, HIPoint{150.5, 150.5}, {"/music/a.wav", "/music/b.wav"});
  macos::RunUntilIdle();
  ASSERT_EQ(macos::ScriptedUser::ShownDrops().size(), 1u);
  EXPECT_EQ(macos::ScriptedUser::ShownDrops()[0].enteredOperation, NSDragOperationGeneric);
  EXPECT_TRUE(macos::ScriptedUser::ShownDrops()[0].performAnswer);
  EXPECT_EQ(target->dropped, std::vector<std::string>{"/music/a.wav"});
  surface->RemoveSubWindow();
  DisposeWindow(host);

  MacEditor plain;
  plain.Attach();
  CocoaEditor cocoa(plain);
  cocoa.Attach();
  macos::ScriptedUser::PostFileDrop(cocoa.ChildRef(), HIPoint{150.5, 150.5}, {"/music/a.wav"});
  macos::RunUntilIdle();
  ASSERT_EQ(macos::ScriptedUser::ShownDrops().size(), 2u);
  EXPECT_FALSE(macos::ScriptedUser::ShownDrops()[1].performed);
  plain.surface->RemoveSubWindow();
}
}  // namespace
