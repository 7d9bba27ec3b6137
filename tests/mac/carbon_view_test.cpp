// The Carbon view: the window's mouse, wheel, key and deactivation events reach the surface
// at the editor's offset with the right modifiers, or travel on to the host's handlers; the
// timer repaints what became dirty.
#include <memory>
#include <string>

#include "IGraphicsCarbon.h"
#include "IParam.h"
#include "MacEditor.h"
#include "NextHandler.h"

namespace
{
using macos::ScriptedUser::MouseOptions;

constexpr short kLeftOffset = 10;
constexpr short kTopOffset = 30;

// A plain control at the top-left corner and one bound to parameter 0, in a window whose
// title bar is 22 high, with the host's handler after the editor's.
class CarbonView : public MacTest
{
protected:
  void SetUp() override
  {
    MacTest::SetUp();
    editor.plug->GetParam(0)->InitDouble("Gain", 0.0, 0.0, 1.0, 0.01, "", "", 1.0);
    plain = editor.AddControl(IRECT(0, 0, 50, 50), COLOR_RED);
    bound = editor.AddControl(IRECT(100, 100, 150, 150), COLOR_GREEN, 0);
    editor.Attach();
    macos::WindowDescription description = EditorWindow();
    description.width += kLeftOffset;
    description.height += kTopOffset;
    description.titleBarHeight = 22;
    next = std::make_unique<NextHandler>(editor.MakeWindow(description));
    next->answer = eventNotHandledErr;
    editor.OpenView(kLeftOffset, kTopOffset);
  }
  void TearDown() override
  {
    next.reset();
    MacTest::TearDown();
  }

  void Click(double x, double y, const MouseOptions& options = MouseOptions())
  {
    macos::ScriptedUser::PostMouseDown(editor.window, editor.At(x, y), options);
    macos::RunUntilIdle();
  }
  void Key(UInt32 keyCode, unsigned char c)
  {
    macos::ScriptedUser::PostRawKeyDown(editor.window, keyCode, c);
    macos::RunUntilIdle();
  }

