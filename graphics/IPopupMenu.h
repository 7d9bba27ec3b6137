#pragma once
// The records of a popup menu: the surface's prompts build one, the platform view shows it
// modally and writes the chosen position back.
#include "ptrlist.h"
#include "wdlstring.h"

class IPopupMenu;

enum EMenuItemFlag
{
  kMenuItemNoFlags = 0,
  kMenuItemDisabled = 1,  // shown greyed, cannot be chosen
  kMenuItemTitle = 2,     // a heading that cannot be chosen
  kMenuItemChecked = 4,   // shown with a check mark
  kMenuItemSeparator = 8  // a separator line; the text is not shown
};

enum EMenuPrefix
{
  kMenuPrefixNone = 0,
  kMenuPrefixNumber = 1,      // "%1d: "
  kMenuPrefixTwoDigits = 2,   // "%02d: "
  kMenuPrefixThreeDigits = 3  // "%03d: "
};

struct IPopupMenuItem
{
  WDL_String text;
  IPopupMenu* submenu = nullptr;  // not owned
  int flags = kMenuItemNoFlags;

  explicit IPopupMenuItem(const char* text, int flags = kMenuItemNoFlags, IPopupMenu* submenu = nullptr)
    : text(text), submenu(submenu), flags(flags)
  {}
  bool IsChecked() const { return (flags & kMenuItemChecked) != 0; }
};

class IPopupMenu
{
public:
  IPopupMenu() = default;
  IPopupMenu(const IPopupMenu&) = delete;
  IPopupMenu& operator=(const IPopupMenu&) = delete;
  // Destroys the items, last first.
  ~IPopupMenu() { items.Empty(true); }

  // Null when index is outside the list.
  IPopupMenuItem* GetItem(int index) const { return items.Get(index); }
  int GetNItems() const { return items.GetSize(); }

  // Takes ownership. -1 appends; any other index inserts at max(0, min(index, count)).
  IPopupMenuItem* AddItem(IPopupMenuItem* item, int index = -1);
  IPopupMenuItem* AddItem(const char* text, int index = -1, int flags = kMenuItemNoFlags);

  int GetPrefix() const { return prefixMode; }
  void SetPrefix(int mode) { prefixMode = mode; }
  int GetChosenItemIdx() const { return chosenIndex; }
  void SetChosenItemIdx(int index) { chosenIndex = index; }

private:
  int prefixMode = kMenuPrefixNone;
  int chosenIndex = -1;
  WDL_PtrList<IPopupMenuItem> items;
};
