#pragma once
// The objects behind colour spaces, data providers, images and contexts.
#include "CoreGraphics/CoreGraphics.h"
#include "internal/Objects.h"
#include "internal/PixelSurface.h"

#include <memory>
#include <vector>

struct CGColorSpace : macos::internal::CFObject
{
  explicit CGColorSpace(macos::ColorSpaceModel model)
    : CFObject(macos::ObjectKind::ColorSpace, macos::internal::kTypeColorSpace), model(model)
  {}

  macos::ColorSpaceModel model;
};

struct CGDataProvider : macos::internal::CFObject
{
  CGDataProvider(void* info, const void* data, size_t size, CGDataProviderReleaseDataCallback releaseData)
    : CFObject(macos::ObjectKind::DataProvider, macos::internal::kTypeDataProvider), info(info),
      data(static_cast<const UInt8*>(data)), size(size), releaseData(releaseData)
  {}
  ~CGDataProvider() override
  {
    if (releaseData) releaseData(info, data, size);
  }

  void* info;
  const UInt8* data;
  size_t size;
  CGDataProviderReleaseDataCallback releaseData;
};

struct CGImage : macos::internal::CFObject
{
  CGImage() : CFObject(macos::ObjectKind::Image, macos::internal::kTypeImage) {}
  ~CGImage() override
  {
    CGDataProviderRelease(provider);
    CGColorSpaceRelease(space);
  }

  size_t width = 0;
  size_t height = 0;
  size_t bytesPerRow = 0;
  CGBitmapInfo bitmapInfo = 0;
  CGDataProviderRef provider = nullptr;
  CGColorSpaceRef space = nullptr;

  // The pixel at (x, y), row 0 first in memory; `alpha` 0..255 and whether colour is
  // premultiplied.
  macos::PixelRGBA Read(size_t x, size_t y, bool* premultiplied) const;
  // Whether the pixels are opaque X, R, G, B bytes, the format ConvertRow copies.
  bool IsOpaqueXRGB() const;
  // Writes `count` device pixels of row `y` to `out`, each pixel of the row `repeat` device
  // pixels wide, starting `skip` device pixels into the row. Only for an opaque X, R, G, B
  // image; the device pixels must lie within the row.
  void ConvertRow(size_t y, size_t skip, size_t repeat, size_t count, macos::PixelRGBA* out) const;
};

struct CGContext : macos::internal::CFObject
{
  struct State
  {
    CGAffineTransform ctm = CGAffineTransformIdentity;
    macos::internal::DeviceRect clip;
    CGFloat fill[4] = {0, 0, 0, 1};
  };

  CGContext() : CFObject(macos::ObjectKind::Context, macos::internal::kTypeContext) {}

  std::shared_ptr<macos::internal::PixelSurface> surface;
  State state;
  std::vector<State> saved;
};

namespace macos
{
namespace internal
{

// CGContextDrawImage's way for every transform and format: each device pixel's centre mapped
// back into the image. Where the image lands on whole device pixels, each of its pixels a
// whole number of them across and down, with no rotation, no mirroring across and an opaque
// X, R, G, B format, CGContextDrawImage copies rows instead (ImageDrawnByRows); the pixels
// are the same either way.
void DrawImageByPixelCentres(CGContextRef context, CGRect rect, CGImageRef image);
bool ImageDrawnByRows(CGContextRef context, CGRect rect, CGImageRef image);

}  // namespace internal
}  // namespace macos
