/*
 * Creates 32-bit images whose pixels stay in the provider's memory, and counts references to
 * images, providers and colour spaces. CGImageCreate checks the format and the sizes once, so Read
 * and ConvertRow index the bytes with no checks of their own. Read handles each accepted layout
 * one pixel at a time; ConvertRow converts runs of a row but is right only for images that pass
 * IsOpaqueXRGB. Both give R, G, B, A pixels.
 */
#include "CoreGraphics/CGImage.h"

#include "internal/GraphicsObjects.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

using macos::PixelRGBA;

namespace
{

constexpr size_t kBitsPerComponent = 8;
constexpr size_t kBitsPerPixel = 32;
constexpr size_t kBytesPerPixel = 4;
constexpr UInt8 kOpaque = 255;
constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
static_assert(sizeof(PixelRGBA) == sizeof(uint32_t), "a device pixel is one 32-bit word");

bool SupportedInfo(CGBitmapInfo info)
{
  const CGBitmapInfo alpha = info & kCGBitmapAlphaInfoMask;
  const CGBitmapInfo order = info & kCGBitmapByteOrderMask;
  const bool knownOrder =
      order == kCGBitmapByteOrderDefault || order == kCGBitmapByteOrder32Big || order == kCGBitmapByteOrder32Little;
  // The alpha test relies on the enum values 1 to 6 being contiguous: kCGImageAlphaNone (0) and
  // values from 7 up are refused. So is any bit outside the two masks.
  return knownOrder && alpha >= kCGImageAlphaPremultipliedLast && alpha <= kCGImageAlphaNoneSkipFirst &&
         (info & ~(kCGBitmapAlphaInfoMask | kCGBitmapByteOrderMask)) == 0;
}

// The device pixel of an opaque image's X, R, G, B bytes.
PixelRGBA OpaqueFromXRGB(const UInt8* at)
{
  return PixelRGBA{at[1], at[2], at[3], kOpaque};
}

// The same for the X, R, G, B bytes loaded as one word, giving the R, G, B, A bytes as one.
uint32_t OpaqueFromXRGB(uint32_t word)
{
  // Bytes X, R, G, B load here as 0xBBGGRRXX. The right shift drops X, puts R in the lowest byte
  // and clears the top byte for alpha.
  if (kLittleEndian) return (word >> 8) | (uint32_t{kOpaque} << 24);
  // Here they load as 0xXXRRGGBB, so a left shift drops X and frees the lowest byte for alpha.
  return (word << 8) | kOpaque;
}

// `pixels` source pixels, each written `repeat` times.
void ConvertRepeated(const UInt8* in, size_t pixels, size_t repeat, PixelRGBA* out)
{
  for (size_t i = 0; i < pixels; ++i) std::fill_n(out + i * repeat, repeat, OpaqueFromXRGB(in + i * kBytesPerPixel));
}

// The same for a repeat known when compiling, in blocks of a fixed size that the compiler
// turns into vector instructions.
template <size_t Repeat>
void ConvertRepeated(const UInt8* in, size_t pixels, PixelRGBA* out)
{
  constexpr size_t kBlock = 8;
  size_t done = 0;
  for (; done + kBlock <= pixels; done += kBlock)
  {
    uint32_t words[kBlock];
    // Copied rather than read through a uint32_t pointer, because the caller's bytes may not be
    // aligned for one.
    std::memcpy(words, in + done * kBytesPerPixel, sizeof(words));
    uint32_t converted[kBlock * Repeat];
    for (size_t i = 0; i < kBlock; ++i)
      for (size_t copy = 0; copy < Repeat; ++copy) converted[i * Repeat + copy] = OpaqueFromXRGB(words[i]);
    std::memcpy(out + done * Repeat, converted, sizeof(converted));
  }
  // Fewer than eight pixels are left for the plain overload. With 19 pixels and Repeat 2, two
  // blocks write 32 outputs and the last 3 source pixels start at out + 32.
  ConvertRepeated(in + done * kBytesPerPixel, pixels - done, Repeat, out + done * Repeat);
}

}  // namespace

bool CGImage::IsOpaqueXRGB() const
{
  // Default and big order both store X, R, G, B; only little order reverses the bytes.
  return (bitmapInfo & kCGBitmapAlphaInfoMask) == kCGImageAlphaNoneSkipFirst &&
         (bitmapInfo & kCGBitmapByteOrderMask) != kCGBitmapByteOrder32Little;
}

