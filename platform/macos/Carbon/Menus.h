#pragma once
// The Menu Manager. Menus are CFTypes (CreateNewMenu gives one reference; CFRelease or
// ReleaseMenu drops it) with an ID, attributes and items numbered from 1; item 0 stands for
// the menu itself where an item's reference constant is concerned. A hierarchical menu is
// retained by the item it hangs on. The menu list (InsertMenu) does not retain: a menu
// leaves it when deleted or destroyed. UniqueID('MENU') gives the smallest ID from 1 up that
// no existing menu has.
//
// PopUpMenuSelect never waits for a person: it records what was shown and answers with the
// scripted user's next prepared menu answer (Scripted/ScriptedUser.h); none prepared, or a
// choice of a disabled, separator or section-header item, answers 0. UI thread.
#include "CoreFoundation/CFString.h"
#include "MacTypes.h"

struct OpaqueMenuRef;
typedef OpaqueMenuRef* MenuRef;
typedef MenuRef MenuHandle;
typedef SInt16 MenuID;
typedef UInt16 MenuItemIndex;
typedef UInt32 MenuAttributes;
typedef UInt32 MenuItemAttributes;
typedef UInt32 MenuCommand;

enum : MenuAttributes
{
  kMenuAttrExcludesMarkColumn = 1u << 0,
  kMenuAttrAutoDisable = 1u << 2,
  kMenuAttrCondenseSeparators = 1u << 5,
  kMenuAttrDoNotCacheImage = 1u << 6
};

enum : MenuItemAttributes
{
  kMenuItemAttrDisabled = 1u << 0,
  kMenuItemAttrIconDisabled = 1u << 1,
  kMenuItemAttrSubmenuParentChoosable = 1u << 2,
  kMenuItemAttrDynamic = 1u << 3,
  kMenuItemAttrNotPreviousAlternate = 1u << 4,
  kMenuItemAttrHidden = 1u << 5,
  kMenuItemAttrSeparator = 1u << 6,
  kMenuItemAttrSectionHeader = 1u << 7,
  kMenuItemAttrIgnoreMeta = 1u << 8
};

enum : MenuID
{
  kInsertHierarchicalMenu = -1
};

SInt16 UniqueID(ResType type);
OSStatus CreateNewMenu(MenuID id, MenuAttributes attributes, MenuRef* menu);
MenuRef RetainMenu(MenuRef menu);
void ReleaseMenu(MenuRef menu);
void DisposeMenu(MenuRef menu);

MenuID GetMenuID(MenuRef menu);
MenuAttributes GetMenuAttributes(MenuRef menu);
OSStatus ChangeMenuAttributes(MenuRef menu, MenuAttributes setThese, MenuAttributes clearThese);
UInt16 CountMenuItems(MenuRef menu);

// A null text makes an item with empty text.
OSStatus AppendMenuItemTextWithCFString(MenuRef menu, CFStringRef text, MenuItemAttributes attributes,
                                        MenuCommand command, MenuItemIndex* outNewItem);
// After item afterItem (0: at the top; past the end: at the end).
OSStatus InsertMenuItemTextWithCFString(MenuRef menu, CFStringRef text, MenuItemIndex afterItem,
                                        MenuItemAttributes attributes, MenuCommand command);
OSStatus DeleteMenuItems(MenuRef menu, MenuItemIndex firstItem, ItemCount numItems);
// A new reference to the item's text.
OSStatus CopyMenuItemTextAsCFString(MenuRef menu, MenuItemIndex item, CFStringRef* text);
OSStatus ChangeMenuItemAttributes(MenuRef menu, MenuItemIndex item, MenuItemAttributes setThese,
                                  MenuItemAttributes clearThese);
OSStatus GetMenuItemAttributes(MenuRef menu, MenuItemIndex item, MenuItemAttributes* attributes);
OSStatus GetMenuItemCommandID(MenuRef menu, MenuItemIndex item, MenuCommand* command);
void CheckMenuItem(MenuRef menu, MenuItemIndex item, Boolean checked);
Boolean IsMenuItemChecked(MenuRef menu, MenuItemIndex item);
OSStatus SetMenuItemHierarchicalMenu(MenuRef menu, MenuItemIndex item, MenuRef hierMenu);
OSStatus GetMenuItemHierarchicalMenu(MenuRef menu, MenuItemIndex item, MenuRef* hierMenu);
OSStatus SetMenuItemRefCon(MenuRef menu, MenuItemIndex item, URefCon refCon);
OSStatus GetMenuItemRefCon(MenuRef menu, MenuItemIndex item, URefCon* refCon);

// The menu list: beforeID kInsertHierarchicalMenu (-1) puts the menu among the hierarchical
// menus; any other value among the menu-bar menus.
void InsertMenu(MenuRef menu, MenuID beforeID);
void DeleteMenu(MenuID id);
MenuRef GetMenuHandle(MenuID id);

// Shows the menu with item popUpItem at (top, left), global coordinates. The answer: the
// chosen item's menu ID in the upper 16 bits, its number in the lower 16; 0 for none.
SInt32 PopUpMenuSelect(MenuRef menu, SInt16 top, SInt16 left, MenuItemIndex popUpItem);
