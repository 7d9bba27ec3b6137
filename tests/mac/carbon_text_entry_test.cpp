// Text entry in the Carbon view: the field over the control, its key filter by parameter
// kind and length limit, committing and cancelling, how clicks, drags, wheels, keys and the
// window's deactivation treat an open field, and committed texts too long for the buffer.
#include <memory>
#include <string>

#include "IGraphicsCarbon.h"
#include "IParam.h"
#include "MacEditor.h"
#include "NextHandler.h"

namespace
{
using macos::ScriptedUser::MouseOptions;

constexpr int kFieldParam = 0;

// Three controls share the window: one bound to a parameter, one that opens a field for free text,
// and one that shows where events outside the field go. Each test calls Build itself, since the
// kind of window is its choice.
class CarbonTextEntry : public MacTest
{
protected:
  void Build(bool composited = true)
  {
    // The range from 0 to 10 makes a typed 2.5 the normalized value 0.25, and the step of 0.01
    // gives the two decimals of "0.50".
    editor.plug->GetParam(kFieldParam)->InitDouble("Gain", 0.5, 0.0, 10.0, 0.01, "", "", 1.0);
    numeric = editor.AddControl(IRECT(100, 100, 160, 130), COLOR_GREEN, kFieldParam);
    free = editor.AddControl(IRECT(0, 0, 60, 30), COLOR_RED);
    other = editor.AddControl(IRECT(200, 200, 250, 250), COLOR_BLUE);
    editor.Attach();
    // The handler goes on the window before the view opens. Carbon calls the handler installed
    // last first, so this one sees just what the editor passes on.
    next = std::make_unique<NextHandler>(editor.MakeWindow(EditorWindow(composited)));
    next->answer = eventNotHandledErr;
    editor.OpenView();
  }
  void TearDown() override
  {
    // The handler is removed while its window still exists; the editor disposes of the window
    // later, when the fixture is destroyed.
    next.reset();
    MacTest::TearDown();
  }

  void RightClick(double x, double y)
  {
    MouseOptions right;
    right.button = kEventMouseButtonSecondary;
    macos::ScriptedUser::PostClick(editor.window, editor.At(x, y), right);
    macos::RunUntilIdle();
  }
  void Type(const std::string& text)
  {
    macos::ScriptedUser::PostTyping(editor.window, text);
    macos::RunUntilIdle();
  }
  // Takes a plain function pointer, so a scripted poster fits directly, and a lambda without
  // captures can fix the key code of an arrow.
  void Press(void (*post)(WindowRef))
  {
    post(editor.window);
    macos::RunUntilIdle();
  }
  ControlRef Field() const { return editor.surface->GetCarbonView()->GetTextEntryView(); }
  std::string FieldText() const
  {
    CFStringRef text = nullptr;
    // The marker makes a missing field differ from an empty one in a comparison.
    if (!Field() || GetControlData(Field(), kControlEditTextPart, kControlEditTextCFStringTag, sizeof text, &text,
                                   nullptr) != noErr)
      return "<no field>";
    char utf8[2048] = {};
    CFStringGetCString(text, utf8, sizeof utf8, kCFStringEncodingUTF8);
    // The control hands out a string that the caller owns, so it has to be released here.
    CFRelease(text);
    return utf8;
  }
  // A field for the control with a parameter of the given kind, as the prompt opens it.
  void OpenFieldFor(IParam* param, const char* initial = "")
  {
    // Opens the field without a click, so the parameter that decides the filter need not belong to
    // the control.
    IRECT rect = free->GetRECT();
    editor.surface->CreateTextEntry(free, free->GetText(), &rect, initial, param);
  }

