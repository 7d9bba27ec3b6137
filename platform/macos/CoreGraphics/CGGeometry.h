#pragma once
// CoreGraphics geometry: points, sizes, rectangles and affine transforms in double precision.
#include "MacTypes.h"

typedef double CGFloat;

struct CGPoint
{
  CGFloat x;
  CGFloat y;
};

struct CGSize
{
  CGFloat width;
  CGFloat height;
};

struct CGRect
{
  CGPoint origin;
  CGSize size;
};

// x' = a x + c y + tx, y' = b x + d y + ty.
struct CGAffineTransform
{
  CGFloat a, b, c, d;
  CGFloat tx, ty;
};

inline CGPoint CGPointMake(CGFloat x, CGFloat y)
{
  return CGPoint{x, y};
}
inline CGSize CGSizeMake(CGFloat width, CGFloat height)
{
  return CGSize{width, height};
}
inline CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat width, CGFloat height)
{
  return CGRect{CGPoint{x, y}, CGSize{width, height}};
}

extern const CGAffineTransform CGAffineTransformIdentity;
CGAffineTransform CGAffineTransformMake(CGFloat a, CGFloat b, CGFloat c, CGFloat d, CGFloat tx, CGFloat ty);
// t1 then t2.
CGAffineTransform CGAffineTransformConcat(CGAffineTransform t1, CGAffineTransform t2);
CGPoint CGPointApplyAffineTransform(CGPoint point, CGAffineTransform t);
CGSize CGSizeApplyAffineTransform(CGSize size, CGAffineTransform t);
