// The Carbon view's popup menus: an IPopupMenu becomes a Menu Manager menu tree, shown
// modally below the control.
#include "IGraphicsCarbon.h"

#include <string>

#include "IPopupMenu.h"
#include "KeysAndMenus.h"

namespace
{
constexpr SInt16 kMenuBelowControl = 5;
constexpr MenuItemIndex kFirstItem = 1;
constexpr MenuItemIndex kMenuItself = 0;

MenuItemAttributes ItemAttributes(int flags)
{
  MenuItemAttributes attributes = kMenuItemAttrIgnoreMeta;
  if (flags & kMenuItemDisabled) attributes |= kMenuItemAttrDisabled;
  if (flags & kMenuItemTitle) attributes |= kMenuItemAttrSectionHeader;
  return attributes;
}
}  // namespace

// Separators are appended and every other item inserted at its own position, so the Menu
// Manager's item numbers stay the item indexes + 1.
MenuRef IGraphicsCarbon::CreateMenu(IPopupMenu* menu)
{
  // An empty menu opens no popup, and an empty submenu is not attached to its item.
  if (menu->GetNItems() == 0) return nullptr;
  MenuRef ref = nullptr;
  // Each menu of the tree needs its own ID, since the ID alone tells which of them was chosen
  // from.
  if (CreateNewMenu(UniqueID(MacFourCC("MENU")), kMenuAttrCondenseSeparators, &ref) != noErr || !ref) return nullptr;
  for (int i = 0; i < menu->GetNItems(); ++i)
  {
    const IPopupMenuItem* item = menu->GetItem(i);
    if (item->flags & kMenuItemSeparator)
    {
      AppendMenuItemTextWithCFString(ref, nullptr, kMenuItemAttrSeparator, 0, nullptr);
      continue;
    }
    const MenuItemIndex number = static_cast<MenuItemIndex>(i + 1);
    const std::string label = NumberPrefix(menu->GetPrefix(), number) + item->text.Get();
    CFStringRef text = CFStringCreateWithCString(nullptr, label.c_str(), kCFStringEncodingUTF8);
    // The position names the item to insert after: 0 puts the text first, 2 makes it item 3.
    InsertMenuItemTextWithCFString(ref, text, static_cast<MenuItemIndex>(i), ItemAttributes(item->flags), 0);
    if (text) CFRelease(text);
    if (item->IsChecked()) CheckMenuItem(ref, number, true);
    if (item->submenu)
    {
      if (MenuRef submenu = CreateMenu(item->submenu))
      {
        SetMenuItemHierarchicalMenu(ref, number, submenu);
        // The parent item keeps its own reference to the submenu, so the one from CreateMenu() is
        // given up.
        CFRelease(submenu);
      }
    }
  }
  // The refcon of item 0 belongs to the menu as a whole and leads back to its IPopupMenu, for
  // submenus as well.
  SetMenuItemRefCon(ref, kMenuItself, reinterpret_cast<URefCon>(menu));
  // GetMenuHandle() finds only menus that are in the menu list.
  InsertMenu(ref, kInsertHierarchicalMenu);
  return ref;
}

IPopupMenu* IGraphicsCarbon::CreateIPopupMenu(IPopupMenu* menu, IRECT* rect)
{
  Rect content{};
  GetWindowBounds(window, kWindowContentRgn, &content);
  MenuRef ref = CreateMenu(menu);
  if (!ref) return nullptr;
  const SInt16 top = static_cast<SInt16>(content.top + topOffset + rect->bottom + kMenuBelowControl);
  const SInt16 left = static_cast<SInt16>(content.left + leftOffset + rect->left);
  const SInt32 answer = PopUpMenuSelect(ref, top, left, kFirstItem);
  // The high word is the menu ID, the low word the item number: 0x00810003 is item 3 of menu 129,
  // index 2. An ID of 0 means that nothing was chosen.
  const MenuID id = static_cast<MenuID>(answer >> 16);
  const int item = answer & 0xFFFF;
  IPopupMenu* chosen = nullptr;
  if (id != 0)
  {
    MenuRef chosenRef = GetMenuHandle(id);
    URefCon refCon = 0;
    if (chosenRef && GetMenuItemRefCon(chosenRef, kMenuItself, &refCon) == noErr && refCon)
    {
      chosen = reinterpret_cast<IPopupMenu*>(refCon);
      chosen->SetChosenItemIdx(item - 1);
    }
  }
  // The result points to the caller's IPopupMenu, so it outlives the Menu Manager's copy.
  CFRelease(ref);
  return chosen;
}
