#pragma once
// A window's content pixels: RGBA bytes, rows top first. Shared with the drawing contexts
// made over it, so that a context outliving its window draws into memory that still exists.
#include "Scripted/Screen.h"

#include <vector>

namespace macos
{
namespace internal
{

struct DeviceRect
{
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool Empty() const { return right <= left || bottom <= top; }
  DeviceRect Intersect(const DeviceRect& other) const;
};

struct PixelSurface
{
  int width = 0;
  int height = 0;
  std::vector<PixelRGBA> pixels;

  void Reset(int newWidth, int newHeight, PixelRGBA colour);
  PixelRGBA* Row(int y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
  DeviceRect Whole() const { return DeviceRect{0, 0, width, height}; }
};

}  // namespace internal
}  // namespace macos
