#pragma once
// What both views' popup menus and key handlers share: the number before a menu item and
// the key number of a typed key.
#include <string>

// "1: ", "01: " or "001: " before item number n, by the menu's prefix mode; empty for none.
std::string NumberPrefix(int prefixMode, int n);

// The key number (EKeyCode) of a key, by its virtual key code first (space and the arrows)
// and its character second (digits and letters of either case); -1 for none.
constexpr int kNoKey = -1;
int KeyNumber(unsigned keyCode, unsigned character);