  MacEditor editor;
  RecordingControl* numeric = nullptr;
  RecordingControl* free = nullptr;
  RecordingControl* other = nullptr;
  std::unique_ptr<NextHandler> next;
};

TEST_F(CarbonTextEntry, PromptOpensAFocusedFieldOverTheControlWithTheValueSelected)
{
  Build();
  RightClick(130, 115);
  ASSERT_NE(Field(), nullptr);
  EXPECT_EQ(FieldText(), "0.50");
  ControlEditTextSelectionRec selection{};
  GetControlData(Field(), kControlEditTextPart, kControlEditTextSelectionTag, sizeof selection, &selection, nullptr);
  EXPECT_EQ(selection.selStart, 0);
  // The selection from 0 to 4 spans the whole of "0.50", so the first typed character replaces it.
  EXPECT_EQ(selection.selEnd, 4);
  ControlRef focus = nullptr;
  GetKeyboardFocus(editor.window, &focus);
  EXPECT_EQ(focus, Field());
  EXPECT_EQ(GetUserFocusWindow(), editor.window);
  EXPECT_EQ(HIViewGetSuperview(Field()), editor.surface->GetCarbonView()->GetView());
  Boolean singleLine = false;
  GetControlData(Field(), kControlEditTextPart, kControlEditTextSingleLineTag, sizeof singleLine, &singleLine, nullptr);
  EXPECT_TRUE(singleLine);
  ControlFontStyleRec style{};
  GetControlData(Field(), kControlEditTextPart, kControlFontStyleTag, sizeof style, &style, nullptr);
  EXPECT_EQ(style.flags, kControlUseFontMask | kControlUseSizeMask | kControlUseJustMask);
  EXPECT_EQ(macos::FontFamilyName(style.font), "Verdana");
  EXPECT_EQ(style.size, kDefaultTextSize);
  EXPECT_EQ(style.just, teCenter);
}

TEST_F(CarbonTextEntry, FieldJustificationFollowsTheTextAlignment)
{
  Build();
  // The last case, 7, is none of the three alignments and falls back to the centre.
  const struct
  {
    int align;
    SInt16 just;
  } cases[] = {{kAlignNear, teFlushDefault}, {kAlignCenter, teCenter}, {kAlignFar, teFlushRight}, {7, teCenter}};
  for (const auto& c : cases)
  {
    IText style;
    style.align = c.align;
    IRECT rect = free->GetRECT();
    editor.surface->CreateTextEntry(free, &style, &rect, "", nullptr);
    ControlFontStyleRec font{};
    GetControlData(Field(), kControlEditTextPart, kControlFontStyleTag, sizeof font, &font, nullptr);
    EXPECT_EQ(font.just, c.just) << c.align;
    editor.surface->ForceEndUserEdit();
    EXPECT_EQ(Field(), nullptr);
  }
}

TEST_F(CarbonTextEntry, CharactersPassByTheParameterKind)
{
  Build();
  // Only the kind decides what passes.
  IParam integer, toggle, choice, number, none;
  integer.type = kTypeInt;
  toggle.type = kTypeBool;
  choice.type = kTypeEnum;
  number.type = kTypeDouble;
  // A double drops the comma and the letter but keeps point and signs; an integer or an enum value
  // drops the point too, so "1.5+-" becomes "15+-". A parameter without a kind, or no parameter at
  // all, lets everything through.
  const struct
  {
    IParam* param;
    const char* typed;
    const char* reached;
  } cases[] = {{&number, "1.5-,e", "1.5-"}, {&number, "+9x", "+9"},  {&integer, "1.5+-", "15+-"}, {&toggle, ".1a", "1"},
               {&choice, "-2.", "-2"},      {&none, "a,.e", "a,.e"}, {nullptr, "x+.", "x+."}};
  for (const auto& c : cases)
  {
    OpenFieldFor(c.param);
    Type(c.typed);
    EXPECT_EQ(FieldText(), c.reached) << c.typed;
    editor.surface->ForceEndUserEdit();
  }
  // Ending the edit by force commits nothing, not even the last case, whose text had no parameter
  // to go to.
  EXPECT_TRUE(free->texts.empty());
}

// The limit looks at the text before the key, whatever is selected; editing keys pass.
TEST_F(CarbonTextEntry, LengthLimitSwallowsCharactersButNotEditingKeys)
{
  Build();
  // The seven characters already fill the default limit, so "89" is refused although it is typed
  // over a selection.
  OpenFieldFor(nullptr, "1234567");
  Type("89");
  EXPECT_EQ(FieldText(), "1234567");
  Press([](WindowRef w) { macos::ScriptedUser::PostArrow(w, macos::ScriptedUser::kKeyCodeRightArrow); });
  ControlEditTextSelectionRec selection{};
  GetControlData(Field(), kControlEditTextPart, kControlEditTextSelectionTag, sizeof selection, &selection, nullptr);
  EXPECT_EQ(selection.selStart, 7);
  EXPECT_EQ(selection.selEnd, 7);
  Press(macos::ScriptedUser::PostBackspace);
  EXPECT_EQ(FieldText(), "123456");
  // Six characters leave room for one: the 8 goes in and the 9 is refused.
  Type("89");
  EXPECT_EQ(FieldText(), "1234568");
  // Moving left puts the caret before the 8, which the forward delete then removes.
  Press([](WindowRef w) { macos::ScriptedUser::PostArrow(w, macos::ScriptedUser::kKeyCodeLeftArrow); });
  Press(macos::ScriptedUser::PostForwardDelete);
  EXPECT_EQ(FieldText(), "123456");
}

TEST_F(CarbonTextEntry, ReturnCommitsToTheParameterOrElseToTheControl)
{
  Build();
  RightClick(130, 115);
  Type("2.5");
  Press(macos::ScriptedUser::PostReturn);
  EXPECT_EQ(Field(), nullptr);
  // The control holds the normalized value: 2.5 of a range of 10 is 0.25.
  EXPECT_DOUBLE_EQ(numeric->GetValue(), 0.25);
  EXPECT_TRUE(numeric->texts.empty());
  EXPECT_EQ(macos::ScriptedUser::CurrentThemeCursor(), kThemeArrowCursor);
  // The window must not keep the keyboard focus once the field is gone.
  EXPECT_EQ(GetUserFocusWindow(), kUserFocusAuto);

  free->initialText = "name";
  RightClick(10, 10);
  EXPECT_EQ(FieldText(), "name");
  Type("new");
  // The Enter key has to commit just as Return does.
  macos::ScriptedUser::PostRawKeyDown(editor.window, macos::ScriptedUser::kKeyCodeEnter, 3);
  macos::RunUntilIdle();
  EXPECT_EQ(Field(), nullptr);
  EXPECT_EQ(free->texts, std::vector<std::string>{"new"});
}

TEST_F(CarbonTextEntry, ClickInsideTheFieldIsTheFieldsAndOutsideCommitsFirst)
{
  Build();
  free->initialText = "abc";
  RightClick(10, 10);
  free->calls.clear();
  macos::ScriptedUser::PostClick(editor.window, editor.At(20, 10));
  macos::RunUntilIdle();
  EXPECT_NE(Field(), nullptr);
  // The field takes the press, but the release still reaches the control that lies under it.
  EXPECT_EQ(free->calls, std::vector<std::string>{"up 20 10 L....."});
  // The right press and the press inside the field both travelled on to the host's handler.
  EXPECT_GE(next->Count(kEventClassMouse, kEventMouseDown), 2u);

  macos::ScriptedUser::PostMouseDown(editor.window, editor.At(220, 220));
  macos::RunUntilIdle();
  EXPECT_EQ(Field(), nullptr);
  // The untouched text is committed too, and the same press then goes to the control it hit.
  EXPECT_EQ(free->texts, std::vector<std::string>{"abc"});
  EXPECT_EQ(other->calls, std::vector<std::string>{"down 220 220 L....."});
}

TEST_F(CarbonTextEntry, DragsAreSwallowedAndKeysLeftToTheField)
{
  Build();
  macos::ScriptedUser::PostMouseDown(editor.window, editor.At(220, 220));
  macos::RunUntilIdle();
  RightClick(10, 10);
  ASSERT_NE(Field(), nullptr);
  // Forgets the press made before the field opened, so that any call found below came from the
  // drag.
  other->calls.clear();
  const size_t drags = next->Count(kEventClassMouse, kEventMouseDragged);
  macos::ScriptedUser::PostMouseDragged(editor.window, editor.At(225, 230));
  macos::ScriptedUser::PostRawKeyDown(editor.window, 12, 'q');
  macos::RunUntilIdle();
  EXPECT_TRUE(other->calls.empty());
  // The drag reaches neither a control nor the host's handler, whereas the key goes to the field
  // and is not recorded by the control.
  EXPECT_EQ(next->Count(kEventClassMouse, kEventMouseDragged), drags);
  EXPECT_TRUE(free->keys.empty());
  EXPECT_EQ(FieldText(), "q");
}

TEST_F(CarbonTextEntry, WheelCancelsTheEntryAndThenTurns)
{
  Build();
  free->initialText = "keep";
  RightClick(10, 10);
  macos::ScriptedUser::PostWheel(editor.window, editor.At(220, 220), 1);
  macos::RunUntilIdle();
  EXPECT_EQ(Field(), nullptr);
  EXPECT_TRUE(free->texts.empty());
  // One wheel event does both: it closes the field without a commit and still turns the control
  // under the pointer.
  EXPECT_EQ(other->calls, std::vector<std::string>{"wheel 1 220 220 L....W"});
}

TEST_F(CarbonTextEntry, DeactivationCancelsTheEntryAndTravelsOn)
{
  Build();
  free->initialText = "keep";
  RightClick(10, 10);
  Press(macos::ScriptedUser::PostWindowDeactivated);
  EXPECT_EQ(Field(), nullptr);
  EXPECT_TRUE(free->texts.empty());
  // Cancelling the entry does not use up the event, so the host still learns of the deactivation.
  EXPECT_EQ(next->Count(kEventClassWindow, kEventWindowDeactivated), 1u);
}

TEST_F(CarbonTextEntry, ClosingTheViewDropsTheFieldWithoutCommitting)
{
  Build();
  free->initialText = "keep";
  RightClick(10, 10);
  ASSERT_NE(Field(), nullptr);
  ControlRef pane = editor.surface->GetCarbonView()->GetView();
  editor.surface->CloseWindow();
  EXPECT_TRUE(free->texts.empty());
  EXPECT_EQ(HIViewGetFirstSubview(pane), nullptr);
}

TEST_F(CarbonTextEntry, WindowsWithoutCompositingOpenNoField)
{
  // Neither road may open a field in such a window: not the prompt after a right click, nor a
  // direct request.
  Build(false);
  RightClick(130, 115);
  EXPECT_EQ(Field(), nullptr);
  OpenFieldFor(nullptr, "x");
  EXPECT_EQ(Field(), nullptr);
}

// A committed text must fit 512 bytes with its terminator: a longer one is cut after its
// last whole UTF-8 character.
TEST_F(CarbonTextEntry, CommittedTextTooLongForTheBufferKeepsItsWholeCharacters)
{
  Build();
  // The default limit would stop the typing long before the buffer is full, so it is raised above
  // the longest case.
  free->SetTextEntryLength(1000);
  const std::string e = "\xC3\xA9";         // é: 2 bytes of UTF-8, 0x8E in Mac Roman
  const std::string euro = "\xE2\x82\xAC";  // €: 3 bytes, 0xDB in Mac Roman
  // 511 letters and the terminator fill the 512 bytes exactly. 256 é need 512 bytes without it, so
  // the last is dropped whole and 510 remain. 254 é and a € make 508 + 3 = 511 and fit, but the é
  // after them does not. 255 é and a € would be 513, so the € goes and 510 remain.
  const struct
  {
    std::string typed;  // Mac Roman
    std::string committed;
  } cases[] = {{std::string(511, 'a'), std::string(511, 'a')},
               {std::string(520, 'a'), std::string(511, 'a')},
               {std::string(256, '\x8E'),
                [&] {
                  std::string s;
                  for (int i = 0; i < 255; ++i) s += e;
                  return s;
                }()},
               {std::string(254, '\x8E') + "\xDB\x8E",
                [&] {
                  std::string s;
                  for (int i = 0; i < 254; ++i) s += e;
                  return s + euro;
                }()},
               {std::string(255, '\x8E') + "\xDB", [&] {
                  std::string s;
                  for (int i = 0; i < 255; ++i) s += e;
                  return s;
                }()}};
  for (const auto& c : cases)
  {
    // Cleared for each case, so the count of one below proves that Return committed exactly once.
    free->texts.clear();
    RightClick(10, 10);
    Type(c.typed);
    Press(macos::ScriptedUser::PostReturn);
    ASSERT_EQ(free->texts.size(), 1u);
    EXPECT_EQ(free->texts[0].size(), c.committed.size());
    EXPECT_EQ(free->texts[0], c.committed);
  }
}
}  // namespace
