#pragma once
// An ordered list of pointers. It deletes its entries only when asked (Delete or
// Empty with wantDelete); WDL_PtrList_DeleteOnDestroy also deletes them when it goes.
#include <cstddef>
#include <vector>

template <class T>
class WDL_PtrList
{
public:
  WDL_PtrList() = default;
  WDL_PtrList(const WDL_PtrList&) = delete;
  WDL_PtrList& operator=(const WDL_PtrList&) = delete;

  int GetSize() const { return static_cast<int>(items.size()); }
  // Null for an index outside the list.
  T* Get(int index) const { return index >= 0 && index < GetSize() ? items[static_cast<size_t>(index)] : nullptr; }
  T** GetList() { return items.empty() ? nullptr : items.data(); }
  T* const* GetList() const { return items.empty() ? nullptr : items.data(); }

  T* Add(T* item)
  {
    items.push_back(item);
    return item;
  }
  // Inserts at index, clamped to 0 .. size.
  T* Insert(int index, T* item)
  {
    if (index < 0) index = 0;
    if (index > GetSize()) index = GetSize();
    items.insert(items.begin() + index, item);
    return item;
  }
  int Find(const T* item) const
  {
    for (int i = 0; i < GetSize(); ++i)
      if (items[static_cast<size_t>(i)] == item) return i;
    return -1;
  }
  void Delete(int index, bool wantDelete = false)
  {
    if (index < 0 || index >= GetSize()) return;
    T* item = items[static_cast<size_t>(index)];
    items.erase(items.begin() + index);
    if (wantDelete) delete item;
  }
  // Removes every entry, deleting them last to first when asked.
  void Empty(bool wantDelete = false)
  {
    if (wantDelete)
      while (!items.empty())
      {
        T* item = items.back();
        items.pop_back();
        delete item;
      }
    items.clear();
  }

private:
  std::vector<T*> items;
};

template <class T>
class WDL_PtrList_DeleteOnDestroy : public WDL_PtrList<T>
{
public:
  ~WDL_PtrList_DeleteOnDestroy() { this->Empty(true); }
};
