// The Menu Manager: IDs, item numbering with inserts and separators, attributes, check
// marks, hierarchical menus and their lifetime, the menu list, and PopUpMenuSelect answered
// by the scripted user.
#include "MacPlatformFixture.h"

namespace
{

using macos::ScriptedUser::PrepareMenuChoice;
using macos::ScriptedUser::ShownPopUps;

// Every menu made through these helpers belongs to the test that made it, which has to give up its
// reference with CFRelease before it ends.
class MenuTest : public MacPlatformFixture
{
protected:
  // Takes the smallest ID free at the moment, so menus made one after another get 1, 2 and so on
  // while earlier ones live. If creation fails, the expectation is recorded and nullptr comes
  // back.
  MenuRef NewMenu(MenuAttributes attributes = kMenuAttrCondenseSeparators)
  {
    MenuRef menu = nullptr;
    EXPECT_EQ(noErr, CreateNewMenu(UniqueID(MacFourCC("MENU")), attributes, &menu));
    return menu;
  }

  // The new item goes behind item number after, counted from 1; 0 puts it first, and the items
  // behind it move up by one. The string is released at once, so the menu has to hold on to the
  // text by itself.
  static void Insert(MenuRef menu, const char* text, MenuItemIndex after, MenuItemAttributes attributes = 0)
  {
    CFStringRef string = CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8);
    EXPECT_EQ(noErr, InsertMenuItemTextWithCFString(menu, string, after, attributes, 0));
    CFRelease(string);
  }

  static std::string ItemText(MenuRef menu, MenuItemIndex item)
  {
    CFStringRef text = nullptr;
    if (CopyMenuItemTextAsCFString(menu, item, &text) != noErr) return "<none>";
    char buffer[64];
    CFStringGetCString(text, buffer, sizeof(buffer), kCFStringEncodingUTF8);
    CFRelease(text);
    return buffer;
  }
};

TEST_F(MenuTest, UniqueIDsAreTheSmallestFreeOnesAndAreFreedWithTheirMenu)
{
  MenuRef first = NewMenu();
  MenuRef second = NewMenu();
  EXPECT_EQ(1, GetMenuID(first));
  EXPECT_EQ(2, GetMenuID(second));
  CFRelease(first);
  // ID 2 is still in use here, so getting 1 shows that a gap is filled before higher numbers are
  // handed out.
  EXPECT_EQ(1, UniqueID(MacFourCC("MENU")));
  CFRelease(second);
}

TEST_F(MenuTest, ItemsInsertedAfterTheirIndexKeepTheNumberingWithAppendedSeparators)
{
  MenuRef menu = NewMenu();
  Insert(menu, "one", 0, kMenuItemAttrIgnoreMeta);
  Insert(menu, "two", 1, kMenuItemAttrIgnoreMeta | kMenuItemAttrDisabled);
  MenuItemIndex separator = 0;
  // A separator has no text, hence the null string; its number comes back through the last
  // argument.
  AppendMenuItemTextWithCFString(menu, nullptr, kMenuItemAttrSeparator, 0, &separator);
  Insert(menu, "four", 3, kMenuItemAttrIgnoreMeta | kMenuItemAttrSectionHeader);
  // Inserting at the front renumbers everything: zero 1, one 2, two 3, the separator 4, four 5.
  Insert(menu, "zero", 0);
  // An index past the end appends, so this becomes item 6 and not item 100.
  Insert(menu, "last", 99);
  // The number is the position at the time of appending; it stays 3 although the separator has
  // since moved to 4.
  EXPECT_EQ(3, separator);
  ASSERT_EQ(6, CountMenuItems(menu));
  EXPECT_EQ("zero", ItemText(menu, 1));
  EXPECT_EQ("one", ItemText(menu, 2));
  // The separator is found and has empty text, unlike item 7 below, which does not exist.
  EXPECT_EQ("", ItemText(menu, 4));
  EXPECT_EQ("four", ItemText(menu, 5));
  EXPECT_EQ("last", ItemText(menu, 6));
  EXPECT_EQ("<none>", ItemText(menu, 7));
  MenuItemAttributes attributes = 0;
  GetMenuItemAttributes(menu, 3, &attributes);
  EXPECT_EQ(kMenuItemAttrIgnoreMeta | kMenuItemAttrDisabled, attributes);
  // The third argument is the attributes to set and the fourth those to clear. Item 3 is "two": it
  // gains Hidden, loses Disabled and keeps IgnoreMeta, which neither names.
  ChangeMenuItemAttributes(menu, 3, kMenuItemAttrHidden, kMenuItemAttrDisabled);
  GetMenuItemAttributes(menu, 3, &attributes);
  EXPECT_EQ(kMenuItemAttrIgnoreMeta | kMenuItemAttrHidden, attributes);
  CheckMenuItem(menu, 2, true);
  EXPECT_TRUE(IsMenuItemChecked(menu, 2));
  EXPECT_FALSE(IsMenuItemChecked(menu, 1));
  EXPECT_EQ(kMenuAttrCondenseSeparators, GetMenuAttributes(menu));
  CFRelease(menu);
}

