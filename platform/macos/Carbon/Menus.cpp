/*
 * Implements menus as reference-counted objects whose items are numbered from 1. A set of live
 * menus lets handles be checked by address, and a separate ordered list serves lookup by ID;
 * neither holds a reference, and the destructor takes a menu out of both. An item does hold one
 * reference to its submenu, given up when the item is deleted, the submenu replaced or the menu
 * destroyed. A pop-up is not tracked on screen: PopUpMenuSelect records a snapshot of the menu and
 * takes its result from a queue of prepared answers.
 */
#include "Carbon/Menus.h"

#include "internal/MenuObject.h"
#include "internal/Records.h"
#include "internal/StringObject.h"

#include <algorithm>
#include <set>

using macos::internal::CheckUIThread;
using macos::internal::IsMenu;

namespace
{

// One of these bits is enough to make Follow give up on an item.
constexpr MenuItemAttributes kUnchoosable =
    kMenuItemAttrDisabled | kMenuItemAttrSeparator | kMenuItemAttrSectionHeader | kMenuItemAttrHidden;
constexpr int kItemNumberBits = 16;

// Filled by the constructor and emptied by the destructor of OpaqueMenuRef, so membership means
// the object still exists.
std::set<MenuRef>& LiveMenus()
{
  static std::set<MenuRef> menus;
  return menus;
}

// The menu list in order; menus leave it when deleted or destroyed.
std::vector<MenuRef>& MenuList()
{
  static std::vector<MenuRef> list;
  return list;
}

// Item 1 is items[0]; 0, a number past the end or a dead menu gives null. The pointer holds only
// until the menu's items are next inserted or deleted.
OpaqueMenuRef::Item* ItemOf(MenuRef menu, MenuItemIndex item)
{
  if (!IsMenu(menu) || item == 0 || item > menu->items.size()) return nullptr;
  return &menu->items[item - 1];
}

OpaqueMenuRef::Item MakeItem(CFStringRef text, MenuItemAttributes attributes, MenuCommand command)
{
  OpaqueMenuRef::Item item;
  item.text = macos::internal::StringUTF8(text);
  item.attributes = attributes;
  item.command = command;
  return item;
}

// Copies everything by value, so a recorded pop-up does not change when the menu is later edited
// or released.
macos::ScriptedUser::ShownMenu Snapshot(MenuRef menu, int depth)
{
  constexpr int kDeepestSubmenu = 32;
  macos::ScriptedUser::ShownMenu shown;
  shown.id = menu->id;
  shown.attributes = menu->attributes;
  for (const OpaqueMenuRef::Item& item : menu->items)
  {
    macos::ScriptedUser::ShownMenuItem shownItem;
    shownItem.text = item.text;
    shownItem.attributes = item.attributes;
    shownItem.checked = item.checked;
    shownItem.command = item.command;
    // The depth limit ends the recursion when menus contain each other, such as A holding B and B
    // holding A.
    if (item.submenu && depth < kDeepestSubmenu) shownItem.submenu.push_back(Snapshot(item.submenu, depth + 1));
    shown.items.push_back(std::move(shownItem));
  }
  return shown;
}

// The answer of the user who follows the item path: the chosen item's menu and number, or 0.
SInt32 Follow(MenuRef menu, const std::vector<MenuItemIndex>& path)
{
  // Every item on the path must exist and be choosable, and each one before the last must have a
  // submenu to go on into. An empty path skips the loop and gives 0.
  for (size_t step = 0; step < path.size(); ++step)
  {
    const OpaqueMenuRef::Item* item = ItemOf(menu, path[step]);
    if (!item || (item->attributes & kUnchoosable) != 0) return 0;
    // The menu ID goes in the high 16 bits and the item number in the low 16: menu 5, item 3 gives
    // 5 * 65536 + 3 = 327683. The ID passes through UInt16 first so that a negative one fills only
    // its own half.
    if (step + 1 == path.size())
      return static_cast<SInt32>(static_cast<UInt32>(static_cast<UInt16>(menu->id)) << kItemNumberBits | path[step]);
    if (!item->submenu) return 0;
    menu = item->submenu;
  }
  return 0;
}

}  // namespace

OpaqueMenuRef::OpaqueMenuRef(MenuID id, MenuAttributes attributes)
  : CFObject(macos::ObjectKind::Menu, macos::internal::kTypeMenu), id(id), attributes(attributes)
{
  LiveMenus().insert(this);
}

// Leaves both collections first, since neither would otherwise notice the menu is gone, then gives
// up the submenu references. A submenu that loses its last reference here is destroyed in the same
// way.
OpaqueMenuRef::~OpaqueMenuRef()
{
  LiveMenus().erase(this);
  auto& list = MenuList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  for (Item& item : items)
    if (item.submenu) item.submenu->Release();
}

namespace macos
{
namespace internal
{

// Looks the address up without reading through it, so a handle to a destroyed menu can be tested.
bool IsMenu(MenuRef menu)
{
  return menu && LiveMenus().count(menu) != 0;
}

}  // namespace internal
}  // namespace macos

