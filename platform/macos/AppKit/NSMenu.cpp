/*
 * Builds menu trees and plays out a context menu without drawing one. Ownership runs downwards,
 * from menu to item to submenu, while the owner and parentMenu pointers back up are not retained
 * and are kept in step by addItem, setSubmenu and dealloc. A popup copies the tree into a record,
 * takes the next prepared answer, walks its path to an item and, if that item can be chosen, sends
 * its action.
 */
#include "AppKit/NSMenu.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSView.h"
#include "internal/Objects.h"
#include "internal/Records.h"

NSMenuItem* NSMenuItem::alloc()
{
  return new NSMenuItem();
}

// The key equivalent is accepted but not stored. A missing title becomes the empty string, so
// title() can be used without a nil check after this call.
NSMenuItem* NSMenuItem::initWithTitle_action_keyEquivalent(NSString* title, SEL action, NSString*)
{
  itemTitle = NSRetain(title ? title : NSString::string());
  itemAction = action;
  return this;
}

NSMenuItem* NSMenuItem::separatorItem()
{
  NSMenuItem* item = alloc()->initWithTitle_action_keyEquivalent(NSString::string(), nullptr, nil);
  item->separator = true;
  item->itemEnabled = false;
  return NSAutorelease(item);
}

void NSMenuItem::setSubmenu(NSMenu* submenu)
{
  NSMenu* old = itemSubmenu;
  itemSubmenu = NSRetain(submenu);
  // The owner is still nil if the item is not in a menu yet; addItem fills in the parent later.
  if (submenu) submenu->parentMenu = owner;
  if (old)
  {
    old->parentMenu = nil;
    old->release();
  }
}

void NSMenuItem::dealloc()
{
  // Releases the submenu and clears its pointer to the parent menu, as the submenu may outlive
  // this item.
  setSubmenu(nil);
  if (itemTitle) itemTitle->release();
  NSObject::dealloc();
}

NSMenu* NSMenu::alloc()
{
  return new NSMenu();
}

NSMenu* NSMenu::initWithTitle(NSString* menuTitle)
{
  title = NSRetain(menuTitle ? menuTitle : NSString::string());
  return this;
}

NSMenuItem* NSMenu::addItemWithTitle_action_keyEquivalent(NSString* itemTitle, SEL action, NSString* keyEquivalent)
{
  NSMenuItem* item = NSMenuItem::alloc()->initWithTitle_action_keyEquivalent(itemTitle, action, keyEquivalent);
  addItem(item);
  // Gives up the reference from alloc. The menu's own retain keeps the returned item alive.
  item->release();
  return item;
}

void NSMenu::addItem(NSMenuItem* item)
{
  // An item belongs to one menu at most, so adding it again, here or to another menu, does
  // nothing.
  if (!item || item->owner) return;
  items.push_back(NSRetain(item));
  item->owner = this;
  if (item->itemSubmenu) item->itemSubmenu->parentMenu = this;
}

void NSMenu::setSubmenu_forItem(NSMenu* submenu, NSMenuItem* item)
{
  // Items of other menus are ignored.
  if (item && indexOfItem(item) >= 0) item->setSubmenu(submenu);
}

NSInteger NSMenu::indexOfItem(NSMenuItem* item) const
{
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] == item) return static_cast<NSInteger>(i);
  return -1;
}

NSMenuItem* NSMenu::itemAtIndex(NSInteger index) const
{
  return index >= 0 && index < numberOfItems() ? items[static_cast<size_t>(index)] : nil;
}

void NSMenu::dealloc()
{
  // Empties the list before any item is released, so code run by a release finds no half-released
  // items in it.
  std::vector<NSMenuItem*> held = std::move(items);
  items.clear();
  for (NSMenuItem* item : held)
  {
    // Someone else may still hold the item, which must not point to a menu that is gone.
    item->owner = nil;
    item->release();
  }
  if (title) title->release();
  NSObject::dealloc();
}

namespace
{

// Copies the menu into plain records, going down through submenus, so the result does not change
// with the menu later.
std::vector<macos::ScriptedUser::ShownNSMenuItem> Shown(const NSMenu* menu)
{
  std::vector<macos::ScriptedUser::ShownNSMenuItem> shown;
  for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
  {
    const NSMenuItem* item = menu->itemAtIndex(i);
    macos::ScriptedUser::ShownNSMenuItem record;
    record.title = item->title()->utf8();
    record.separator = item->isSeparatorItem();
    record.enabled = item->isEnabled();
    record.checked = item->state() == NSOnState;
    record.indentation = item->indentationLevel();
    if (item->submenu()) record.submenu = Shown(item->submenu());
    shown.push_back(record);
  }
  return shown;
}

// The item the path names (numbers from 1), or nil.
NSMenuItem* ItemOnPath(NSMenu* menu, const std::vector<MenuItemIndex>& path)
{
  // The path {2, 1} takes index 1 of the menu, then index 0 of that item's submenu. An empty path,
  // a number out of range or a step below an item without a submenu gives nil.
  NSMenuItem* item = nil;
  for (MenuItemIndex number : path)
  {
    if (!menu) return nil;
    item = menu->itemAtIndex(static_cast<NSInteger>(number) - 1);
    if (!item) return nil;
    menu = item->submenu();
  }
  return item;
}

}  // namespace

void NSMenu::popUpContextMenu_withEvent_forView(NSMenu* menu, NSEvent* event, NSView* view)
{
  macos::internal::CheckUIThread("NSMenu popUpContextMenu:withEvent:forView:");
  if (!menu) return;
  auto& records = macos::internal::GetRecords();
  macos::ScriptedUser::ContextMenuRecord shown;
  shown.items = Shown(menu);
  if (event)
  {
    shown.x = event->locationInWindow().x;
    shown.y = event->locationInWindow().y;
    shown.windowNumber = event->windowNumber();
  }
  macos::internal::PreparedMenuAnswer answer;
  // One answer is used up per popup, even if it leads to no item.
  if (!records.menuAnswers.empty())
  {
    answer = records.menuAnswers.front();
    records.menuAnswers.pop_front();
  }
  NSMenuItem* chosen = answer.dismiss ? nil : ItemOnPath(menu, answer.path);
  // An item that opens a submenu or has no action cannot be chosen either.
  if (chosen && (chosen->isSeparatorItem() || !chosen->isEnabled() || chosen->submenu() || !chosen->action()))
    chosen = nil;
  shown.answered = chosen != nil;
  // Recorded before the action is sent, so a menu opened by that action comes later in the list.
  records.contextMenus.push_back(shown);
  if (!chosen) return;
  NSObject* target = chosen->target() ? chosen->target() : view;
  // The action is a pointer to a member function, called on the target with the chosen item as
  // sender.
  if (target) (target->*(chosen->action()))(chosen);
}
