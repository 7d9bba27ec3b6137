#pragma once
// Cursors, and the images they are made from. An NSBitmapImageRep made without planes
// owns its pixel buffer (bitmapData), which the caller fills; an NSImage holds its
// representations (retained); a cursor holds its image (retained) and hot spot. set makes a
// cursor the current one (counted; the current cursor is retained). UI thread.
#include "AppKit/NSGeometry.h"
#include "Foundation/NSString.h"

#include <vector>

extern NSString* const NSCalibratedWhiteColorSpace;
extern NSString* const NSCalibratedRGBColorSpace;

class NSBitmapImageRep : public NSObject
{
public:
  static NSBitmapImageRep* alloc();
  // Only meshed (not planar) layouts with planes null (the rep makes its own buffer); nil
  // (the object released) when the numbers do not agree: bits per pixel = samples x bits per
  // sample, bytes per row at least width x bits per pixel / 8.
  NSBitmapImageRep*
  initWithBitmapDataPlanes_pixelsWide_pixelsHigh_bitsPerSample_samplesPerPixel_hasAlpha_isPlanar_colorSpaceName_bytesPerRow_bitsPerPixel(
      unsigned char** planes, NSInteger width, NSInteger height, NSInteger bitsPerSample, NSInteger samplesPerPixel,
      BOOL hasAlpha, BOOL isPlanar, NSString* colorSpaceName, NSInteger bytesPerRow, NSInteger bitsPerPixel);
  unsigned char* bitmapData() { return pixels.data(); }
  NSInteger pixelsWide() const { return width; }
  NSInteger pixelsHigh() const { return height; }
  NSInteger bytesPerRow() const { return rowBytes; }
  NSInteger bitsPerPixel() const { return pixelBits; }
  NSInteger samplesPerPixel() const { return samples; }
  BOOL hasAlpha() const { return alpha; }
  NSString* colorSpaceName() const { return NSString::stringWithUTF8String(space.c_str()); }

private:
  NSBitmapImageRep() = default;
  std::vector<unsigned char> pixels;
  NSInteger width = 0;
  NSInteger height = 0;
  NSInteger rowBytes = 0;
  NSInteger pixelBits = 0;
  NSInteger samples = 0;
  bool alpha = false;
  std::string space;
};

class NSImage : public NSObject
{
public:
  static NSImage* alloc();
  NSImage* initWithSize(NSSize size);
  void addRepresentation(NSBitmapImageRep* representation);
  const std::vector<NSBitmapImageRep*>& representations() const { return reps; }
  NSSize size() const { return imageSize; }

protected:
  void dealloc() override;

private:
  NSImage() = default;
  NSSize imageSize{0, 0};
  std::vector<NSBitmapImageRep*> reps;
};

class NSCursor : public NSObject
{
public:
  static NSCursor* alloc();
  NSCursor* initWithImage_hotSpot(NSImage* image, NSPoint hotSpot);
  // The system's arrow; lives as long as the process.
  static NSCursor* arrowCursor();
  static NSCursor* currentCursor();
  static long setCount();
  void set();
  NSImage* image() const { return cursorImage; }
  NSPoint hotSpot() const { return spot; }

protected:
  void dealloc() override;

private:
  NSCursor() = default;
  NSImage* cursorImage = nil;
  NSPoint spot{0, 0};
};
