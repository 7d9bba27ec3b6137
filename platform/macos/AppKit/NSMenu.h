#pragma once
// AppKit menus. A menu retains its items, an item its submenu. popUpContextMenu:withEvent:
// forView: is modal: the scripted user's next menu answer (Scripted/ScriptedUser.h: item
// numbers from 1, separators counted, down through submenus) chooses an item, which sends
// its action to its target, or with none to the view the menu was shown for; the menu is
// recorded as shown (ShownContextMenus). A disabled item or a separator is not chosen.
// UI thread.
#include "Foundation/NSArray.h"
#include "Foundation/NSString.h"

#include <vector>

class NSEvent;
class NSMenu;
class NSView;

typedef NSInteger NSCellStateValue;
enum : NSCellStateValue
{
  NSOffState = 0,
  NSOnState = 1
};

class NSMenuItem : public NSObject
{
public:
  static NSMenuItem* alloc();
  NSMenuItem* initWithTitle_action_keyEquivalent(NSString* title, SEL action, NSString* keyEquivalent);
  // Autoreleased.
  static NSMenuItem* separatorItem();

  NSString* title() const { return itemTitle; }
  SEL action() const { return itemAction; }
  void setTarget(NSObject* target) { itemTarget = target; }
  NSObject* target() const { return itemTarget; }
  BOOL isSeparatorItem() const { return separator; }
  void setIndentationLevel(NSInteger level) { indentation = level; }
  NSInteger indentationLevel() const { return indentation; }
  void setState(NSCellStateValue state) { itemState = state; }
  NSCellStateValue state() const { return itemState; }
  void setEnabled(BOOL enabled) { itemEnabled = enabled; }
  BOOL isEnabled() const { return itemEnabled; }
  NSMenu* menu() const { return owner; }
  NSMenu* submenu() const { return itemSubmenu; }
  BOOL hasSubmenu() const { return itemSubmenu != nil; }
  void setSubmenu(NSMenu* submenu);

protected:
  NSMenuItem() = default;
  void dealloc() override;

private:
  NSString* itemTitle = nil;
  SEL itemAction = nullptr;
  NSObject* itemTarget = nil;
  bool separator = false;
  NSInteger indentation = 0;
  NSCellStateValue itemState = NSOffState;
  bool itemEnabled = true;
  NSMenu* owner = nil;
  NSMenu* itemSubmenu = nil;
  friend class NSMenu;
};

class NSMenu : public NSObject
{
public:
  static NSMenu* alloc();
  NSMenu* initWithTitle(NSString* title);

  void setAutoenablesItems(BOOL autoenables) { autoenablesItems = autoenables; }
  BOOL autoenables() const { return autoenablesItems; }
  // The new item, owned by the menu.
  NSMenuItem* addItemWithTitle_action_keyEquivalent(NSString* title, SEL action, NSString* keyEquivalent);
  void addItem(NSMenuItem* item);
  void setSubmenu_forItem(NSMenu* submenu, NSMenuItem* item);
  // -1 when the item is not in the menu.
  NSInteger indexOfItem(NSMenuItem* item) const;
  NSInteger numberOfItems() const { return static_cast<NSInteger>(items.size()); }
  NSMenuItem* itemAtIndex(NSInteger index) const;
  NSMenu* supermenu() const { return parentMenu; }

  static void popUpContextMenu_withEvent_forView(NSMenu* menu, NSEvent* event, NSView* view);

protected:
  NSMenu() = default;
  void dealloc() override;

private:
  NSString* title = nil;
  bool autoenablesItems = true;
  std::vector<NSMenuItem*> items;
  NSMenu* parentMenu = nil;
  friend class NSMenuItem;
};
