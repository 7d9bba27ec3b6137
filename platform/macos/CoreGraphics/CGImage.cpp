#include "CoreGraphics/CGImage.h"

#include "internal/GraphicsObjects.h"

namespace
{

constexpr size_t kBitsPerComponent = 8;
constexpr size_t kBitsPerPixel = 32;
constexpr size_t kBytesPerPixel = 4;

bool SupportedInfo(CGBitmapInfo info)
{
  const CGBitmapInfo alpha = info & kCGBitmapAlphaInfoMask;
  const CGBitmapInfo order = info & kCGBitmapByteOrderMask;
  const bool knownOrder = order == kCGBitmapByteOrderDefault || order == kCGBitmapByteOrder32Big ||
                          order == kCGBitmapByteOrder32Little;
  return knownOrder && alpha >= kCGImageAlphaPremultipliedLast && alpha <= kCGImageAlphaNoneSkipFirst &&
         (info & ~(kCGBitmapAlphaInfoMask | kCGBitmapByteOrderMask)) == 0;
}

}  // namespace

macos::PixelRGBA CGImage::Read(size_t x, size_t y, bool* premultiplied) const
{
  const UInt8* at = provider->data + y * bytesPerRow + x * kBytesPerPixel;
  UInt8 b[kBytesPerPixel] = {at[0], at[1], at[2], at[3]};
  if ((bitmapInfo & kCGBitmapByteOrderMask) == kCGBitmapByteOrder32Little)
  {
    std::swap(b[0], b[3]);
    std::swap(b[1], b[2]);
  }
  const CGBitmapInfo alpha = bitmapInfo & kCGBitmapAlphaInfoMask;
  *premultiplied = alpha == kCGImageAlphaPremultipliedFirst || alpha == kCGImageAlphaPremultipliedLast;
  switch (alpha)
  {
  case kCGImageAlphaNoneSkipFirst:
    return macos::PixelRGBA{b[1], b[2], b[3], 255};
  case kCGImageAlphaNoneSkipLast:
    return macos::PixelRGBA{b[0], b[1], b[2], 255};
  case kCGImageAlphaFirst:
  case kCGImageAlphaPremultipliedFirst:
    return macos::PixelRGBA{b[1], b[2], b[3], b[0]};
  default:
    return macos::PixelRGBA{b[0], b[1], b[2], b[3]};
  }
}

CGImageRef CGImageCreate(size_t width, size_t height, size_t bitsPerComponent, size_t bitsPerPixel,
                         size_t bytesPerRow, CGColorSpaceRef space, CGBitmapInfo bitmapInfo,
                         CGDataProviderRef provider, const CGFloat*, bool, CGColorRenderingIntent)
{
  if (!provider || !space || width == 0 || height == 0 || bitsPerComponent != kBitsPerComponent ||
      bitsPerPixel != kBitsPerPixel || !SupportedInfo(bitmapInfo))
    return nullptr;
  if (bytesPerRow / kBytesPerPixel < width || bytesPerRow > provider->size / height || !provider->data)
    return nullptr;
  auto* image = new CGImage();
  image->width = width;
  image->height = height;
  image->bytesPerRow = bytesPerRow;
  image->bitmapInfo = bitmapInfo;
  image->provider = CGDataProviderRetain(provider);
  image->space = CGColorSpaceRetain(space);
  return image;
}

CGImageRef CGImageRetain(CGImageRef image)
{
  if (image)
    image->Retain();
  return image;
}

void CGImageRelease(CGImageRef image)
{
  if (image)
    image->Release();
}

size_t CGImageGetWidth(CGImageRef image)
{
  return image ? image->width : 0;
}

size_t CGImageGetHeight(CGImageRef image)
{
  return image ? image->height : 0;
}

CGDataProviderRef CGDataProviderCreateWithData(void* info, const void* data, size_t size,
                                               CGDataProviderReleaseDataCallback releaseData)
{
  return new CGDataProvider(info, data, size, releaseData);
}

CGDataProviderRef CGDataProviderRetain(CGDataProviderRef provider)
{
  if (provider)
    provider->Retain();
  return provider;
}

void CGDataProviderRelease(CGDataProviderRef provider)
{
  if (provider)
    provider->Release();
}

CGColorSpaceRef CGColorSpaceCreateDeviceRGB()
{
  return new CGColorSpace(macos::ColorSpaceModel::DeviceRGB);
}

CGColorSpaceRef CGColorSpaceCreateWithPlatformColorSpace(const void* platformColorSpaceReference)
{
  return platformColorSpaceReference ? new CGColorSpace(macos::ColorSpaceModel::Platform) : nullptr;
}

CGColorSpaceRef CGColorSpaceRetain(CGColorSpaceRef space)
{
  if (space)
    space->Retain();
  return space;
}

void CGColorSpaceRelease(CGColorSpaceRef space)
{
  if (space)
    space->Release();
}

namespace macos
{

ColorSpaceModel GetColorSpaceModel(CGColorSpaceRef space)
{
  return space ? space->model : ColorSpaceModel::DeviceRGB;
}

}  // namespace macos