TEST_F(MenuTest, ItemZerosReferenceConstantIsTheMenusOwn)
{
  MenuRef menu = NewMenu();
  Insert(menu, "a", 0);
  int owner = 0;
  // Item number 0 addresses the menu itself. The address of a local serves as a value of pointer
  // size that cannot be mistaken for the 42 of item 1.
  SetMenuItemRefCon(menu, 0, reinterpret_cast<URefCon>(&owner));
  SetMenuItemRefCon(menu, 1, 42);
  URefCon read = 0;
  EXPECT_EQ(noErr, GetMenuItemRefCon(menu, 0, &read));
  EXPECT_EQ(reinterpret_cast<URefCon>(&owner), read);
  EXPECT_EQ(noErr, GetMenuItemRefCon(menu, 1, &read));
  EXPECT_EQ(42u, read);
  EXPECT_EQ(menuItemNotFoundErr, GetMenuItemRefCon(menu, 2, &read));
  CFRelease(menu);
}

TEST_F(MenuTest, AHierarchicalMenuLivesAsLongAsItsParentAndLeavesTheMenuListWithIt)
{
  // Only the difference to this count matters, so menus alive before the test do not disturb it.
  const long before = macos::LiveObjectCount(macos::ObjectKind::Menu);
  MenuRef top = NewMenu();
  Insert(top, "sub", 0);
  MenuRef sub = NewMenu();
  Insert(sub, "inner", 0);
  SetMenuItemHierarchicalMenu(top, 1, sub);
  InsertMenu(sub, kInsertHierarchicalMenu);
  // The ID is read while the test still holds its own reference; later look-ups need it after the
  // menu is gone.
  const MenuID subID = GetMenuID(sub);
  // From here on only the parent's item keeps the submenu alive.
  CFRelease(sub);
  InsertMenu(top, kInsertHierarchicalMenu);
  EXPECT_EQ(sub, GetMenuHandle(subID));
  EXPECT_EQ(top, GetMenuHandle(GetMenuID(top)));
  MenuRef attached = nullptr;
  GetMenuItemHierarchicalMenu(top, 1, &attached);
  EXPECT_EQ(sub, attached);
  // Releasing the parent drops the last reference to the submenu as well. Being in the menu list
  // therefore does not keep a menu alive, and sub and top must not be used after this line.
  CFRelease(top);
  EXPECT_EQ(nullptr, GetMenuHandle(subID));
  EXPECT_EQ(before, macos::LiveObjectCount(macos::ObjectKind::Menu));
}

TEST_F(MenuTest, DeleteMenuTakesAMenuOutOfTheList)
{
  MenuRef menu = NewMenu();
  InsertMenu(menu, kInsertHierarchicalMenu);
  // This only takes the menu off the list: its ID can still be read below, and the creator's
  // reference still has to be released.
  DeleteMenu(GetMenuID(menu));
  EXPECT_EQ(nullptr, GetMenuHandle(GetMenuID(menu)));
  CFRelease(menu);
}

