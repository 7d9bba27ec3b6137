#pragma once
// Appends a new object to a list that owns its entries, without leaking it when the
// list cannot grow.
#include "ptrlist.h"

#include <memory>
#include <utility>

template <class T, class... Args>
T* AddOwned(WDL_PtrList<T>& list, Args&&... args)
{
  auto item = std::make_unique<T>(std::forward<Args>(args)...);
  list.Add(item.get());
  return item.release();
}
