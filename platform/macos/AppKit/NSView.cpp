/*
 * Implements the view tree: links between views, conversion of points, hit testing and the marking
 * of areas to paint. Conversions go through the window's base coordinates, one superview at a
 * time, so flipped and unflipped views can be mixed in one chain. A superview retains its
 * subviews, while the link back up is a plain pointer that has to be cleared whenever a view
 * leaves. SetWindow carries the window down the whole subtree, and marked areas reach that window
 * only while it is set.
 */
#include "AppKit/NSView.h"

#include "AppKit/NSWindow.h"
#include "internal/Objects.h"

#include <algorithm>

namespace
{

// The string is never released, so the -1 takes it back out of the count of Foundation objects.
NSString* ImmortalString(const char* text)
{
  NSString* string = NSString::alloc()->initWithUTF8String(text);
  macos::internal::CountObject(macos::ObjectKind::Foundation, -1);
  return string;
}

}  // namespace

NSString* const NSFilenamesPboardType = ImmortalString("NSFilenamesPboardType");

NSRect NSIntersectionRect(NSRect a, NSRect b)
{
  const CGFloat left = std::max(a.origin.x, b.origin.x);
  const CGFloat bottom = std::max(a.origin.y, b.origin.y);
  const CGFloat right = std::min(a.origin.x + a.size.width, b.origin.x + b.size.width);
  const CGFloat top = std::min(a.origin.y + a.size.height, b.origin.y + b.size.height);
  // Rectangles that merely touch count as disjoint: x ranges 0 to 10 and 10 to 20 give left 10 and
  // right 10, hence the zero rectangle.
  if (right <= left || top <= bottom) return NSMakeRect(0, 0, 0, 0);
  return NSMakeRect(left, bottom, right - left, top - bottom);
}

NSRect NSUnionRect(NSRect a, NSRect b)
{
  // An empty rectangle must not stretch the union: the zero rectangle joined with a 10 by 10 one
  // at (50, 50) would otherwise cover everything from (0, 0) to (60, 60).
  if (NSIsEmptyRect(a)) return b;
  if (NSIsEmptyRect(b)) return a;
  const CGFloat left = std::min(a.origin.x, b.origin.x);
  const CGFloat bottom = std::min(a.origin.y, b.origin.y);
  const CGFloat right = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
  const CGFloat top = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
  return NSMakeRect(left, bottom, right - left, top - bottom);
}

NSView* NSView::alloc()
{
  return new NSView();
}

NSView* NSView::initWithFrame(NSRect frame)
{
  viewFrame = frame;
  return this;
}

void NSView::setFrame(NSRect frame)
{
  viewFrame = frame;
  setNeedsDisplay(YES);
}

void NSView::setFrameSize(NSSize size)
{
  setFrame(NSRect{viewFrame.origin, size});
}

void NSView::setFrameOrigin(NSPoint origin)
{
  setFrame(NSRect{origin, viewFrame.size});
}

void NSView::addSubview(NSView* view)
{
  macos::internal::CheckUIThread("NSView addSubview:");
  // Adding an ancestor, or the view itself, would close a cycle, and the loops that climb the
  // parent chain would never end.
  if (!view || view == this || isDescendantOf(view)) return;
  // Retained before it leaves its old superview, whose release could be the last. This hold is the
  // new superview's own, given up in removeFromSuperview or dealloc.
  view->retain();
  view->NSView::removeFromSuperview();
  children.push_back(view);
  view->parent = this;
  view->SetWindow(viewWindow);
  view->setNeedsDisplay(YES);
}

void NSView::removeFromSuperview()
{
  macos::internal::CheckUIThread("NSView removeFromSuperview");
  NSView* from = parent;
  if (!from) return;
  // Has to come before the links are cut, since the conversion to base coordinates climbs the
  // parent chain.
  if (viewWindow) viewWindow->setNeedsDisplayInBase(NSRect{OriginInBase(), viewFrame.size});
  from->children.erase(std::remove(from->children.begin(), from->children.end(), this), from->children.end());
  parent = nil;
  SetWindow(nil);
  // Gives up the superview's hold, which may destroy this view, so nothing may follow.
  release();
}

BOOL NSView::isDescendantOf(NSView* view) const
{
  // The walk starts at the view itself, so a view counts as its own descendant;
  // NSWindow::ViewLeaving relies on that.
  for (const NSView* v = this; v; v = v->parent)
    if (v == view) return YES;
  return NO;
}

void NSView::SetWindow(NSWindow* window)
{
  if (viewWindow == window) return;
  // The old window hears of it first, so that it can drop its first responder and mouse target
  // inside this subtree.
  if (viewWindow) viewWindow->ViewLeaving(this);
  viewWindow = window;
  for (NSView* child : children) child->SetWindow(window);
  viewDidMoveToWindow();
}

void NSView::setNeedsDisplay(BOOL needsDisplay)
{
  if (needsDisplay) setNeedsDisplayInRect(bounds());
}