// A popup of: "a", separator, "b" with a submenu of "x", "y", and a disabled "c".
class PopUpTest : public MenuTest
{
protected:
  // Numbers the items 1 "a", 2 separator, 3 "b", 4 "c"; the choices in the tests are written in
  // these numbers.
  void SetUp() override
  {
    MenuTest::SetUp();
    top = NewMenu();
    Insert(top, "a", 0);
    AppendMenuItemTextWithCFString(top, nullptr, kMenuItemAttrSeparator, 0, nullptr);
    Insert(top, "b", 2);
    Insert(top, "c", 3, kMenuItemAttrDisabled);
    CheckMenuItem(top, 1, true);
    sub = NewMenu();
    Insert(sub, "x", 0);
    Insert(sub, "y", 1);
    SetMenuItemHierarchicalMenu(top, 3, sub);
    // The item of top holds the submenu now, so the test's own reference can go.
    CFRelease(sub);
  }

  // Releasing top ends sub too; releasing sub here would be one release too many.
  void TearDown() override
  {
    CFRelease(top);
    MenuTest::TearDown();
  }

  // Owned by the fixture from SetUp to TearDown.
  MenuRef top = nullptr;
  // Borrowed: valid only as long as top lives.
  MenuRef sub = nullptr;
};

TEST_F(PopUpTest, AChoiceAnswersTheMenuIDAndItemNumberAndIsRecorded)
{
  // The choice is a path: item 3 of the top menu, then item 2 of its submenu, which is "y".
  PrepareMenuChoice({3, 2});
  // The position is given as top before left, followed by the number of the item to pop up at.
  const SInt32 answer = PopUpMenuSelect(top, 105, 20, 1);
  // The menu ID sits in the high 16 bits and the item number in the low 16. For a submenu with ID
  // 2 the answer is 2 * 65536 + 2 = 131074.
  EXPECT_EQ(GetMenuID(sub), answer >> 16);
  EXPECT_EQ(2, answer & 0xFFFF);
  ASSERT_EQ(1u, ShownPopUps().size());
  const macos::ScriptedUser::PopUpRecord& shown = ShownPopUps()[0];
  EXPECT_EQ(105, shown.top);
  EXPECT_EQ(20, shown.left);
  EXPECT_EQ(answer, shown.answer);
  ASSERT_EQ(4u, shown.menu.items.size());
  EXPECT_EQ("a", shown.menu.items[0].text);
  EXPECT_TRUE(shown.menu.items[0].checked);
  EXPECT_EQ(kMenuItemAttrSeparator, shown.menu.items[1].attributes);
  ASSERT_EQ(1u, shown.menu.items[2].submenu.size());
  EXPECT_EQ("y", shown.menu.items[2].submenu[0].items[1].text);
  EXPECT_EQ(kMenuAttrCondenseSeparators, shown.menu.attributes);
}

TEST_F(PopUpTest, ATopLevelChoiceAnswersTheTopMenu)
{
  PrepareMenuChoice({1});
  const SInt32 answer = PopUpMenuSelect(top, 0, 0, 1);
  EXPECT_EQ(GetMenuID(top), answer >> 16);
  EXPECT_EQ(1, answer & 0xFFFF);
}

TEST_F(PopUpTest, NoAnswerADismissalOrAnUnchoosableItemAnswersZero)
{
  EXPECT_EQ(0, PopUpMenuSelect(top, 0, 0, 1)) << "nothing prepared";
  macos::ScriptedUser::PrepareMenuDismissal();
  EXPECT_EQ(0, PopUpMenuSelect(top, 0, 0, 1));
  PrepareMenuChoice({2});
  EXPECT_EQ(0, PopUpMenuSelect(top, 0, 0, 1)) << "a separator";
  PrepareMenuChoice({4});
  EXPECT_EQ(0, PopUpMenuSelect(top, 0, 0, 1)) << "a disabled item";
  // The top menu ends at item 4, so this path leads nowhere.
  PrepareMenuChoice({9});
  EXPECT_EQ(0, PopUpMenuSelect(top, 0, 0, 1)) << "no such item";
  // A popup is recorded even when it answers zero: one with nothing prepared, one dismissed and
  // three with refused choices.
  EXPECT_EQ(5u, ShownPopUps().size());
  // Refused choices are used up like accepted ones, so none is left to answer a later popup.
  EXPECT_EQ(0u, macos::ScriptedUser::PreparedAnswerCount());
}

}  // namespace
