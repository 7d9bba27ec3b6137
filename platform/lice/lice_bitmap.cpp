/*
 * Sizes the pixel store: resize swaps in a zeroed buffer, and the constructor goes through it too.
 */
#include "lice_bitmap.h"

#include <climits>
#include <cstddef>
#include <exception>

bool LICE_MemBitmap::resize(int newWidth, int newHeight)
{
  if (newWidth < 0) newWidth = 0;
  if (newHeight < 0) newHeight = 0;
  // Rounded up in 64 bits, so a width near INT_MAX cannot overflow; width 5 with lineAlign 4 gives
  // 8.
  const long long span = (static_cast<long long>(newWidth) + lineAlign - 1) / lineAlign * lineAlign;
  if (span <= INT_MAX)
  {
    try
    {
      std::vector<LICE_pixel> fresh(static_cast<size_t>(span) * static_cast<size_t>(newHeight), 0);
      pixels.swap(fresh);
      width = newWidth;
      height = newHeight;
      rowSpan = static_cast<int>(span);
      return true;
    }
    catch (const std::exception&)  // no memory, or more pixels than memory can address
    {}
  }
  pixels.clear();
  width = height = rowSpan = 0;
  return false;
}

// An alignment of 0 or less becomes 1, because resize divides by it.
LICE_MemBitmap::LICE_MemBitmap(int width, int height, int lineAlign) : lineAlign(lineAlign > 0 ? lineAlign : 1)
{
  resize(width, height);
}
