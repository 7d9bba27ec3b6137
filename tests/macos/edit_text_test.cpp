// The Unicode edit-text field: its control data, and typing through the event loop, where
// keys its handlers leave are edited as the platform's field does.
#include "MacPlatformFixture.h"

#include <string>

namespace
{

using macos::ScriptedUser::PostTyping;

// Each test gets a fresh window holding a pane, with the field inside the pane. The helpers go
// through the control's public data tags, and keys and clicks are posted first and take effect
// when RunUntilIdle runs the event loop, so the text is read only after that.
class EditTextTest : public MacPlatformFixture
{
protected:
  void SetUp() override
  {
    MacPlatformFixture::SetUp();
    window = MakeWindow(200, 100);
    pane = AddPane(window, 10, 10, 150, 60);
    // A Rect is top, left, bottom, right, in the pane's coordinates. With the pane at (10, 10),
    // the field covers x 15 to 115 and y 15 to 35 of the window's content, which the click, hit
    // and drawing tests rely on.
    const Rect bounds{5, 5, 25, 105};
    // Created without a window; the field gets its owner by being added to the pane, which a later
    // test checks through GetControlOwner.
    ASSERT_EQ(noErr, CreateEditUnicodeTextControl(nullptr, &bounds, nullptr, false, nullptr, &field));
    ASSERT_EQ(noErr, HIViewAddSubview(pane, field));
  }

  void Focus()
  {
    ASSERT_EQ(noErr, HIViewAdvanceFocus(field, 0));
    ASSERT_EQ(noErr, SetKeyboardFocus(window, field, kControlEditTextPart));
  }

  void SetText(const char* text)
  {
    CFStringRef string = CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8);
    // The data is the string reference itself, so its address and the size of a pointer are
    // passed, not the characters. Our reference is released straight after, so the field has to
    // hold its own.
    ASSERT_EQ(noErr, SetControlData(field, kControlEditTextPart, kControlEditTextCFStringTag, sizeof(string), &string));
    CFRelease(string);
  }

  void Select(SInt16 start, SInt16 end)
  {
    const ControlEditTextSelectionRec selection{start, end};
    SetControlData(field, kControlEditTextPart, kControlEditTextSelectionTag, sizeof(selection), &selection);
  }

  // The string handed back belongs to the caller, hence the release. The buffer limits test texts
  // to 127 bytes of UTF-8 plus the terminator.
  std::string Text()
  {
    CFStringRef string = nullptr;
    EXPECT_EQ(noErr, GetControlData(field, kControlEditTextPart, kControlEditTextCFStringTag, sizeof(string), &string,
                                    nullptr));
    char buffer[128];
    CFStringGetCString(string, buffer, sizeof(buffer), kCFStringEncodingUTF8);
    CFRelease(string);
    return buffer;
  }

  ControlEditTextSelectionRec Selection()
  {
    // Starts at -1, which a selection kept inside the text cannot be, so a read that fills in
    // nothing shows up in the caller's comparison.
    ControlEditTextSelectionRec selection{-1, -1};
    GetControlData(field, kControlEditTextPart, kControlEditTextSelectionTag, sizeof(selection), &selection, nullptr);
    return selection;
  }

  WindowRef window = nullptr;
  ControlRef pane = nullptr;
  ControlRef field = nullptr;
};

// The first key replaces all seven characters and leaves the caret after it; the second goes in
// there, giving an empty selection at 2.
TEST_F(EditTextTest, TypedCharactersReplaceTheSelection)
{
  Focus();
  SetText("1234567");
  Select(0, 7);
  PostTyping(window, "5.");
  macos::RunUntilIdle();
  EXPECT_EQ("5.", Text());
  EXPECT_EQ(2, Selection().selStart);
  EXPECT_EQ(2, Selection().selEnd);
}

