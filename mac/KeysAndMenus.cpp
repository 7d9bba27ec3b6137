/*
 * Turns a menu's prefix mode and item number into the text before the item, and a typed key into
 * the editor's key number. Both functions keep no state and depend on their arguments alone.
 */
#include "KeysAndMenus.h"

#include <cstdio>

#include "IGraphicsStructs.h"
#include "IPopupMenu.h"

namespace
{
// Virtual key codes with a key number of their own.
constexpr unsigned kKeyCodeSpace = 49;
constexpr unsigned kKeyCodeLeft = 123;
constexpr unsigned kKeyCodeRight = 124;
constexpr unsigned kKeyCodeDown = 125;
constexpr unsigned kKeyCodeUp = 126;
}  // namespace

std::string NumberPrefix(int prefixMode, int n)
{
  const char* format = nullptr;
  switch (prefixMode)
  {
  case kMenuPrefixNumber: format = "%1d: "; break;
  case kMenuPrefixTwoDigits: format = "%02d: "; break;
  case kMenuPrefixThreeDigits: format = "%03d: "; break;
  default: return std::string();
  }
  // Room enough for any int: "-2147483648: " takes 13 characters and the terminator.
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, format, n);
  return prefix;
}

int KeyNumber(unsigned keyCode, unsigned c)
{
  switch (keyCode)
  {
  case kKeyCodeSpace: return KEY_SPACE;
  case kKeyCodeUp: return KEY_UPARROW;
  case kKeyCodeDown: return KEY_DOWNARROW;
  case kKeyCodeLeft: return KEY_LEFTARROW;
  case kKeyCodeRight: return KEY_RIGHTARROW;
  default: break;
  }
  // Relies on consecutive key numbers for digits and letters; 'c' and 'C' both give KEY_ALPHA_A +
  // 2.
  if (c >= '0' && c <= '9') return KEY_DIGIT_0 + static_cast<int>(c - '0');
  if (c >= 'A' && c <= 'Z') return KEY_ALPHA_A + static_cast<int>(c - 'A');
  if (c >= 'a' && c <= 'z') return KEY_ALPHA_A + static_cast<int>(c - 'a');
  return kNoKey;
}
