/*
 * Gives window ports their origin, bounds and drawing contexts, and keeps each region as a single
 * rectangle. A port is accepted only when it is the one inside a known window; otherwise the calls
 * do nothing or give an empty result or an error. Each context from QDBeginCGContext is to be
 * handed to QDEndCGContext, which releases it.
 */
#include "QuickDraw/QuickDraw.h"

#include "internal/WindowSystem.h"

using macos::internal::CheckUIThread;
using macos::internal::IsWindow;

OpaqueRgnHandle::OpaqueRgnHandle()
{
  macos::internal::CountObject(macos::ObjectKind::Region, 1);
}

OpaqueRgnHandle::~OpaqueRgnHandle()
{
  macos::internal::CountObject(macos::ObjectKind::Region, -1);
}

namespace
{

bool IsPort(CGrafPtr port)
{
  // IsWindow must pass before the window is looked into; the address test then turns away a copy
  // of a port.
  return port && IsWindow(port->window) && &port->window->port == port;
}

}  // namespace

namespace macos
{

void SetPortOrigin(CGrafPtr port, SInt16 left, SInt16 top)
{
  CheckUIThread("SetPortOrigin");
  if (!IsPort(port)) return;
  port->originLeft = left;
  port->originTop = top;
}

}  // namespace macos

WindowRef GetWindowFromPort(CGrafPtr port)
{
  CheckUIThread("GetWindowFromPort");
  return IsPort(port) ? port->window : nullptr;
}

Rect* GetPortBounds(CGrafPtr port, Rect* bounds)
{
  CheckUIThread("GetPortBounds");
  if (!bounds) return bounds;
  if (!IsPort(port))
  {
    *bounds = Rect{0, 0, 0, 0};
    return bounds;
  }
  // The size is the window's, moved by the port's origin: top 10, left 20 and a window 300 wide
  // and 200 high give bottom 210, right 320.
  WindowRef window = port->window;
  *bounds = Rect{port->originTop, port->originLeft, static_cast<SInt16>(port->originTop + window->Height()),
                 static_cast<SInt16>(port->originLeft + window->Width())};
  return bounds;
}

OSStatus QDBeginCGContext(CGrafPtr port, CGContextRef* context)
{
  CheckUIThread("QDBeginCGContext");
  if (!IsPort(port) || !context) return paramErr;
  WindowRef window = port->window;
  const double scale = window->backingScale;
  // Flips y, so that the caller draws from the bottom left: with scale 2 and height 100, y 0 lands
  // on pixel row 200 and y 100 on row 0.
  const CGAffineTransform bottomLeftUp = CGAffineTransformMake(scale, 0, 0, -scale, 0, window->Height() * scale);
  *context = macos::internal::MakeWindowContext(window, bottomLeftUp, window->surface->Whole());
  return noErr;
}

OSStatus QDEndCGContext(CGrafPtr port, CGContextRef* context)
{
  CheckUIThread("QDEndCGContext");
  if (!IsPort(port) || !context) return paramErr;
  CGContextRelease(*context);
  *context = nullptr;
  return noErr;
}

RgnHandle NewRgn()
{
  return new OpaqueRgnHandle();
}

void DisposeRgn(RgnHandle region)
{
  delete region;
}

void RectRgn(RgnHandle region, const Rect* rect)
{
  if (region && rect) SetRectRgn(region, rect->left, rect->top, rect->right, rect->bottom);
}

void SetRectRgn(RgnHandle region, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom)
{
  if (!region) return;
  // A rectangle without area is stored as all zeros, so empty regions made here have the same
  // bounds. Rect starts with top, unlike the parameters.
  if (right <= left || bottom <= top)
    region->bounds = Rect{0, 0, 0, 0};
  else
    region->bounds = Rect{top, left, bottom, right};
}

void SetEmptyRgn(RgnHandle region)
{
  if (region) region->bounds = Rect{0, 0, 0, 0};
}

Boolean EmptyRgn(RgnHandle region)
{
  // A null region counts as empty.
  return !region || region->bounds.right <= region->bounds.left || region->bounds.bottom <= region->bounds.top;
}

Rect* GetRegionBounds(RgnHandle region, Rect* bounds)
{
  if (bounds) *bounds = region ? region->bounds : Rect{0, 0, 0, 0};
  return bounds;
}
