/*
 * Builds, chains and applies affine transforms, treating points as row vectors, so the transform
 * applied first is the left factor.
 */
#include "CoreGraphics/CGGeometry.h"

const CGAffineTransform CGAffineTransformIdentity = {1, 0, 0, 1, 0, 0};

CGAffineTransform CGAffineTransformMake(CGFloat a, CGFloat b, CGFloat c, CGFloat d, CGFloat tx, CGFloat ty)
{
  return CGAffineTransform{a, b, c, d, tx, ty};
}

CGAffineTransform CGAffineTransformConcat(CGAffineTransform t1, CGAffineTransform t2)
{
  // Scaling by 2 then moving by 10 gives tx = 0 * 2 + 10 = 10; the opposite order gives 10 * 2 + 0
  // = 20.
  return CGAffineTransform{t1.a * t2.a + t1.b * t2.c,           t1.a * t2.b + t1.b * t2.d,
                           t1.c * t2.a + t1.d * t2.c,           t1.c * t2.b + t1.d * t2.d,
                           t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

CGPoint CGPointApplyAffineTransform(CGPoint point, CGAffineTransform t)
{
  return CGPoint{t.a * point.x + t.c * point.y + t.tx, t.b * point.x + t.d * point.y + t.ty};
}

CGSize CGSizeApplyAffineTransform(CGSize size, CGAffineTransform t)
{
  // A size ignores tx and ty, and comes out negative along a flipped axis.
  return CGSize{t.a * size.width + t.c * size.height, t.b * size.width + t.d * size.height};
}
