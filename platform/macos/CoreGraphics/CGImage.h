#pragma once
// Images over a data provider (retained by the image; the pixels are read when drawn).
// Supported: 8 bits per component, 32 bits per pixel, byte order default or 32-bit big
// (the bytes as listed below) or 32-bit little (the bytes reversed),
// alpha info none-skip-first (6: bytes X, R, G, B), none-skip-last (5: R, G, B, X),
// first / premultiplied first (4 / 2: A, R, G, B) and last / premultiplied last (3 / 1:
// R, G, B, A). Anything else, or a provider shorter than bytesPerRow x height, gives null.
#include "CoreGraphics/CGColorSpace.h"
#include "CoreGraphics/CGDataProvider.h"
#include "CoreGraphics/CGGeometry.h"

struct CGImage;
typedef CGImage* CGImageRef;
typedef UInt32 CGBitmapInfo;

enum CGImageAlphaInfo : UInt32
{
  kCGImageAlphaNone = 0,
  kCGImageAlphaPremultipliedLast = 1,
  kCGImageAlphaPremultipliedFirst = 2,
  kCGImageAlphaLast = 3,
  kCGImageAlphaFirst = 4,
  kCGImageAlphaNoneSkipLast = 5,
  kCGImageAlphaNoneSkipFirst = 6
};

enum : CGBitmapInfo
{
  kCGBitmapAlphaInfoMask = 0x1F,
  kCGBitmapByteOrderMask = 0x7000,
  kCGBitmapByteOrderDefault = 0,
  kCGBitmapByteOrder32Little = 2 << 12,
  kCGBitmapByteOrder32Big = 4 << 12
};

enum CGColorRenderingIntent : int
{
  kCGRenderingIntentDefault = 0
};

CGImageRef CGImageCreate(size_t width, size_t height, size_t bitsPerComponent, size_t bitsPerPixel, size_t bytesPerRow,
                         CGColorSpaceRef space, CGBitmapInfo bitmapInfo, CGDataProviderRef provider,
                         const CGFloat* decode, bool shouldInterpolate, CGColorRenderingIntent intent);
CGImageRef CGImageRetain(CGImageRef image);
void CGImageRelease(CGImageRef image);
size_t CGImageGetWidth(CGImageRef image);
size_t CGImageGetHeight(CGImageRef image);
