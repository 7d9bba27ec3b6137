/*
 * Gives the CoreGraphics structs their AppKit names, with small inline helpers to build, compare
 * and test them by value.
 */
#pragma once
// AppKit's geometry: the CoreGraphics types under their Foundation names.
#include "CoreGraphics/CGGeometry.h"

typedef CGPoint NSPoint;
typedef CGSize NSSize;
typedef CGRect NSRect;

inline NSPoint NSMakePoint(CGFloat x, CGFloat y)
{
  return NSPoint{x, y};
}
inline NSSize NSMakeSize(CGFloat width, CGFloat height)
{
  return NSSize{width, height};
}
inline NSRect NSMakeRect(CGFloat x, CGFloat y, CGFloat width, CGFloat height)
{
  return NSRect{NSPoint{x, y}, NSSize{width, height}};
}
// The left and bottom edges are inside, the right and top ones outside, so a point on the border
// of two adjoining rectangles belongs to one. For x 0 and width 10, 0 is in and 10 is out.
inline bool NSPointInRect(NSPoint point, NSRect rect)
{
  return point.x >= rect.origin.x && point.x < rect.origin.x + rect.size.width && point.y >= rect.origin.y &&
         point.y < rect.origin.y + rect.size.height;
}
inline bool NSEqualRects(NSRect a, NSRect b)
{
  return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
         a.size.height == b.size.height;
}
// The overlap, or the zero rectangle.
NSRect NSIntersectionRect(NSRect a, NSRect b);
NSRect NSUnionRect(NSRect a, NSRect b);
// Written as a negated comparison so that a NaN size counts as empty, like a zero or negative one.
inline bool NSIsEmptyRect(NSRect rect)
{
  return !(rect.size.width > 0) || !(rect.size.height > 0);
}