// SetText leaves the caret at the end. With | as the caret: abcd|, two left arrows give ab|cd,
// Backspace a|cd, forward delete a|d, and X gives aX|d. In a single line of text the up arrow then
// goes to the very start, where < lands.
TEST_F(EditTextTest, BackspaceDeleteAndArrowsEditAroundTheCaret)
{
  Focus();
  SetText("abcd");
  macos::ScriptedUser::PostArrow(window, macos::ScriptedUser::kKeyCodeLeftArrow);
  macos::ScriptedUser::PostArrow(window, macos::ScriptedUser::kKeyCodeLeftArrow);
  macos::ScriptedUser::PostBackspace(window);
  macos::ScriptedUser::PostForwardDelete(window);
  PostTyping(window, "X");
  macos::RunUntilIdle();
  EXPECT_EQ("aXd", Text());
  macos::ScriptedUser::PostArrow(window, macos::ScriptedUser::kKeyCodeUpArrow);
  PostTyping(window, "<");
  macos::RunUntilIdle();
  EXPECT_EQ("<aXd", Text());
}

struct Filter
{
  // Counts each key the handler is given, whether it swallows it or not.
  int seen = 0;
};

// Swallows "x", leaves every other key to the field.
OSStatus SwallowX(EventHandlerCallRef, EventRef event, void* data)
{
  ++static_cast<Filter*>(data)->seen;
  char character = 0;
  GetEventParameter(event, kEventParamKeyMacCharCodes, typeChar, nullptr, 1, nullptr, &character);
  // noErr ends the event's handling here; eventNotHandledErr passes it on to the field's own
  // editing.
  return character == 'x' ? noErr : eventNotHandledErr;
}

TEST_F(EditTextTest, KeysTheFieldsHandlersTakeNeverReachTheText)
{
  Focus();
  Filter filter;
  // A held key arrives as a repeat, a separate event kind; without the second entry the count
  // would be 3, not 4.
  const EventTypeSpec keys[] = {{kEventClassKeyboard, kEventRawKeyDown}, {kEventClassKeyboard, kEventRawKeyRepeat}};
  EventHandlerRef handler = nullptr;
  InstallEventHandler(GetControlEventTarget(field), SwallowX, 2, keys, &filter, &handler);
  PostTyping(window, "axb");
  macos::ScriptedUser::PostRawKeyRepeat(window, 0, 'a');
  macos::RunUntilIdle();
  EXPECT_EQ(4, filter.seen);
  EXPECT_EQ("aba", Text());
  // The handler holds a pointer to the local filter, so it is removed before the filter goes out
  // of scope.
  RemoveEventHandler(handler);
}

TEST_F(EditTextTest, WithoutTheFocusKeysGoToTheWindowAndAClickOnTheFieldFocusesIt)
{
  PostTyping(window, "a");
  macos::RunUntilIdle();
  EXPECT_EQ("", Text());
  // This point lies inside the field, so the click alone has to move the focus there; Focus is
  // deliberately not called in this test.
  macos::ScriptedUser::PostClick(window, HIPoint{20, 20});
  PostTyping(window, "b");
  macos::RunUntilIdle();
  ControlRef focus = nullptr;
  GetKeyboardFocus(window, &focus);
  EXPECT_EQ(field, focus);
  EXPECT_EQ("b", Text());
}

TEST_F(EditTextTest, ReturnInASingleLineFieldGoesOnToTheWindow)
{
  Focus();
  const Boolean singleLine = true;
  SetControlData(field, kControlEntireControl, kControlEditTextSingleLineTag, sizeof(singleLine), &singleLine);
  int returns = 0;
  const EventTypeSpec keyDown = {kEventClassKeyboard, kEventRawKeyDown};
  EventHandlerRef handler = nullptr;
  InstallEventHandler(
      GetWindowEventTarget(window),
      [](EventHandlerCallRef, EventRef, void* data) -> OSStatus {
        // Counts any key press that gets as far as the window. Return is the only key posted, so a
        // count of 1 means the field let it through, and the unchanged text means it inserted
        // nothing.
        ++*static_cast<int*>(data);
        return noErr;
      },
      1, &keyDown, &returns, &handler);
  SetText("ab");
  macos::ScriptedUser::PostReturn(window);
  macos::RunUntilIdle();
  EXPECT_EQ(1, returns);
  EXPECT_EQ("ab", Text());
}

