#pragma once
// Raw growable byte storage, aligned to a cache line. Capacity grows in steps of the
// granularity and never shrinks; a request that cannot be met leaves the buffer as it was.
#include <cstdlib>

class WDL_HeapBuf
{
public:
  explicit WDL_HeapBuf(int granularity = 4096) : granularity(granularity > 0 ? granularity : 1) {}
  WDL_HeapBuf(const WDL_HeapBuf&) = delete;
  WDL_HeapBuf& operator=(const WDL_HeapBuf&) = delete;
  ~WDL_HeapBuf() { std::free(bytes); }

  void* Get() const { return size ? bytes : nullptr; }
  int GetSize() const { return size; }

  // Sets the size in bytes, keeping the leading bytes. Returns the storage, or null
  // when it cannot grow (the old size and contents stay).
  void* Resize(int newSize)
  {
    if (newSize < 0) newSize = 0;
    if (newSize > capacity && !Grow(newSize)) return nullptr;
    size = newSize;
    return bytes;
  }

private:
  // A cache line: the vector loads and stores of sample buffers never straddle two lines.
  static constexpr long long kAlignment = 64;

  // Out of line: growth is rare, and blocks only ever reuse the capacity they have.
  bool Grow(int needed);

  void* bytes = nullptr;
  int size = 0;
  int capacity = 0;
  int granularity;
};

// A heap buffer of trivially copyable values of type T, counted in elements.
template <class T>
class WDL_TypedBuf
{
public:
  explicit WDL_TypedBuf(int granularity = 4096) : heap(granularity) {}

  T* Get() const { return static_cast<T*>(heap.Get()); }
  int GetSize() const { return heap.GetSize() / static_cast<int>(sizeof(T)); }

  // Sets the element count; returns the storage, or null (size unchanged) when it cannot grow.
  T* Resize(int count)
  {
    if (count < 0) count = 0;
    if (static_cast<long long>(count) * sizeof(T) > 0x7fffffffLL) return nullptr;
    return static_cast<T*>(heap.Resize(count * static_cast<int>(sizeof(T))));
  }

private:
  WDL_HeapBuf heap;
};
