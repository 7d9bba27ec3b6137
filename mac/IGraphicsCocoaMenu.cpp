// The Cocoa view's popup menus: an AppKit menu built from an IPopupMenu, shown at the
// prompt's area, and the receiver that keeps the chosen item.
#include <string>

#include "IGraphicsCocoa.h"
#include "IPopupMenu.h"
#include "KeysAndMenus.h"

namespace
{
constexpr CGFloat kMenuDrop = 4;  // points below the area's lower-left corner
constexpr NSEventModifierFlags kMenuEventFlags = 15;

}  // namespace

IGraphicsNSMenu_vQuorlin_rtas* IGraphicsNSMenu_vQuorlin_rtas::alloc()
{
  return new IGraphicsNSMenu_vQuorlin_rtas();
}

IGraphicsNSMenu_vQuorlin_rtas* IGraphicsNSMenu_vQuorlin_rtas::initWithIPopupMenuAndReciever(IPopupMenu* menu,
                                                                                            NSView* receiver)
{
  initWithTitle(NSString::string());
  // With automatic enabling AppKit would decide each item's state itself and override the
  // setEnabled call below.
  setAutoenablesItems(NO);
  const SEL choose = Selector(&IGraphicsMenuRcvr_vQuorlin_rtas::OnMenuSelection);
  for (int i = 0; i < menu->GetNItems(); ++i)
  {
    IPopupMenuItem* item = menu->GetItem(i);
    NSMutableString* title = NSMutableString::stringWithUTF8String(item->text.Get());
    // Text that is not UTF-8 gives nil; an empty title takes its place so that the prefix has a
    // string to go into.
    if (!title) title = NSMutableString::stringWithUTF8String("");
    // The number follows the position, separators included: in a menu of A, separator, B the last
    // entry is numbered 3.
    title->insertString_atIndex(ToNSString(NumberPrefix(menu->GetPrefix(), i + 1).c_str()), 0);
    // Tested before the flags, so an entry with a submenu takes no check mark, indentation or
    // disabled state from them. It has no action, so it is not reported as a choice.
    if (item->submenu)
    {
      NSMenuItem* holder = addItemWithTitle_action_keyEquivalent(title, nullptr, NSString::string());
      IGraphicsNSMenu_vQuorlin_rtas* submenu = alloc()->initWithIPopupMenuAndReciever(item->submenu, receiver);
      setSubmenu_forItem(submenu, holder);
      // The holder item retains the submenu, so the reference from alloc is given back.
      submenu->release();
    }
    else if (item->flags & kMenuItemSeparator)
    {
      addItem(NSMenuItem::separatorItem());
    }
    else
    {
      NSMenuItem* entry = addItemWithTitle_action_keyEquivalent(title, choose, NSString::string());
      if (item->flags & kMenuItemTitle) entry->setIndentationLevel(1);
      entry->setState((item->flags & kMenuItemChecked) ? NSOnState : NSOffState);
      entry->setEnabled((item->flags & kMenuItemDisabled) ? NO : YES);
    }
  }
  // Each level remembers its own IPopupMenu, which lets createIPopupMenu name the right one for a
  // choice made in a submenu.
  mIPopupMenu = menu;
  return this;
}

IGraphicsMenuRcvr_vQuorlin_rtas* IGraphicsMenuRcvr_vQuorlin_rtas::alloc()
{
  return new IGraphicsMenuRcvr_vQuorlin_rtas();
}

void IGraphicsMenuRcvr_vQuorlin_rtas::OnMenuSelection(NSObject* sender)
{
  // The menu owns the item, so it has to be read before the autoreleased menu goes away.
  nsMenuItem = static_cast<NSMenuItem*>(sender);
}

// Separators count as items, so the item's place in its menu is the IPopupMenu index.
IPopupMenu* IGraphicsCocoa_vQuorlin_rtas::createIPopupMenu(IPopupMenu* menu, NSRect area)
{
  auto* receiver = NSAutorelease(
      static_cast<IGraphicsMenuRcvr_vQuorlin_rtas*>(IGraphicsMenuRcvr_vQuorlin_rtas::alloc()->initWithFrame(area)));
  auto* nsMenu = NSAutorelease(IGraphicsNSMenu_vQuorlin_rtas::alloc()->initWithIPopupMenuAndReciever(menu, receiver));

  NSPoint anchor = convertPointToBase(NSMakePoint(area.origin.x, area.origin.y - kMenuDrop));
  // Brings the anchor from pixels to points: at a scale of 2, (200, 120) becomes (100, 60).
  const CGFloat scale = window() ? window()->screen()->backingScaleFactor() : 1.0;
  anchor.x /= scale;
  anchor.y /= scale;
  NSEvent* event =
      NSEvent::otherEventWithType_location_modifierFlags_timestamp_windowNumber_context_subtype_data1_data2(
          NSApplicationDefined, anchor, kMenuEventFlags, 0, window() ? window()->windowNumber() : 0,
          NSGraphicsContext::currentContext(), 0, 0, 0);
  // Returns only once the menu has closed, so the choice can be read right after it; a dismissed
  // menu leaves nil and the result is null.
  NSMenu::popUpContextMenu_withEvent_forView(nsMenu, event, receiver);

  NSMenuItem* item = receiver->MenuItem();
  auto* chosenIn = item ? dynamic_cast<IGraphicsNSMenu_vQuorlin_rtas*>(item->menu()) : nullptr;
  IPopupMenu* chosen = chosenIn ? chosenIn->AssociatedIPopupMenu() : nullptr;
  // Choosing B in a menu of A, separator, B gives 2.
  const NSInteger index = chosenIn ? chosenIn->indexOfItem(item) : -1;
  if (index < 0 || !chosen) return nullptr;
  chosen->SetChosenItemIdx(static_cast<int>(index));
  return chosen;
}