void NSView::setNeedsDisplayInRect(NSRect rect)
{
  macos::internal::CheckUIThread("NSView setNeedsDisplayInRect:");
  if (requests.size() == kKeptDisplayRequests) requests.erase(requests.begin());
  requests.push_back(rect);
  const NSRect visible = NSIntersectionRect(rect, bounds());
  if (NSIsEmptyRect(visible)) return;
  // The pending area is one bounding rectangle, and it also grows while the view has no window.
  pendingDisplay = NSUnionRect(pendingDisplay, visible);
  if (!viewWindow) return;
  // Flipping can swap the upper and lower corner. In a flipped view 100 high at the base origin, y
  // 10 to 30 becomes 90 and 70, from which min and abs make y 70, height 20.
  const NSPoint a = convertPoint_toView(visible.origin, nil);
  const NSPoint b = convertPoint_toView(
      NSMakePoint(visible.origin.x + visible.size.width, visible.origin.y + visible.size.height), nil);
  viewWindow->setNeedsDisplayInBase(
      NSMakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)));
}

NSRect NSView::TakePendingDisplay()
{
  const NSRect taken = pendingDisplay;
  pendingDisplay = NSRect{};
  return taken;
}

namespace
{

// A point of the view in its superview's coordinates.
NSPoint ToSuperview(NSView* view, BOOL flipped, NSPoint point)
{
  const NSRect frame = view->frame();
  const CGFloat up = flipped ? frame.size.height - point.y : point.y;  // from the bottom edge
  const bool superFlipped = view->superview() && view->superview()->isFlipped();
  // In a flipped superview the frame's origin is its top edge: with y 20, height 50 and a point 10
  // above the bottom, the result is 20 + 50 - 10 = 60.
  return NSMakePoint(frame.origin.x + point.x,
                     superFlipped ? frame.origin.y + frame.size.height - up : frame.origin.y + up);
}

NSPoint FromSuperview(NSView* view, BOOL flipped, NSPoint point)
{
  const NSRect frame = view->frame();
  const bool superFlipped = view->superview() && view->superview()->isFlipped();
  const CGFloat up = superFlipped ? frame.origin.y + frame.size.height - point.y : point.y - frame.origin.y;
  return NSMakePoint(point.x - frame.origin.x, flipped ? frame.size.height - up : up);
}

}  // namespace

NSPoint NSView::convertPoint_toView(NSPoint point, NSView* view) const
{
  auto* self = const_cast<NSView*>(this);
  NSPoint base = point;
  for (NSView* v = self; v; v = v->parent) base = ToSuperview(v, v->isFlipped(), base);
  return view ? view->convertPoint_fromView(base, nil) : base;
}

NSPoint NSView::convertPoint_fromView(NSPoint point, NSView* view) const
{
  const NSPoint base = view ? view->convertPoint_toView(point, nil) : point;
  std::vector<NSView*> chain;
  for (NSView* v = const_cast<NSView*>(this); v; v = v->parent) chain.push_back(v);
  NSPoint local = base;
  // Runs from the root down, the reverse of how the chain was gathered, because each step needs
  // the point in the coordinates of the view above.
  for (auto v = chain.rbegin(); v != chain.rend(); ++v) local = FromSuperview(*v, (*v)->isFlipped(), local);
  return local;
}

NSPoint NSView::OriginInBase() const
{
  const BOOL flipped = const_cast<NSView*>(this)->isFlipped();
  // The bottom-left corner in either orientation; in a flipped view that corner lies at y =
  // height.
  return convertPoint_toView(NSMakePoint(0, flipped ? viewFrame.size.height : 0), nil);
}

NSView* NSView::hitTest(NSPoint point)
{
  const NSPoint local = FromSuperview(this, isFlipped(), point);
  if (!NSPointInRect(local, bounds())) return nil;
  const std::vector<NSView*> inOrder = children;
  // Later subviews are drawn over earlier ones, so the last added is asked first.
  for (auto child = inOrder.rbegin(); child != inOrder.rend(); ++child)
    if (NSView* hit = (*child)->hitTest(local)) return hit;
  return this;
}

NSToolTipTag NSView::addToolTipRect_owner_userData(NSRect rect, NSToolTipOwner* owner, void* userData)
{
  const NSToolTipTag tag = nextToolTipTag++;
  toolTips.push_back(ToolTipRect{tag, rect, owner, userData});
  return tag;
}

void NSView::removeToolTip(NSToolTipTag tag)
{
  toolTips.erase(std::remove_if(toolTips.begin(), toolTips.end(), [tag](const ToolTipRect& t) { return t.tag == tag; }),
                 toolTips.end());
}

void NSView::removeAllToolTips()
{
  toolTips.clear();
}

void NSView::registerForDraggedTypes(NSArray* types)
{
  NSArray* old = draggedTypes;
  // The new array is retained before the old one is released, so registering the same array again
  // cannot destroy it.
  draggedTypes = NSRetain(types);
  if (old) old->release();
}

void NSView::unregisterDraggedTypes()
{
  registerForDraggedTypes(nil);
}

void NSView::dealloc()
{
  std::vector<NSView*> held = std::move(children);
  children.clear();
  for (NSView* child : held)
  {
    // A child that is retained elsewhere outlives this view and must not keep a pointer to it.
    child->parent = nil;
    child->SetWindow(nil);
    child->release();
  }
  if (draggedTypes) draggedTypes->release();
  NSObject::dealloc();
}
