#include "lice_bitmap.h"

#include <cstddef>
#include <new>

namespace
{
int AlignedSpan(int width, int lineAlign)
{
  return lineAlign > 1 ? (width + lineAlign - 1) / lineAlign * lineAlign : width;
}
}

LICE_MemBitmap::LICE_MemBitmap(int width, int height, int lineAlign) : lineAlign(lineAlign > 0 ? lineAlign : 1)
{
  resize(width, height);
}

bool LICE_MemBitmap::resize(int newWidth, int newHeight)
{
  if (newWidth < 0) newWidth = 0;
  if (newHeight < 0) newHeight = 0;
  const int span = AlignedSpan(newWidth, lineAlign);
  try
  {
    std::vector<LICE_pixel> fresh(static_cast<size_t>(span) * static_cast<size_t>(newHeight), 0);
    pixels.swap(fresh);
  }
  catch (const std::bad_alloc&)
  {
    pixels.clear();
    width = height = rowSpan = 0;
    return false;
  }
  width = newWidth;
  height = newHeight;
  rowSpan = span;
  return true;
}
