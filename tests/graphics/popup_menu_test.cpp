/*
 * Checks what a new IPopupMenu holds, where it puts added items, and what it returns for an index
 * outside its list.
 */
#include <gtest/gtest.h>

#include "IPopupMenu.h"

namespace
{

TEST(IPopupMenuTest, StartsEmptyWithoutChoiceOrPrefix)
{
  IPopupMenu menu;
  EXPECT_EQ(0, menu.GetNItems());
  EXPECT_EQ(-1, menu.GetChosenItemIdx());
  EXPECT_EQ(kMenuPrefixNone, menu.GetPrefix());
}

TEST(IPopupMenuTest, AddItemIndexRules)
{
  IPopupMenu menu;
  menu.AddItem("a");
  menu.AddItem("b");
  menu.AddItem("c", 5);   // beyond the end: appended
  menu.AddItem("d", -2);  // negative other than -1: at the front
  // The list is now d, a, b, c, so index 1 puts e between d and a.
  menu.AddItem("e", 1);
  const char* expected[] = {"d", "e", "a", "b", "c"};
  ASSERT_EQ(5, menu.GetNItems());
  for (int i = 0; i < 5; ++i) EXPECT_STREQ(expected[i], menu.GetItem(i)->text.Get());
}

TEST(IPopupMenuTest, GetItemOutsideTheListIsNull)
{
  IPopupMenu menu;
  menu.AddItem("a", -1, kMenuItemChecked);
  EXPECT_EQ(nullptr, menu.GetItem(-1));
  EXPECT_EQ(nullptr, menu.GetItem(1));
  ASSERT_NE(nullptr, menu.GetItem(0));
  EXPECT_TRUE(menu.GetItem(0)->IsChecked());
}

}  // namespace
