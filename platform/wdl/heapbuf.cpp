/*
 * Moves the contents to a larger aligned block, and frees the old one only once the new one
 * exists.
 */
#include "heapbuf.h"

#include <climits>
#include <cstring>

namespace
{
long long RoundUp(long long n, long long step)
{
  return (n + step - 1) / step * step;
}
}  // namespace

bool WDL_HeapBuf::Grow(int needed)
{
  // aligned_alloc needs a multiple of the alignment: with granularity 1000, 1 byte becomes 1000,
  // then 1024.
  const long long rounded = RoundUp(RoundUp(needed, granularity), kAlignment);
  if (rounded > INT_MAX) return false;
  void* grown = std::aligned_alloc(static_cast<size_t>(kAlignment), static_cast<size_t>(rounded));
  if (!grown) return false;
  if (bytes) std::memcpy(grown, bytes, static_cast<size_t>(capacity));
  std::free(bytes);
  bytes = grown;
  capacity = static_cast<int>(rounded);
  return true;
}
