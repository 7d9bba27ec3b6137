// The Cocoa view's prompts: popup menus built from IPopupMenu with their prefixes, flags,
// separators and submenus, answered by the scripted user; and the in-place text field with
// its keystroke filter, typed into through the child window and committed with Return.
#include <memory>
#include <string>

#include "CocoaEditor.h"
#include "IParam.h"
#include "IPopupMenu.h"

namespace
{
using macos::ScriptedUser::ContextMenuRecord;
using macos::ScriptedUser::ShownContextMenus;

// A control bound to parameter 0 and one without a parameter, attached as the Cocoa view.
class CocoaPrompt : public MacTest
{
protected:
  void Build()
  {
    bound = editor.AddControl(IRECT(20, 200, 80, 230), COLOR_BLUE, 0);
    free = editor.AddControl(IRECT(100, 20, 200, 40), COLOR_GREEN);
    editor.Attach();
    cocoa = std::make_unique<CocoaEditor>(editor);
    cocoa->Attach();
  }
  void TearDown() override
  {
    editor.surface->RemoveSubWindow();
    MacTest::TearDown();
  }
  IPopupMenu* Pop(IPopupMenu& menu)
  {
    IRECT rect = bound->GetRECT();
    return editor.surface->CreateIPopupMenu(&menu, &rect);
  }
  const ContextMenuRecord& Shown() const { return ShownContextMenus().back(); }
  void RightClick(int x, int y)
  {
    macos::ScriptedUser::MouseOptions right;
    right.button = kEventMouseButtonSecondary;
    macos::ScriptedUser::PostMouseDown(cocoa->ChildRef(), cocoa->AtPixel(x, y), right);
    macos::RunUntilIdle();
  }
  void Type(const std::string& text)
  {
    macos::ScriptedUser::PostTyping(cocoa->ChildRef(), text);
    macos::RunUntilIdle();
  }
  // A field as the prompt opens it, for the bound control with its parameter or for the free
  // control without one.
  void OpenFieldFor(IParam* param, IText* style = nullptr)
  {
    RecordingControl* control = param ? bound : free;
    IRECT rect = control->GetRECT();
    editor.surface->CreateTextEntry(control, style ? style : control->GetText(), &rect, "", param);
  }
  NSTextField* Field() const { return cocoa->View()->GetTextField(); }