// Gives the lowest positive ID that no live menu uses, whether or not the menu is in the menu
// list: with 1, 2 and 4 in use the result is 3. The resource type plays no part.
SInt16 UniqueID(ResType)
{
  CheckUIThread("UniqueID");
  constexpr SInt16 kHighestID = 0x7FFF;
  for (SInt16 id = 1; id < kHighestID; ++id)
  {
    const bool taken = std::any_of(LiveMenus().begin(), LiveMenus().end(), [id](MenuRef m) { return m->id == id; });
    if (!taken) return id;
  }
  return kHighestID;
}

// The new menu counts as live at once, but GetMenuHandle finds it only after InsertMenu.
OSStatus CreateNewMenu(MenuID id, MenuAttributes attributes, MenuRef* menu)
{
  CheckUIThread("CreateNewMenu");
  if (!menu) return paramErr;
  *menu = new OpaqueMenuRef(id, attributes);
  return noErr;
}

MenuRef RetainMenu(MenuRef menu)
{
  if (IsMenu(menu)) menu->Retain();
  return menu;
}

void ReleaseMenu(MenuRef menu)
{
  if (IsMenu(menu)) menu->Release();
}

void DisposeMenu(MenuRef menu)
{
  ReleaseMenu(menu);
}

MenuID GetMenuID(MenuRef menu)
{
  return IsMenu(menu) ? menu->id : 0;
}

MenuAttributes GetMenuAttributes(MenuRef menu)
{
  return IsMenu(menu) ? menu->attributes : 0;
}

OSStatus ChangeMenuAttributes(MenuRef menu, MenuAttributes setThese, MenuAttributes clearThese)
{
  if (!IsMenu(menu)) return menuNotFoundErr;
  // Clearing comes after setting, so a bit named in both ends up clear: 1 with set 6 and clear 2
  // becomes 5.
  menu->attributes = (menu->attributes | setThese) & ~clearThese;
  return noErr;
}

UInt16 CountMenuItems(MenuRef menu)
{
  return IsMenu(menu) ? static_cast<UInt16>(menu->items.size()) : 0;
}

OSStatus AppendMenuItemTextWithCFString(MenuRef menu, CFStringRef text, MenuItemAttributes attributes,
                                        MenuCommand command, MenuItemIndex* outNewItem)
{
  CheckUIThread("AppendMenuItemTextWithCFString");
  if (!IsMenu(menu)) return menuNotFoundErr;
  menu->items.push_back(MakeItem(text, attributes, command));
  // Numbers start at 1, so the new last item's number equals the count.
  if (outNewItem) *outNewItem = static_cast<MenuItemIndex>(menu->items.size());
  return noErr;
}

OSStatus InsertMenuItemTextWithCFString(MenuRef menu, CFStringRef text, MenuItemIndex afterItem,
                                        MenuItemAttributes attributes, MenuCommand command)
{
  CheckUIThread("InsertMenuItemTextWithCFString");
  if (!IsMenu(menu)) return menuNotFoundErr;
  // The item number to insert after is also the zero-based position of the new item: 0 puts it
  // first, and with three items a value of 9 is cut to 3 and appends.
  const size_t at = std::min<size_t>(afterItem, menu->items.size());
  menu->items.insert(menu->items.begin() + static_cast<long>(at), MakeItem(text, attributes, command));
  return noErr;
}

OSStatus DeleteMenuItems(MenuRef menu, MenuItemIndex firstItem, ItemCount numItems)
{
  if (!IsMenu(menu) || firstItem == 0 || firstItem > menu->items.size()) return menuItemNotFoundErr;
  const size_t first = firstItem - 1u;
  // Too large a count is cut at the end of the menu: from item 2 of 4, a count of 10 removes items
  // 2 to 4.
  const size_t last = std::min<size_t>(menu->items.size(), first + numItems);
  // Items hold submenus as plain pointers, so erasing them would not give the references back;
  // that has to happen first.
  for (size_t i = first; i < last; ++i)
    if (menu->items[i].submenu) menu->items[i].submenu->Release();
  menu->items.erase(menu->items.begin() + static_cast<long>(first), menu->items.begin() + static_cast<long>(last));
  return noErr;
}

OSStatus CopyMenuItemTextAsCFString(MenuRef menu, MenuItemIndex item, CFStringRef* text)
{
  const OpaqueMenuRef::Item* found = ItemOf(menu, item);
  if (!found || !text) return menuItemNotFoundErr;
  *text = macos::internal::MakeString(found->text);
  return noErr;
}

OSStatus ChangeMenuItemAttributes(MenuRef menu, MenuItemIndex item, MenuItemAttributes setThese,
                                  MenuItemAttributes clearThese)
{
  CheckUIThread("ChangeMenuItemAttributes");
  OpaqueMenuRef::Item* found = ItemOf(menu, item);
  if (!found) return menuItemNotFoundErr;
  found->attributes = (found->attributes | setThese) & ~clearThese;
  return noErr;
}

OSStatus GetMenuItemAttributes(MenuRef menu, MenuItemIndex item, MenuItemAttributes* attributes)
{
  const OpaqueMenuRef::Item* found = ItemOf(menu, item);
  if (!found || !attributes) return menuItemNotFoundErr;
  *attributes = found->attributes;
  return noErr;
}

