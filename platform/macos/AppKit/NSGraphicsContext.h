#pragma once
// AppKit's drawing context: a CoreGraphics context (retained) with its flipped flag. A
// window makes one current for each view's drawRect: (the view's coordinates: origin at
// its bottom-left, y up, or top-left for a flipped view); none is current outside a paint.
// UI thread.
#include "CoreGraphics/CGContext.h"
#include "Foundation/NSObject.h"

#include <vector>

class NSGraphicsContext : public NSObject
{
public:
  // Autoreleased; nil for a null port.
  static NSGraphicsContext* graphicsContextWithGraphicsPort_flipped(void* port, BOOL flipped);
  static NSGraphicsContext* currentContext();
  // Retains the new context (nil: none current).
  static void setCurrentContext(NSGraphicsContext* context);
  static void saveGraphicsState();
  static void restoreGraphicsState();

  void* graphicsPort() const { return context; }
  BOOL isFlipped() const { return flipped; }

protected:
  void dealloc() override;

private:
  NSGraphicsContext() = default;
  CGContextRef context = nullptr;
  BOOL flipped = NO;
};
