#pragma once
// Drawing contexts over a window's pixels. The platform makes them (a composited draw
// event's 'cntx' parameter, QDBeginCGContext); nobody else can point one at memory of its own.
//
// Device space is the window content's pixel buffer: device pixels = points x the window's
// backing scale, origin at the content's top-left, y down. The current transform (CTM) maps
// user space to device pixels:
//  - composited draw ('cntx'): user space is the view's own coordinates in points, origin at
//    the view's top-left, y down (a flipped view), so CTM = scale(s) then the view's offset
//    in the content;
//  - QDBeginCGContext: user space has its origin at the port's bottom-left corner (content
//    column 0, bottom edge), y up, in points: CTM maps (x, y) to (x s, (H - y) s) for a
//    content H points high.
// CGContextConvertSizeToDeviceSpace(1, 1) thus gives (s, s) in the first case and (s, -s)
// in the second: its width is the backing scale.
//
// So an editor view of W x H points draws its image upright at its place both ways:
//  - composited: translate (0, H), scale (1, -1), draw into (0, 0, W, H): the pane's area;
//  - QuickDraw port: translate (bounds.left + DX, -bounds.top), draw into (0, 0, W, H): the
//    image's bottom-left lands (bounds.left + DX) points right of the content's left edge and
//    -bounds.top points up from its bottom edge. For a port whose bounds start at (0, 0) in a
//    content as high as the view, that is the pane's place, moved right by DX to centre it
//    in a wider port.
//
// CGContextDrawImage draws the image's first row at the rectangle's maximum y in user space
// (the image is upright in a y-up space; a y-down space must flip, translate (0, H) and
// scale (1, -1), to see it upright). Every device pixel whose centre lies in the transformed
// rectangle and in the clip takes the nearest image pixel (no interpolation); opaque formats
// replace the pixel, formats with alpha are composited over it. UI thread.
#include "CoreGraphics/CGImage.h"

struct CGContext;
typedef CGContext* CGContextRef;

CGContextRef CGContextRetain(CGContextRef context);
void CGContextRelease(CGContextRef context);

void CGContextSaveGState(CGContextRef context);
void CGContextRestoreGState(CGContextRef context);
void CGContextTranslateCTM(CGContextRef context, CGFloat tx, CGFloat ty);
void CGContextScaleCTM(CGContextRef context, CGFloat sx, CGFloat sy);
void CGContextConcatCTM(CGContextRef context, CGAffineTransform transform);
CGAffineTransform CGContextGetCTM(CGContextRef context);
CGSize CGContextConvertSizeToDeviceSpace(CGContextRef context, CGSize size);
CGPoint CGContextConvertPointToDeviceSpace(CGContextRef context, CGPoint point);
// Intersects the clip with the rectangle's device bounds.
void CGContextClipToRect(CGContextRef context, CGRect rect);

void CGContextSetRGBFillColor(CGContextRef context, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
void CGContextFillRect(CGContextRef context, CGRect rect);
void CGContextDrawImage(CGContextRef context, CGRect rect, CGImageRef image);
void CGContextFlush(CGContextRef context);