// Writes `count` outputs of row y as if each source pixel were repeated `repeat` times and the
// first `skip` outputs were dropped. `repeat` must not be zero, and skip + count must stay within
// width * repeat. For repeat 3, skip 4, count 7: source pixel 1 gives 2 outputs, pixel 2 gives 3
// and pixel 3 gives the last 2.
void CGImage::ConvertRow(size_t y, size_t skip, size_t repeat, size_t count, PixelRGBA* out) const
{
  const UInt8* in = provider->data + y * bytesPerRow + skip / repeat * kBytesPerPixel;
  const size_t into = skip % repeat;
  if (into > 0 && count > 0)
  {
    // The minimum covers a run that ends inside its first source pixel.
    const size_t rest = std::min(count, repeat - into);
    std::fill_n(out, rest, OpaqueFromXRGB(in));
    in += kBytesPerPixel;
    out += rest;
    count -= rest;
  }
  const size_t whole = count / repeat;
  if (repeat == 1)
    ConvertRepeated<1>(in, whole, out);
  else if (repeat == 2)
    ConvertRepeated<2>(in, whole, out);
  else
    ConvertRepeated(in, whole, repeat, out);
  in += whole * kBytesPerPixel;
  out += whole * repeat;
  count -= whole * repeat;
  // The guard also keeps the pixel after the run from being read, which could lie beyond the
  // provider's data.
  if (count > 0) std::fill_n(out, count, OpaqueFromXRGB(in));
}

macos::PixelRGBA CGImage::Read(size_t x, size_t y, bool* premultiplied) const
{
  const UInt8* at = provider->data + y * bytesPerRow + x * kBytesPerPixel;
  UInt8 b[kBytesPerPixel] = {at[0], at[1], at[2], at[3]};
  // Undoing the reversal first lets the switch below describe each layout in one byte order only.
  if ((bitmapInfo & kCGBitmapByteOrderMask) == kCGBitmapByteOrder32Little)
  {
    std::swap(b[0], b[3]);
    std::swap(b[1], b[2]);
  }
  const CGBitmapInfo alpha = bitmapInfo & kCGBitmapAlphaInfoMask;
  *premultiplied = alpha == kCGImageAlphaPremultipliedFirst || alpha == kCGImageAlphaPremultipliedLast;
  switch (alpha)
  {
  case kCGImageAlphaNoneSkipFirst: return macos::PixelRGBA{b[1], b[2], b[3], 255};
  case kCGImageAlphaNoneSkipLast: return macos::PixelRGBA{b[0], b[1], b[2], 255};
  case kCGImageAlphaFirst:
  case kCGImageAlphaPremultipliedFirst: return macos::PixelRGBA{b[1], b[2], b[3], b[0]};
  // Reached by the two alpha-last layouts, as CGImageCreate refuses other values.
  default: return macos::PixelRGBA{b[0], b[1], b[2], b[3]};
  }
}

CGImageRef CGImageCreate(size_t width, size_t height, size_t bitsPerComponent, size_t bitsPerPixel, size_t bytesPerRow,
                         CGColorSpaceRef space, CGBitmapInfo bitmapInfo, CGDataProviderRef provider, const CGFloat*,
                         bool, CGColorRenderingIntent)
{
  if (!provider || !space || width == 0 || height == 0 || bitsPerComponent != kBitsPerComponent ||
      bitsPerPixel != kBitsPerPixel || !SupportedInfo(bitmapInfo))
    return nullptr;
  // Dividing instead of multiplying keeps huge sizes from overflowing. With 4000 bytes and height
  // 10, bytesPerRow may be at most 400, which allows a width of up to 100.
  if (bytesPerRow / kBytesPerPixel < width || bytesPerRow > provider->size / height || !provider->data) return nullptr;
  auto* image = new CGImage();
  image->width = width;
  image->height = height;
  image->bytesPerRow = bytesPerRow;
  image->bitmapInfo = bitmapInfo;
  // The image takes its own references, so the caller may release the provider and the space after
  // this.
  image->provider = CGDataProviderRetain(provider);
  image->space = CGColorSpaceRetain(space);
  return image;
}

CGImageRef CGImageRetain(CGImageRef image)
{
  if (image) image->Retain();
  return image;
}

void CGImageRelease(CGImageRef image)
{
  if (image) image->Release();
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
  if (provider) provider->Retain();
  return provider;
}

void CGDataProviderRelease(CGDataProviderRef provider)
{
  if (provider) provider->Release();
}

CGColorSpaceRef CGColorSpaceCreateDeviceRGB()
{
  return new CGColorSpace(macos::ColorSpaceModel::DeviceRGB);
}

CGColorSpaceRef CGColorSpaceCreateWithPlatformColorSpace(const void* platformColorSpaceReference)
{
  // The reference is only tested for null; the new space does not keep it.
  return platformColorSpaceReference ? new CGColorSpace(macos::ColorSpaceModel::Platform) : nullptr;
}

CGColorSpaceRef CGColorSpaceRetain(CGColorSpaceRef space)
{
  if (space) space->Retain();
  return space;
}

void CGColorSpaceRelease(CGColorSpaceRef space)
{
  if (space) space->Release();
}

namespace macos
{

ColorSpaceModel GetColorSpaceModel(CGColorSpaceRef space)
{
  return space ? space->model : ColorSpaceModel::DeviceRGB;
}

}  // namespace macos