  MacEditor editor;
  RecordingControl* plain = nullptr;
  RecordingControl* bound = nullptr;
  std::unique_ptr<NextHandler> next;
};

// The title bar's height and the offsets are taken off the window's mouse location; the
// position is truncated.
TEST_F(CarbonView, ClickAtTheOffsetsReachesTheEditorsOrigin)
{
  macos::ScriptedUser::PostMouseDown(editor.window, HIPoint{kLeftOffset, kTopOffset});
  macos::ScriptedUser::PostMouseUp(editor.window, HIPoint{kLeftOffset + 5.7, kTopOffset + 3.2});
  macos::RunUntilIdle();
  EXPECT_EQ(plain->calls, (std::vector<std::string>{"down 0 0 L.....", "up 5 3 L....."}));
  EXPECT_EQ(next->Count(kEventClassMouse, kEventMouseDown), 1u);
}

TEST_F(CarbonView, ModifiersOfMouseEvents)
{
  const struct
  {
    EventModifiers keys;
    EventMouseButton button;
    const char* flags;
  } cases[] = {{0, kEventMouseButtonPrimary, "L....."},        {cmdKey, kEventMouseButtonPrimary, "LR...."},
               {0, kEventMouseButtonSecondary, "LR...."},      {cmdKey, kEventMouseButtonTertiary, "L....."},
               {shiftKey, kEventMouseButtonPrimary, "L.S..."}, {controlKey, kEventMouseButtonPrimary, "L..C.."},
               {optionKey, kEventMouseButtonPrimary, "L...A."}};
  for (const auto& c : cases)
  {
    plain->calls.clear();
    MouseOptions options;
    options.modifiers = c.keys;
    options.button = c.button;
    macos::ScriptedUser::PostMouseUp(editor.window, editor.At(10, 10), options);
    macos::RunUntilIdle();
    EXPECT_EQ(plain->calls, std::vector<std::string>{std::string("up 10 10 ") + c.flags}) << c.flags;
  }
}

// The host's automation click: only the host's handler sees it, and the surface remembers
// the parameter for the host's question.
TEST_F(CarbonView, ControlCommandClickOnAParameterGoesOnlyToTheHost)
{
  MouseOptions automation;
  automation.modifiers = cmdKey | controlKey;
  Click(120, 120, automation);
  EXPECT_TRUE(bound->calls.empty());
  EXPECT_EQ(next->Count(kEventClassMouse, kEventMouseDown), 1u);
  EXPECT_EQ(editor.surface->GetLastClickedParamForPTAutomation(), 0);
  EXPECT_TRUE(editor.plug->events.empty());

  Click(10, 10, automation);
  EXPECT_EQ(plain->calls, std::vector<std::string>{"down 10 10 LR.C.."});
  EXPECT_EQ(next->Count(kEventClassMouse, kEventMouseDown), 2u);
}

TEST_F(CarbonView, DoubleClickIsOnlyADoubleClick)
{
  MouseOptions twice;
  twice.clickCount = 2;
  Click(10, 10, twice);
  EXPECT_EQ(plain->calls, std::vector<std::string>{"dbl 10 10 L....."});
}

TEST_F(CarbonView, MovesAndDragsReachTheSurface)
{
  Click(10, 10);
  macos::ScriptedUser::PostMouseDragged(editor.window, editor.At(12, 15));
  macos::ScriptedUser::PostMouseMoved(editor.window, editor.At(120, 120));
  macos::RunUntilIdle();
  EXPECT_EQ(plain->calls, (std::vector<std::string>{"down 10 10 L.....", "drag 12 15 L....."}));
  EXPECT_EQ(editor.surface->GetMouseCapture(), 1);
}

// Keys are numbered by their code first and their character second, at the position of the
// last mouse move; a key the surface does not take goes on to the host.
TEST_F(CarbonView, KeyNumbers)
{
  macos::ScriptedUser::PostMouseMoved(editor.window, editor.At(10, 10));
  macos::RunUntilIdle();
  const struct
  {
    UInt32 keyCode;
    unsigned char c;
    int key;  // -1: not a key the surface is given
  } cases[] = {{12, 'q', 31},  {12, 'Q', 31}, {23, '5', 10}, {29, '0', 5},   {25, '9', 14},  {0, 'a', 15},
               {6, 'Z', 40},   {49, 'x', 0},  {49, ' ', 0},  {126, 0x1E, 1}, {125, 0x1F, 2}, {123, 0x1C, 3},
               {124, 0x1D, 4}, {27, '-', -1}, {24, '+', -1}, {43, ',', -1}};
  size_t passedOn = 0;
  for (const auto& c : cases)
  {
    plain->keys.clear();
    Key(c.keyCode, c.c);
    if (c.key < 0)
    {
      EXPECT_TRUE(plain->keys.empty()) << c.c;
      ++passedOn;
    }
    else
    {
      EXPECT_EQ(plain->keys, std::vector<int>{c.key}) << c.c;
    }
    EXPECT_EQ(next->Count(kEventClassKeyboard, kEventRawKeyDown), passedOn) << c.c;
  }
  plain->takesKeys = false;
  Key(12, 'q');
  EXPECT_EQ(next->Count(kEventClassKeyboard, kEventRawKeyDown), passedOn + 1);
}

TEST_F(CarbonView, OnlyVerticalWheelsTurnControls)
{
  macos::ScriptedUser::PostWheel(editor.window, editor.At(10, 10), 3, kEventMouseWheelAxisX);
  macos::RunUntilIdle();
  EXPECT_TRUE(plain->calls.empty());
  EXPECT_EQ(next->Count(kEventClassMouse, kEventMouseWheelMoved), 1u);
  macos::ScriptedUser::PostWheel(editor.window, editor.At(10, 10), -2, kEventMouseWheelAxisY);
  macos::RunUntilIdle();
  EXPECT_EQ(plain->calls, std::vector<std::string>{"wheel -2 10 10 L....W"});
  EXPECT_EQ(next->Count(kEventClassMouse, kEventMouseWheelMoved), 1u);
}

TEST_F(CarbonView, DeactivationIsNeverHandled)
{
  macos::ScriptedUser::PostWindowDeactivated(editor.window);
  macos::RunUntilIdle();
  EXPECT_EQ(next->Count(kEventClassWindow, kEventWindowDeactivated), 1u);
}

// A tick asks the surface what is dirty and has only that repainted; a clean tick paints
// nothing. (The pane lies at the content's origin: the offsets place the editor for the
// mouse and the menus only.)
TEST_F(CarbonView, TimerRepaintsWhatBecameDirty)
{
  MacEditor::Tick();
  ASSERT_EQ(macos::ReadWindowPixel(editor.window, 120, 120), (macos::PixelRGBA{0, 255, 0, 255}));
  const long paints = macos::PaintCount(editor.window);
  MacEditor::Tick();
  EXPECT_EQ(macos::PaintCount(editor.window), paints);
  bound->SetValueFromPlug(0.5);
  MacEditor::Tick();
  EXPECT_GT(macos::PaintCount(editor.window), paints);
}
}  // namespace
