/*
 * Makes bitmap representations, images and cursors, each holding a retain on the objects it is
 * built from, and records the current cursor. A representation is filled by the caller, added to
 * an image, and the image given to a cursor, whose set makes it current. The initialisers that can
 * fail release their object and return nil, so the caller must go on with the returned pointer.
 */
#include "AppKit/NSCursor.h"

#include "internal/Objects.h"

namespace
{

// These strings are never released, so each is taken off the object count again.
NSString* ImmortalString(const char* text)
{
  NSString* string = NSString::alloc()->initWithUTF8String(text);
  macos::internal::CountObject(macos::ObjectKind::Foundation, -1);
  return string;
}

constexpr NSInteger kBitsPerByte = 8;

struct CursorState
{
  NSCursor* current = nil;
  long sets = 0;
};

CursorState& Cursors()
{
  static CursorState state;
  return state;
}

}  // namespace

NSString* const NSCalibratedWhiteColorSpace = ImmortalString("NSCalibratedWhiteColorSpace");
NSString* const NSCalibratedRGBColorSpace = ImmortalString("NSCalibratedRGBColorSpace");

NSBitmapImageRep* NSBitmapImageRep::alloc()
{
  return new NSBitmapImageRep();
}

NSBitmapImageRep* NSBitmapImageRep::
    initWithBitmapDataPlanes_pixelsWide_pixelsHigh_bitsPerSample_samplesPerPixel_hasAlpha_isPlanar_colorSpaceName_bytesPerRow_bitsPerPixel(
        unsigned char** planes, NSInteger pixelsWide, NSInteger pixelsHigh, NSInteger bitsPerSample,
        NSInteger samplesPerPixel, BOOL hasAlpha, BOOL isPlanar, NSString* colorSpaceName, NSInteger bytesPerRow,
        NSInteger bitsPerPixel)
{
  // For example, 16 pixels of 4 samples at 8 bits need 32 bits per pixel and at least 64 bytes per
  // row; longer, padded rows are accepted.
  const bool agrees = !planes && !isPlanar && pixelsWide > 0 && pixelsHigh > 0 && bitsPerSample > 0 &&
                      samplesPerPixel > 0 && bitsPerPixel == samplesPerPixel * bitsPerSample &&
                      bytesPerRow * kBitsPerByte >= pixelsWide * bitsPerPixel && colorSpaceName;
  if (!agrees)
  {
    release();
    return nil;
  }
  width = pixelsWide;
  height = pixelsHigh;
  rowBytes = bytesPerRow;
  pixelBits = bitsPerPixel;
  samples = samplesPerPixel;
  alpha = hasAlpha;
  space = colorSpaceName->utf8();
  // The buffer starts out as zeros and includes any row padding.
  pixels.assign(static_cast<size_t>(bytesPerRow * pixelsHigh), 0);
  return this;
}

NSImage* NSImage::alloc()
{
  return new NSImage();
}

NSImage* NSImage::initWithSize(NSSize size)
{
  imageSize = size;
  return this;
}

void NSImage::addRepresentation(NSBitmapImageRep* representation)
{
  if (representation) reps.push_back(NSRetain(representation));
}

// Gives back the retains taken by addRepresentation.
void NSImage::dealloc()
{
  for (NSBitmapImageRep* rep : reps) rep->release();
  NSObject::dealloc();
}

NSCursor* NSCursor::alloc()
{
  return new NSCursor();
}

NSCursor* NSCursor::initWithImage_hotSpot(NSImage* image, NSPoint hotSpot)
{
  if (!image)
  {
    release();
    return nil;
  }
  cursorImage = NSRetain(image);
  spot = hotSpot;
  return this;
}

NSCursor* NSCursor::arrowCursor()
{
  static NSCursor* arrow = [] {
    auto* made = new NSCursor();
    macos::internal::CountObject(macos::ObjectKind::Foundation, -1);
    return made;
  }();
  return arrow;
}

NSCursor* NSCursor::currentCursor()
{
  // Until a cursor has been set, the arrow is reported without being recorded as current.
  return Cursors().current ? Cursors().current : arrowCursor();
}

long NSCursor::setCount()
{
  return Cursors().sets;
}

void NSCursor::set()
{
  macos::internal::CheckUIThread("NSCursor set");
  ++Cursors().sets;
  NSCursor* old = Cursors().current;
  // Retaining first keeps the cursor alive when it is already the current one.
  Cursors().current = NSRetain(this);
  if (old) old->release();
}

void NSCursor::dealloc()
{
  if (cursorImage) cursorImage->release();
  NSObject::dealloc();
}
