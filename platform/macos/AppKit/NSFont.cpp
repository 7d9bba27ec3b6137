/*
 * Makes autoreleased fonts and colours that are plain value holders; a font keeps the name it was
 * given without looking it up.
 */
#include "AppKit/NSFont.h"

#include <algorithm>

NSFont* NSFont::fontWithName_size(NSString* name, CGFloat size)
{
  if (!name || name->utf8().empty()) return nil;
  auto* font = new NSFont();
  font->name = name->utf8();
  font->size = size;
  return NSAutorelease(font);
}

NSColor* NSColor::colorWithCalibratedRed_green_blue_alpha(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
  auto* color = new NSColor();
  const CGFloat given[4] = {red, green, blue, alpha};
  // Clamps each component to 0 through 1: 1.5 is stored as 1 and -0.2 as 0.
  for (int i = 0; i < 4; ++i) color->components[i] = std::min<CGFloat>(1.0, std::max<CGFloat>(0.0, given[i]));
  return NSAutorelease(color);
}
