/*
 * Puts items into a popup menu; the text overload allocates one and forwards it.
 */
#include "IPopupMenu.h"

IPopupMenuItem* IPopupMenu::AddItem(IPopupMenuItem* item, int index)
{
  // Insert would clamp -1 to the front.
  if (index == -1) return items.Add(item);
  return items.Insert(index, item);
}

IPopupMenuItem* IPopupMenu::AddItem(const char* text, int index, int flags)
{
  return AddItem(new IPopupMenuItem(text, flags), index);
}