TEST_F(EditTextTest, TheTextTagCopiesWhatFitsAndReportsTheWholeLength)
{
  SetText("123456789");
  char buffer[4] = {0, 0, 0, 0};
  Size length = 0;
  // Room for three bytes is offered out of four. The reported length is still 9, so a caller can
  // size its buffer from it, and the fourth byte shows that no further character was written. The
  // bytes are compared by count, not as a terminated string.
  EXPECT_EQ(noErr, GetControlData(field, kControlEntireControl, kControlEditTextTextTag, 3, buffer, &length));
  EXPECT_EQ(9, length);
  EXPECT_EQ(std::string("123"), std::string(buffer, 3));
  EXPECT_EQ(0, buffer[3]);
}

// Ends outside the text are pulled in, so -4 to 40 becomes 0 to 3 for three characters, and a
// reversed pair is put in order, so 2 to 1 becomes 1 to 2.
TEST_F(EditTextTest, SelectionsAreKeptInsideTheText)
{
  SetText("abc");
  Select(-4, 40);
  EXPECT_EQ(0, Selection().selStart);
  EXPECT_EQ(3, Selection().selEnd);
  Select(2, 1);
  EXPECT_EQ(1, Selection().selStart);
  EXPECT_EQ(2, Selection().selEnd);
}

TEST_F(EditTextTest, TheFontStyleIsKeptAsGiven)
{
  ControlFontStyleRec style{};
  style.flags = kControlUseFontMask | kControlUseSizeMask | kControlUseJustMask;
  style.font = 3;
  style.size = 12;
  style.just = teFlushRight;
  static_assert(sizeof(ControlFontStyleRec) == 24, "the platform's record is 24 bytes");
  EXPECT_EQ(noErr, SetControlData(field, kControlEditTextPart, kControlFontStyleTag, sizeof(style), &style));
  ControlFontStyleRec read{};
  GetControlData(field, kControlEditTextPart, kControlFontStyleTag, sizeof(read), &read, nullptr);
  // The three masks together: 0x01 for the font, 0x04 for the size and 0x40 for the justification.
  // The -1 below is teFlushRight.
  EXPECT_EQ(0x45, read.flags);
  EXPECT_EQ(12, read.size);
  EXPECT_EQ(-1, read.just);
  EXPECT_EQ(errDataNotSupported,
            SetControlData(pane, kControlEditTextPart, kControlFontStyleTag, sizeof(style), &style));
}

TEST_F(EditTextTest, AFieldTakenOutOfItsPaneLosesTheFocusAndIsNoLongerHit)
{
  Focus();
  EXPECT_EQ(window, GetControlOwner(field));
  EventRef event = nullptr;
  CreateEvent(nullptr, kEventClassMouse, kEventMouseDown, 0, kEventAttributeNone, &event);
  // This parameter is measured from the top of the whole window rather than its content, so 22 is
  // added to the content point (20, 20) inside the field.
  const HIPoint inField{20, 20 + 22};
  SetEventParameter(event, kEventParamWindowMouseLocation, typeHIPoint, sizeof(inField), &inField);
  HIViewRef hit = nullptr;
  EXPECT_EQ(noErr, HIViewGetViewForMouseEvent(pane, event, &hit));
  EXPECT_EQ(field, hit);
  HIViewSetVisible(field, false);
  HIViewRemoveFromSuperview(field);
  HIViewGetViewForMouseEvent(pane, event, &hit);
  EXPECT_EQ(pane, hit);
  ReleaseEvent(event);
  // Starts as the field, so the null checked below must have been written by GetKeyboardFocus.
  ControlRef focus = field;
  GetKeyboardFocus(window, &focus);
  EXPECT_EQ(nullptr, focus);
}

TEST_F(EditTextTest, TheFieldDrawsItselfWhenItsHandlersLeaveTheDraw)
{
  macos::RunUntilIdle();
  const macos::PixelRGBA grey{128, 128, 128, 255};
  // The field's top left pixel: the pane's offset of 10 plus the field's 5 in both directions. No
  // draw handler is installed, so the grey edge comes from the field itself.
  EXPECT_EQ(grey, macos::ReadWindowPixel(window, 15, 15)) << "the field's edge";
}

}  // namespace