OSStatus GetMenuItemCommandID(MenuRef menu, MenuItemIndex item, MenuCommand* command)
{
  const OpaqueMenuRef::Item* found = ItemOf(menu, item);
  if (!found || !command) return menuItemNotFoundErr;
  *command = found->command;
  return noErr;
}

void CheckMenuItem(MenuRef menu, MenuItemIndex item, Boolean checked)
{
  CheckUIThread("CheckMenuItem");
  if (OpaqueMenuRef::Item* found = ItemOf(menu, item)) found->checked = checked != 0;
}

Boolean IsMenuItemChecked(MenuRef menu, MenuItemIndex item)
{
  const OpaqueMenuRef::Item* found = ItemOf(menu, item);
  return found && found->checked;
}

// Gives the item its own reference to the submenu and drops the one it had; a null submenu just
// detaches the old one.
OSStatus SetMenuItemHierarchicalMenu(MenuRef menu, MenuItemIndex item, MenuRef hierMenu)
{
  CheckUIThread("SetMenuItemHierarchicalMenu");
  OpaqueMenuRef::Item* found = ItemOf(menu, item);
  if (!found || (hierMenu && !IsMenu(hierMenu))) return menuItemNotFoundErr;
  if (hierMenu == menu) return paramErr;
  // Retained before the old one is released: when the same submenu is set again and the item holds
  // its last reference, the other order would destroy it.
  RetainMenu(hierMenu);
  if (found->submenu) found->submenu->Release();
  found->submenu = hierMenu;
  return noErr;
}

// Hands back the item's pointer without adding a reference; an item without a submenu gives null
// and noErr.
OSStatus GetMenuItemHierarchicalMenu(MenuRef menu, MenuItemIndex item, MenuRef* hierMenu)
{
  const OpaqueMenuRef::Item* found = ItemOf(menu, item);
  if (!found || !hierMenu) return menuItemNotFoundErr;
  *hierMenu = found->submenu;
  return noErr;
}

OSStatus SetMenuItemRefCon(MenuRef menu, MenuItemIndex item, URefCon refCon)
{
  CheckUIThread("SetMenuItemRefCon");
  // Item 0 means the menu itself, and must be handled before ItemOf, which rejects 0.
  if (IsMenu(menu) && item == 0)
  {
    menu->refCon = refCon;
    return noErr;
  }
  OpaqueMenuRef::Item* found = ItemOf(menu, item);
  if (!found) return menuItemNotFoundErr;
  found->refCon = refCon;
  return noErr;
}

OSStatus GetMenuItemRefCon(MenuRef menu, MenuItemIndex item, URefCon* refCon)
{
  CheckUIThread("GetMenuItemRefCon");
  if (!refCon) return paramErr;
  if (IsMenu(menu) && item == 0)
  {
    *refCon = menu->refCon;
    return noErr;
  }
  const OpaqueMenuRef::Item* found = ItemOf(menu, item);
  if (!found) return menuItemNotFoundErr;
  *refCon = found->refCon;
  return noErr;
}

// Appends at the end of the list, ignoring the second argument. A menu already listed keeps its
// place, and no reference is taken.
void InsertMenu(MenuRef menu, MenuID)
{
  CheckUIThread("InsertMenu");
  if (!IsMenu(menu)) return;
  auto& list = MenuList();
  if (std::find(list.begin(), list.end(), menu) == list.end()) list.push_back(menu);
}

// Takes each menu with this ID off the list; the menus themselves live on and their references are
// unchanged.
void DeleteMenu(MenuID id)
{
  CheckUIThread("DeleteMenu");
  auto& list = MenuList();
  list.erase(std::remove_if(list.begin(), list.end(), [id](MenuRef m) { return m->id == id; }), list.end());
}

// With duplicate IDs the menu inserted first wins. No reference is added for the caller.
MenuRef GetMenuHandle(MenuID id)
{
  CheckUIThread("GetMenuHandle");
  for (MenuRef menu : MenuList())
    if (menu->id == id) return menu;
  return nullptr;
}

SInt32 PopUpMenuSelect(MenuRef menu, SInt16 top, SInt16 left, MenuItemIndex popUpItem)
{
  CheckUIThread("PopUpMenuSelect");
  if (!IsMenu(menu)) return 0;
  macos::internal::Records& records = macos::internal::GetRecords();
  macos::ScriptedUser::PopUpRecord record;
  record.menu = Snapshot(menu, 0);
  record.top = top;
  record.left = left;
  record.popUpItem = popUpItem;
  // Each call uses up one prepared answer, oldest first. A dismissal and a path that cannot be
  // followed both come out as 0.
  if (!records.menuAnswers.empty())
  {
    const macos::internal::PreparedMenuAnswer answer = records.menuAnswers.front();
    records.menuAnswers.pop_front();
    record.answer = answer.dismiss ? 0 : Follow(menu, answer.path);
  }
  // Recorded whether or not an answer was waiting.
  records.popUps.push_back(record);
  return record.answer;
}