  // What the test's own calls autorelease goes with it.
  AutoreleasePool pool;
  MacEditor editor;
  RecordingControl* bound = nullptr;
  RecordingControl* free = nullptr;
  std::unique_ptr<CocoaEditor> cocoa;
};

TEST_F(CocoaPrompt, NumberPrefixes)
{
  Build();
  const struct
  {
    int mode;
    const char* first;
    const char* third;
  } cases[] = {{0, "a", "c"}, {1, "1: a", "3: c"}, {2, "01: a", "03: c"}, {3, "001: a", "003: c"}};
  for (const auto& c : cases)
  {
    IPopupMenu menu;
    menu.SetPrefix(c.mode);
    menu.AddItem("a");
    menu.AddItem("b");
    menu.AddItem("c");
    Pop(menu);
    ASSERT_EQ(Shown().items.size(), 3u);
    EXPECT_EQ(Shown().items[0].title, c.first);
    EXPECT_EQ(Shown().items[2].title, c.third);
  }
}

// Shown four points below the area's lower-left corner; the mouse-up that ends the press
// reaches the control at the rectangle's top-left corner with no flags.
TEST_F(CocoaPrompt, SeparatorsCountAndTheMenuHangsBelowTheArea)
{
  Build();
  IPopupMenu menu;
  menu.AddItem("a");
  menu.AddItem("", -1, kMenuItemSeparator);
  menu.AddItem("b");
  macos::ScriptedUser::PrepareMenuChoice({3});
  EXPECT_EQ(Pop(menu), &menu);
  EXPECT_EQ(menu.GetChosenItemIdx(), 2);
  EXPECT_TRUE(Shown().items[1].separator);
  EXPECT_EQ(Shown().x, 20);
  EXPECT_EQ(Shown().y, MacEditor::kHeight - 1 - 230 - 4);
  EXPECT_EQ(Shown().windowNumber, cocoa->Child()->windowNumber());
  EXPECT_EQ(bound->calls, std::vector<std::string>{"up 20 200 ......"});
}

TEST_F(CocoaPrompt, SubmenuChoiceComesBackInTheSubmenu)
{
  Build();
  IPopupMenu menu;
  IPopupMenu submenu;
  submenu.AddItem("s1");
  submenu.AddItem("s2");
  menu.AddItem("x");
  menu.AddItem(new IPopupMenuItem("sub", kMenuItemNoFlags, &submenu));
  macos::ScriptedUser::PrepareMenuChoice({2, 2});
  EXPECT_EQ(Pop(menu), &submenu);
  EXPECT_EQ(submenu.GetChosenItemIdx(), 1);
  EXPECT_EQ(menu.GetChosenItemIdx(), -1);
  ASSERT_EQ(Shown().items[1].submenu.size(), 2u);
  EXPECT_EQ(Shown().items[1].submenu[1].title, "s2");
}

TEST_F(CocoaPrompt, ItemFlagsAndDismissal)
{
  Build();
  IPopupMenu menu;
  menu.AddItem("checked", -1, kMenuItemChecked);
  menu.AddItem("disabled", -1, kMenuItemDisabled);
  menu.AddItem("title", -1, kMenuItemTitle);
  macos::ScriptedUser::PrepareMenuChoice({3});
  EXPECT_EQ(Pop(menu), &menu) << "a title item can still be chosen";
  EXPECT_EQ(menu.GetChosenItemIdx(), 2);
  const auto& items = Shown().items;
  EXPECT_TRUE(items[0].checked);
  EXPECT_TRUE(items[0].enabled);
  EXPECT_FALSE(items[1].enabled);
  EXPECT_EQ(items[2].indentation, 1);
  EXPECT_FALSE(items[2].checked);
  macos::ScriptedUser::PrepareMenuChoice({2});
  EXPECT_EQ(Pop(menu), nullptr) << "a disabled item is not chosen";
  EXPECT_EQ(Pop(menu), nullptr) << "dismissed";
}

TEST_F(CocoaPrompt, RightClickOnAnEnumChoosesItsValue)
{
  IParam* mode = editor.plug->GetParam(0);
  mode->InitEnum("Mode", 1, 3, "", "");
  mode->SetDisplayText(0, "Low");
  mode->SetDisplayText(1, "Mid");
  mode->SetDisplayText(2, "High");
  Build();
  macos::ScriptedUser::PrepareMenuChoice({3});
  RightClick(30, 210);
  ASSERT_EQ(ShownContextMenus().size(), 1u);
  EXPECT_EQ(Shown().items[0].title, "Low");
  EXPECT_TRUE(Shown().items[1].checked);
  EXPECT_EQ(mode->value, 2.0);
  EXPECT_EQ(editor.surface->GetMouseCapture(), -1);
}

// The field over the control: the style's font at nine tenths of its size, its colours,
// no border, first responder of the child window, which became the key window.
TEST_F(CocoaPrompt, PromptOpensAFieldOverTheControl)
{
  editor.plug->GetParam(0)->InitDouble("Gain", 0.5, 0.0, 1.0, 0.01, "", "", 1.0);
  Build();
  RightClick(30, 210);
  ASSERT_NE(Field(), nullptr);
  EXPECT_EQ(Field()->stringValue()->utf8(), "0.50");
  EXPECT_EQ(Field()->superview(), cocoa->View());
  // The prompt's box (30, 207, 70, 223) around the control's middle, in view coordinates.
  EXPECT_TRUE(NSEqualRects(Field()->frame(), NSMakeRect(30, MacEditor::kHeight - 1 - 223, 41, 17)));
  EXPECT_EQ(Field()->font()->pointSize(), 10) << "size 12";
  EXPECT_EQ(Field()->font()->fontName()->utf8(), "Verdana");
  EXPECT_EQ(Field()->alignment(), NSCenterTextAlignment);
  EXPECT_FALSE(Field()->isBordered());
  EXPECT_EQ(Field()->focusRingType(), NSFocusRingTypeNone);
  EXPECT_EQ(Field()->cell()->lineBreakMode(), NSLineBreakByTruncatingTail);
  EXPECT_EQ(cocoa->Child()->firstResponder(), Field());
  EXPECT_TRUE(cocoa->Child()->isKeyWindow());
}

TEST_F(CocoaPrompt, FontSizeAndAlignmentFollowTheStyle)
{
  Build();
  const struct
  {
    int size;
    int align;
    double points;
    NSTextAlignment alignment;
  } cases[] = {{14, kAlignNear, 12, NSLeftTextAlignment},
               {12, kAlignFar, 10, NSRightTextAlignment},
               {20, 7, 18, NSNaturalTextAlignment}};
  for (const auto& c : cases)
  {
    IText style(c.size, COLOR_BLACK, nullptr, kStyleNormal, c.align);
    OpenFieldFor(nullptr, &style);
    ASSERT_NE(Field(), nullptr);
    EXPECT_EQ(Field()->font()->pointSize(), c.points) << c.size;
    EXPECT_EQ(Field()->alignment(), c.alignment) << c.align;
    cocoa->View()->endUserInput();
  }
}

// The filter by the parameter's kind and the control's length; Return commits through the
// parameter's prompt.
TEST_F(CocoaPrompt, FieldFiltersByKindAndLength)
{
  IParam* gain = editor.plug->GetParam(0);
  gain->InitDouble("Gain", 0.0, 0.0, 5000.0, 0.1, "", "", 1.0);
  Build();
  OpenFieldFor(gain);
  Type("1.5kx");
  EXPECT_EQ(Field()->stringValue()->utf8(), "1.5k");
  EXPECT_EQ(Field()->refusedEdits(), 1);
  macos::ScriptedUser::PostReturn(cocoa->ChildRef());
  macos::RunUntilIdle();
  EXPECT_EQ(Field(), nullptr);
  EXPECT_DOUBLE_EQ(gain->value, 1500.0);
  EXPECT_EQ(cocoa->Child()->firstResponder(), cocoa->View());

  IParam enumParam;
  enumParam.InitEnum("Mode", 0, 3, "", "");
  OpenFieldFor(&enumParam);
  ASSERT_NE(Field(), nullptr);
  Type("1.");
  EXPECT_EQ(Field()->stringValue()->utf8(), "1");
  cocoa->View()->endUserInput();

  bound->SetTextEntryLength(7);
  OpenFieldFor(gain);
  Type("12345678");
  EXPECT_EQ(Field()->stringValue()->utf8(), "1234567");
  cocoa->View()->endUserInput();
}

TEST_F(CocoaPrompt, CommitWithoutAParameterGoesToTheControl)
{
  Build();
  const double before = editor.plug->GetParam(0)->value;
  OpenFieldFor(nullptr);
  Type("Hello");
  macos::ScriptedUser::PostReturn(cocoa->ChildRef());
  macos::RunUntilIdle();
  EXPECT_EQ(free->texts, std::vector<std::string>{"Hello"});
  EXPECT_EQ(editor.plug->GetParam(0)->value, before);
}

// While a field is open a second one is refused and drags of the press that opened it
// change nothing; a wheel ends the entry without committing and then turns the control.
TEST_F(CocoaPrompt, OpenFieldRefusesASecondAndDragsWheelClosesIt)
{
  editor.plug->GetParam(0)->InitDouble("Gain", 0.5, 0.0, 1.0, 0.01, "", "", 1.0);
  Build();
  RightClick(30, 210);
  NSTextField* open = Field();
  ASSERT_NE(open, nullptr);
  IRECT rect = free->GetRECT();
  editor.surface->CreateTextEntry(free, free->GetText(), &rect, "other", nullptr);
  EXPECT_EQ(Field(), open);
  macos::ScriptedUser::MouseOptions right;
  right.button = kEventMouseButtonSecondary;
  macos::ScriptedUser::PostMouseDragged(cocoa->ChildRef(), cocoa->AtPixel(35, 215), right);
  macos::RunUntilIdle();
  EXPECT_EQ(bound->calls, std::vector<std::string>{"down 30 210 .R...."});
  macos::ScriptedUser::PostWheel(cocoa->ChildRef(), cocoa->AtPixel(30, 210), 2);
  macos::RunUntilIdle();
  EXPECT_EQ(Field(), nullptr);
  EXPECT_EQ(editor.plug->GetParam(0)->value, 0.5) << "not committed";
  EXPECT_EQ(bound->calls.back(), "wheel 2 30 210 L....W");
}
}  // namespace
