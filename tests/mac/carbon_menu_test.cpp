// Popup menus of the Carbon view: an IPopupMenu becomes a Menu Manager menu tree, shown
// below the control, and the scripted user's choice comes back as the chosen index of the
// menu it was made in.
#include <string>

#include "IGraphicsCarbon.h"
#include "IParam.h"
#include "MacEditor.h"

namespace
{
using macos::ScriptedUser::PopUpRecord;
using macos::ScriptedUser::ShownPopUps;

// The editor is opened at zero offsets, so a control's coordinates are also content points of the
// window. A test prepares the user's choice first, because the menu is modal and the answer must
// be waiting when Show calls into it.
class CarbonMenu : public MacTest
{
protected:
  void SetUp() override
  {
    MacTest::SetUp();
    editor.Attach();
    editor.Open(EditorWindow());
  }

  IPopupMenu* Show(IPopupMenu& menu, IRECT rect = IRECT(20, 80, 70, 100))
  {
    return editor.surface->CreateIPopupMenu(&menu, &rect);
  }
  // Reads the latest record, so a menu must have been shown before; the test of the empty menu
  // asks the list itself instead.
  const PopUpRecord& Shown() const { return ShownPopUps().back(); }

  MacEditor editor;
};

TEST_F(CarbonMenu, NumberPrefixes)
{
  const struct
  {
    int mode;
    const char* first;
    const char* ninth;
    const char* twelfth;
  } cases[] = {{kMenuPrefixNone, "item", "item", "item"},
               {kMenuPrefixNumber, "1: item", "9: item", "12: item"},
               {kMenuPrefixTwoDigits, "01: item", "09: item", "12: item"},
               {kMenuPrefixThreeDigits, "001: item", "009: item", "012: item"}};
  for (const auto& c : cases)
  {
    IPopupMenu menu;
    menu.SetPrefix(c.mode);
    for (int i = 0; i < 12; ++i) menu.AddItem("item");
    // No choice was prepared, so the menu closes without one and the result is null.
    EXPECT_EQ(Show(menu), nullptr);
    ASSERT_EQ(Shown().menu.items.size(), 12u);
    // Indexes 0, 8 and 11 carry the numbers 1, 9 and 12, which shows the padding on both sides of
    // the step to two digits.
    EXPECT_EQ(Shown().menu.items[0].text, c.first);
    EXPECT_EQ(Shown().menu.items[8].text, c.ninth);
    EXPECT_EQ(Shown().menu.items[11].text, c.twelfth);
  }
}

TEST_F(CarbonMenu, ItemFlagsBecomeItemAttributes)
{
  IPopupMenu menu;
  menu.AddItem("plain");
  menu.AddItem("off", -1, kMenuItemDisabled);
  menu.AddItem("head", -1, kMenuItemTitle);
  menu.AddItem("ticked", -1, kMenuItemChecked);
  // Being a separator wins over the rest: the text and the check mark given here are both expected
  // to be gone from the shown item.
  menu.AddItem("(-", -1, kMenuItemSeparator | kMenuItemChecked);
  Show(menu);
  const auto& items = Shown().menu.items;
  ASSERT_EQ(items.size(), 5u);
  // With this attribute the Menu Manager takes characters such as "(" or "/" in a text literally
  // instead of as commands.
  EXPECT_EQ(items[0].attributes, kMenuItemAttrIgnoreMeta);
  EXPECT_EQ(items[1].attributes, kMenuItemAttrIgnoreMeta | kMenuItemAttrDisabled);
  EXPECT_EQ(items[2].attributes, kMenuItemAttrIgnoreMeta | kMenuItemAttrSectionHeader);
  EXPECT_TRUE(items[3].checked);
  EXPECT_FALSE(items[0].checked);
  EXPECT_EQ(items[4].attributes, kMenuItemAttrSeparator);
  EXPECT_EQ(items[4].text, "");
  EXPECT_FALSE(items[4].checked);
  EXPECT_EQ(Shown().menu.attributes, kMenuAttrCondenseSeparators);
}

TEST_F(CarbonMenu, SeparatorsKeepTheItemNumbers)
{
  IPopupMenu menu;
  menu.AddItem("a");
  menu.AddItem("b");
  menu.AddItem("", -1, kMenuItemSeparator);
  menu.AddItem("d");
  // The Menu Manager counts items from 1 and the separator takes a number too, so item 4 is "d" at
  // index 3.
  macos::ScriptedUser::PrepareMenuChoice({4});
  EXPECT_EQ(Show(menu), &menu);
  EXPECT_EQ(menu.GetChosenItemIdx(), 3);
  EXPECT_EQ(Shown().menu.items[3].text, "d");
}

TEST_F(CarbonMenu, SubmenuChoiceComesBackInTheSubmenu)
{
  IPopupMenu sub;
  sub.AddItem("s1");
  sub.AddItem("s2");
  IPopupMenu menu;
  menu.AddItem("a");
  menu.AddItem(new IPopupMenuItem("more", kMenuItemNoFlags, &sub));
  // The choice is a path: item 2 of the menu opens the submenu, and item 2 there is "s2". The
  // submenu is returned with index 1, while the outer menu keeps -1, so a caller must read the
  // index from the returned menu.
  macos::ScriptedUser::PrepareMenuChoice({2, 2});
  EXPECT_EQ(Show(menu), &sub);
  EXPECT_EQ(sub.GetChosenItemIdx(), 1);
  EXPECT_EQ(menu.GetChosenItemIdx(), -1);
  ASSERT_EQ(Shown().menu.items[1].submenu.size(), 1u);
  EXPECT_EQ(Shown().menu.items[1].submenu[0].items[1].text, "s2");
}

TEST_F(CarbonMenu, ShownFiveBelowTheControlAtItsLeftEdge)
{
  Rect content{};
  GetWindowBounds(editor.window, kWindowContentRgn, &content);
  IPopupMenu menu;
  menu.AddItem("a");
  Show(menu, IRECT(20, 60, 80, 100));
  // The control's bottom edge at 100 plus 5 gives 105 below the top of the content.
  EXPECT_EQ(Shown().top, content.top + 105);
  EXPECT_EQ(Shown().left, content.left + 20);
  EXPECT_EQ(Shown().popUpItem, 1);

  MacEditor offset;
  offset.Attach();
  macos::WindowDescription description = EditorWindow();
  // The window grows by the offsets so that the shifted editor still fits into it.
  description.width += 10;
  description.height += 30;
  offset.Open(description, 10, 30);
  GetWindowBounds(offset.window, kWindowContentRgn, &content);
  IRECT rect(20, 60, 80, 100);
  offset.surface->CreateIPopupMenu(&menu, &rect);
  // The editor's offsets are added to the control's place: 135 below the top of the content and 30
  // from its left edge.
  EXPECT_EQ(Shown().top, content.top + 30 + 105);
  EXPECT_EQ(Shown().left, content.left + 10 + 20);
}

TEST_F(CarbonMenu, DismissedOrEmptyMenusChooseNothingAndLeaveNoMenus)
{
  // Counted before the first menu is made, so the comparison at the end covers the dismissed menu,
  // the chosen one and their submenus.
  const long menus = macos::LiveObjectCount(macos::ObjectKind::Menu);
  IPopupMenu empty;
  EXPECT_EQ(Show(empty), nullptr);
  // A menu without items is not put on the screen at all, which differs from one that is shown and
  // dismissed.
  EXPECT_TRUE(ShownPopUps().empty());
  IPopupMenu sub;
  sub.AddItem("s");
  IPopupMenu menu;
  menu.AddItem(new IPopupMenuItem("more", kMenuItemNoFlags, &sub));
  macos::ScriptedUser::PrepareMenuDismissal();
  EXPECT_EQ(Show(menu), nullptr);
  EXPECT_EQ(menu.GetChosenItemIdx(), -1);
  macos::ScriptedUser::PrepareMenuChoice({1, 1});
  EXPECT_EQ(Show(menu), &sub);
  EXPECT_EQ(macos::LiveObjectCount(macos::ObjectKind::Menu), menus);
  // The number must be free again as well, or a later lookup by it would still find the old menu.
  EXPECT_EQ(GetMenuHandle(Shown().menu.id), nullptr);
}

// The road of an enum parameter's prompt: a right click opens the menu of its display
// texts, the current one checked, and the choice becomes the parameter's value.
class CarbonMenuPrompt : public MacTest
{};

TEST_F(CarbonMenuPrompt, RightClickOnAnEnumChoosesItsValue)
{
  MacEditor editor;
  IParam* mode = editor.plug->GetParam(0);
  mode->InitEnum("Mode", 1, 3, "", "");
  mode->SetDisplayText(0, "Low");
  mode->SetDisplayText(1, "Mid");
  mode->SetDisplayText(2, "High");
  editor.AddControl(IRECT(20, 200, 80, 230), COLOR_BLUE, 0);
  editor.Attach();
  editor.Open(EditorWindow());
  // Item 3 is "High" at index 2, which becomes the value 2.0.
  macos::ScriptedUser::PrepareMenuChoice({3});
  macos::ScriptedUser::MouseOptions right;
  right.button = kEventMouseButtonSecondary;
  macos::ScriptedUser::PostClick(editor.window, editor.At(30, 210), right);
  macos::RunUntilIdle();
  ASSERT_EQ(ShownPopUps().size(), 1u);
  const auto& items = ShownPopUps()[0].menu.items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].text, "Low");
  EXPECT_TRUE(items[1].checked);
  EXPECT_EQ(mode->value, 2.0);
  // The press that opened the menu must not leave the control holding the mouse.
  EXPECT_EQ(editor.surface->GetMouseCapture(), -1);
}
}  // namespace
