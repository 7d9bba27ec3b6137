#pragma once
// The object behind MenuRef.
#include "Carbon/Menus.h"
#include "internal/Objects.h"

#include <string>
#include <vector>

struct OpaqueMenuRef : macos::internal::CFObject
{
  struct Item
  {
    std::string text;  // UTF-8
    MenuItemAttributes attributes = 0;
    MenuCommand command = 0;
    bool checked = false;
    MenuRef submenu = nullptr;  // retained
    URefCon refCon = 0;
  };

  OpaqueMenuRef(MenuID id, MenuAttributes attributes);
  ~OpaqueMenuRef() override;

  MenuID id;
  MenuAttributes attributes;
  URefCon refCon = 0;  // item 0: the menu's own
  std::vector<Item> items;
};

namespace macos
{
namespace internal
{

bool IsMenu(MenuRef menu);

}  // namespace internal
}  // namespace macos
