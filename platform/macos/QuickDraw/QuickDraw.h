#pragma once
// QuickDraw ports and regions. Each window has one port (GetWindowPort); the port's bounds
// are the window's content rectangle in the port's local coordinates: (0, 0, height, width)
// unless the host moved the port's origin (macos::SetPortOrigin, Scripted/Screen.h), which
// makes the content's top-left the local point (left, top) of the bounds. Regions are
// rectangles: a region's area is its bounding box. UI thread.
#include "CoreGraphics/CGContext.h"
#include "MacTypes.h"

struct OpaqueGrafPtr;
typedef OpaqueGrafPtr* CGrafPtr;
typedef CGrafPtr GrafPtr;
struct OpaqueWindowPtr;
typedef OpaqueWindowPtr* WindowRef;
typedef WindowRef WindowPtr;
struct OpaqueRgnHandle;
typedef OpaqueRgnHandle* RgnHandle;

WindowRef GetWindowFromPort(CGrafPtr port);
Rect* GetPortBounds(CGrafPtr port, Rect* bounds);

// A context over the port's window pixels: origin at the port's bottom-left, y up, in
// points (CGContext.h). QDEndCGContext releases it and nulls the caller's reference.
OSStatus QDBeginCGContext(CGrafPtr port, CGContextRef* context);
OSStatus QDEndCGContext(CGrafPtr port, CGContextRef* context);

RgnHandle NewRgn();
void DisposeRgn(RgnHandle region);
void RectRgn(RgnHandle region, const Rect* rect);
void SetRectRgn(RgnHandle region, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom);
void SetEmptyRgn(RgnHandle region);
Boolean EmptyRgn(RgnHandle region);
Rect* GetRegionBounds(RgnHandle region, Rect* bounds);
