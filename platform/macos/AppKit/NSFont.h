#pragma once
// Fonts by name and size, and calibrated RGBA colours. Class factories give autoreleased
// objects. UI thread.
#include "CoreGraphics/CGGeometry.h"
#include "Foundation/NSString.h"

class NSFont : public NSObject
{
public:
  // Nil for a missing or empty name; any other name is a font here.
  static NSFont* fontWithName_size(NSString* name, CGFloat size);
  NSString* fontName() const { return NSString::stringWithUTF8String(name.c_str()); }
  CGFloat pointSize() const { return size; }

private:
  NSFont() = default;
  std::string name;
  CGFloat size = 0;
};

class NSColor : public NSObject
{
public:
  static NSColor* colorWithCalibratedRed_green_blue_alpha(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
  CGFloat redComponent() const { return components[0]; }
  CGFloat greenComponent() const { return components[1]; }
  CGFloat blueComponent() const { return components[2]; }
  CGFloat alphaComponent() const { return components[3]; }

private:
  NSColor() = default;
  CGFloat components[4] = {0, 0, 0, 1};
};
