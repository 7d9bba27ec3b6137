/*
 * Maintains the tree of views in each window and does its nesting, hit testing, coordinate
 * conversion, focus and painting. Each view is owned by one list, its window's or LooseViews,
 * while superview and subviews are plain pointers that own nothing. Public calls check their
 * handles with IsView, change the tree and mark the affected area through InvalidateView.
 * AddPaintArea merges those areas into one rectangle per window, which PaintPendingWindows later
 * draws through PaintWindow, DrawTree and SendDraw. Frames are relative to the superview, and
 * FrameInContent turns them into window content coordinates.
 */
#include "Carbon/HIView.h"

#include "internal/EventLoop.h"
#include "internal/WindowSystem.h"

#include <algorithm>
#include <cmath>

using macos::internal::CheckUIThread;
using macos::internal::FrameInContent;
using macos::internal::ViewKind;

const HIViewID kHIViewWindowContentID = {MacFourCC("wind"), 1};

namespace
{

// Views made without a window, owned here until they join one.
std::vector<std::unique_ptr<OpaqueControlRef>>& LooseViews()
{
  static std::vector<std::unique_ptr<OpaqueControlRef>> views;
  return views;
}

// The window field selects the list, so a view must be moved between lists whenever that field
// changes; AdoptView does both together.
std::vector<std::unique_ptr<OpaqueControlRef>>& OwnerList(ControlRef view)
{
  return view->window ? view->window->views : LooseViews();
}

bool Owns(const std::vector<std::unique_ptr<OpaqueControlRef>>& list, ControlRef view)
{
  return std::any_of(list.begin(), list.end(),
                     [view](const std::unique_ptr<OpaqueControlRef>& v) { return v.get() == view; });
}

bool IsView(ControlRef view)
{
  // A view counts only if the list selected by its window field holds it, and that window must
  // itself still be known.
  return view && (view->window ? macos::internal::IsWindow(view->window) && Owns(view->window->views, view)
                               : Owns(LooseViews(), view));
}

// A view counts as its own ancestor. HIViewAddSubview relies on this to refuse embedding a view in
// itself, and HIViewRemoveFromSuperview to drop the focus of the removed view itself.
bool IsAncestor(ControlRef ancestor, ControlRef view)
{
  for (ControlRef v = view; v; v = v->superview)
    if (v == ancestor) return true;
  return false;
}

// Lists the view first, then each subview with everything below it. HIViewFindByID skips that
// first entry, and HIViewAdvanceFocus uses this order as its focus order.
void CollectSubtree(ControlRef view, std::vector<ControlRef>* views)
{
  views->push_back(view);
  for (ControlRef subview : view->subviews) CollectSubtree(subview, views);
}

// The event's location counts from the top of the title bar, so with a title bar of 22 a y of 50
// becomes 28 in the content. The result means nothing unless found is true.
HIPoint ContentPointOfEvent(WindowRef window, EventRef event, bool* found)
{
  HIPoint where{0, 0};
  *found = macos::internal::GetParameter(event, kEventParamWindowMouseLocation, typeHIPoint, &where);
  where.y -= window->titleBarHeight;
  return where;
}

bool Contains(const HIRect& rect, HIPoint point)
{
  // Left and top edges belong to the rectangle, right and bottom do not. Of two views that share
  // an edge, only one claims a point on it.
  return point.x >= rect.origin.x && point.y >= rect.origin.y && point.x < rect.origin.x + rect.size.width &&
         point.y < rect.origin.y + rect.size.height;
}

// The deepest visible view at the point (the view's own coordinates), or null.
ControlRef Hit(ControlRef view, HIPoint point)
{
  // A point outside the frame ends the search, so parts of a subview that stick out of its
  // superview cannot be hit.
  if (!view->visible || !Contains(CGRectMake(0, 0, view->frame.size.width, view->frame.size.height), point))
    return nullptr;
  // Later subviews are drawn over earlier ones, so the search starts from the last.
  for (auto subview = view->subviews.rbegin(); subview != view->subviews.rend(); ++subview)
  {
    // Shifts into the subview's own coordinates: x 30 in a view is x 10 in a subview whose frame
    // starts at 20.
    const HIPoint inner{point.x - (*subview)->frame.origin.x, point.y - (*subview)->frame.origin.y};
    if (ControlRef hit = Hit(*subview, inner)) return hit;
  }
  return view;
}

// Marks the view's current frame, and only while the view hangs in its window's root tree. Callers
// therefore invalidate before unlinking or moving a view, and after linking it. The visible flag
// is not looked at.
void InvalidateView(ControlRef view)
{
  if (view->window && macos::internal::IsWindow(view->window) && view->window->root &&
      IsAncestor(view->window->root, view))
    macos::internal::AddPaintArea(view->window, FrameInContent(view));
}

bool Focusable(ControlRef view)
{
  return view->kind == ViewKind::EditText || (view->features & kControlSupportsFocus) != 0;
}

bool VisibleInTree(ControlRef view)
{
  for (ControlRef v = view; v; v = v->superview)
    if (!v->visible) return false;
  return true;
}

// Shown in its window: in the window's tree, with every view up to the root visible.
bool Shown(ControlRef view)
{
  return view->window && view->window->root && IsAncestor(view->window->root, view) && VisibleInTree(view);
}

// Rounds away from the middle so the integer rectangle covers the whole area: x 10.4 with width
// 20.2 becomes left 10 and right 31. Rect takes its fields as top, left, bottom, right.
Rect OutwardRect(const HIRect& rect)
{
  return Rect{static_cast<SInt16>(std::floor(rect.origin.y)), static_cast<SInt16>(std::floor(rect.origin.x)),
              static_cast<SInt16>(std::ceil(rect.origin.y + rect.size.height)),
              static_cast<SInt16>(std::ceil(rect.origin.x + rect.size.width))};
}

// Rounds edges rather than sizes, so neighbours stay joined: at scale 2 an edge at 10.3 becomes 21
// for the view that ends there and for the one that starts there.
macos::internal::DeviceRect ToDevice(const HIRect& rect, double scale)
{
  return macos::internal::DeviceRect{static_cast<int>(std::lround(rect.origin.x * scale)),
                                     static_cast<int>(std::lround(rect.origin.y * scale)),
                                     static_cast<int>(std::lround((rect.origin.x + rect.size.width) * scale)),
                                     static_cast<int>(std::lround((rect.origin.y + rect.size.height) * scale))};
}

// A context in the view's coordinates (origin top-left, y down), clipped to the area.
CGContextRef ViewContext(ControlRef view, const HIRect& area)
{
  // The area is in content coordinates, unlike the drawing done in the resulting context. The
  // caller must release the context.
  WindowRef window = view->window;
  const double scale = window->backingScale;
  const HIRect frame = FrameInContent(view);
  // With scale 2 and a frame at (20, 30), the view's point (5, 5) lands on device point (50, 70).
  const CGAffineTransform ctm =
      CGAffineTransformMake(scale, 0, 0, scale, frame.origin.x * scale, frame.origin.y * scale);
  return macos::internal::MakeWindowContext(window, ctm, ToDevice(area, scale));
}

// Sends one draw event to the view. A composited window supplies a context and a region, any other
// window its port, so handlers must look for the parameters that fit.
void SendDraw(ControlRef view, const HIRect& area)
{
  WindowRef window = view->window;
  EventRef event = macos::internal::MakeEvent(kEventClassControl, kEventControlDraw);
  macos::internal::EventHolder hold(event);
  macos::internal::SetParameter(event, kEventParamDirectObject, typeControlRef, view);
  CGContextRef context = nullptr;
  RgnHandle region = nullptr;
  if (window->Composited())
  {
    context = ViewContext(view, area);
    const HIRect frame = FrameInContent(view);
    region = NewRgn();
    // The region is given in the view's coordinates: an area starting at x 120 in a view at x 100
    // starts at 20.
    const Rect local = OutwardRect(
        CGRectMake(area.origin.x - frame.origin.x, area.origin.y - frame.origin.y, area.size.width, area.size.height));
    RectRgn(region, &local);
    macos::internal::SetParameter(event, kEventParamCGContextRef, typeCGContextRef, context);
    macos::internal::SetParameter(event, kEventParamRgnHandle, typeQDRgnHandle, region);
  }
  else
  {
    macos::internal::SetParameter(event, kEventParamGrafPort, typeGrafPtr, GetWindowPort(window));
  }
  macos::internal::DispatchEvent(event, view->target.get());
  // Region and context last only for the dispatch, so a handler must not keep the bare references.
  // The context is null for a window that is not composited, which CGContextRelease accepts.
  if (region) DisposeRgn(region);
  CGContextRelease(context);
}

// Draws the view and its subviews that meet the area, each clipped to its superviews.
void DrawTree(ControlRef view, const HIRect& area, const HIRect& clip)
{
  // A hidden view hides its whole subtree.
  if (!view->visible) return;
  // Two limits are kept apart: visible is what the superviews leave of the frame and becomes the
  // clip for the subviews, while drawn is the part of it that needs painting. A frame of 0 to 100,
  // a clip of 0 to 80 and an area from 50 to 200 give visible 0 to 80 and drawn 50 to 80.
  const HIRect visible = macos::internal::IntersectRect(FrameInContent(view), clip);
  const HIRect drawn = macos::internal::IntersectRect(visible, area);
  if (macos::internal::EmptyRect(drawn)) return;
  SendDraw(view, drawn);
  // Works on a copy because a draw handler may change the list. Each entry is looked up again by
  // address before it is used, so a subview removed meanwhile is skipped.
  const std::vector<ControlRef> subviews = view->subviews;
  for (ControlRef subview : subviews)
    if (std::find(view->subviews.begin(), view->subviews.end(), subview) != view->subviews.end())
      DrawTree(subview, area, visible);
}

// Gives edit text views their built-in key handling and drawing; other kinds report the event as
// not handled.
OSStatus ViewStandardBehaviour(ControlRef view, EventRef event)
{
  if (view->kind != ViewKind::EditText) return eventNotHandledErr;
  const EventClass eventClass = GetEventClass(event);
  const EventKind kind = GetEventKind(event);
  if (eventClass == kEventClassKeyboard && (kind == kEventRawKeyDown || kind == kEventRawKeyRepeat))
    return macos::internal::EditTextStandardKey(view, event);
  if (eventClass == kEventClassControl && kind == kEventControlDraw)
  {
    CGContextRef context = nullptr;
    if (macos::internal::GetParameter(event, kEventParamCGContextRef, typeCGContextRef, &context) && context)
    {
      macos::internal::DrawEditText(view, context);
    }
    else if (view->window)
    {
      // Without a context in the event, as in a window that is not composited, one is made for the
      // full frame and released here.
      context = ViewContext(view, FrameInContent(view));
      macos::internal::DrawEditText(view, context);
      CGContextRelease(context);
    }
    return noErr;
  }
  return eventNotHandledErr;
}

// The root takes the content size at the moment it is made; an existing root is left as it is.
void EnsureRoot(WindowRef window)
{
  if (!window->root)
    window->root =
        macos::internal::MakeView(ViewKind::Root, window, CGRectMake(0, 0, window->Width(), window->Height()));
}

void SetFocus(WindowRef window, ControlRef view)
{
  // Both the old and the new focus are repainted, since either may look different with the focus.
  // A null view clears it.
  if (window->focus == view) return;
  if (window->focus) InvalidateView(window->focus);
  window->focus = view;
  if (view) InvalidateView(view);
}

}  // namespace

namespace macos
{
namespace internal
{

HIRect FrameInContent(ControlRef view)
{
  // Adds up the origins of all superviews and keeps the size: a view at (5, 5) in a pane at (20,
  // 30) under a root at (0, 0) gets origin (25, 35). For a detached view the result is relative to
  // its topmost superview's surroundings.
  HIRect frame = view->frame;
  for (ControlRef v = view->superview; v; v = v->superview)
  {
    frame.origin.x += v->frame.origin.x;
    frame.origin.y += v->frame.origin.y;
  }
  return frame;
}

ControlRef MakeView(ViewKind kind, WindowRef window, const HIRect& frame)
{
  auto view = std::make_unique<OpaqueControlRef>();
  ControlRef made = view.get();
  made->kind = kind;
  made->window = window;
  made->frame = frame;
  made->target = MakeEventTarget();
  // The callbacks hold the bare view pointer, so the target must not be used after its view is
  // gone.
  made->target->standardBehaviour = [made](EventRef event) { return ViewStandardBehaviour(made, event); };
  // Works out the next target on each call, so it follows the view when it is moved: first the
  // superview, then the window, then nothing.
  made->target->next = [made]() -> EventTargetRef {
    if (made->superview) return made->superview->target.get();
    return made->window && IsWindow(made->window) ? made->window->target.get() : nullptr;
  };
  if (kind == ViewKind::EditText) made->edit = std::make_unique<EditTextState>();
  // The window field must be set by now, because OwnerList chooses the list from it. The returned
  // pointer does not own the view.
  OwnerList(made).push_back(std::move(view));
  return made;
}

// Moves the view and everything below it to the window's list, keeping the objects and their
// links, so existing handles remain good.
void AdoptView(ControlRef view, WindowRef window)
{
  std::vector<ControlRef> subtree;
  CollectSubtree(view, &subtree);
  for (ControlRef member : subtree)
  {
    if (member->window == window) continue;
    auto& from = OwnerList(member);
    auto owned = std::find_if(from.begin(), from.end(),
                              [member](const std::unique_ptr<OpaqueControlRef>& v) { return v.get() == member; });
    // Taken out before the erase, which would otherwise destroy the view.
    std::unique_ptr<OpaqueControlRef> moved = std::move(*owned);
    from.erase(owned);
    // Changed between the two OwnerList calls, so that the first finds the old list and the second
    // the new one.
    member->window = window;
    OwnerList(member).push_back(std::move(moved));
  }
}

void DisposeViews(WindowRef window)
{
  window->focus = nullptr;
  // The local list destroys the views when the function returns, after the window's own pointers
  // to them have been cleared.
  std::vector<std::unique_ptr<OpaqueControlRef>> views = std::move(window->views);
  window->views.clear();
  window->root = nullptr;
  window->contentView = nullptr;
}

void AddPaintArea(WindowRef window, const HIRect& area)
{
  const HIRect clipped = IntersectRect(area, CGRectMake(0, 0, window->Width(), window->Height()));
  if (EmptyRect(clipped)) return;
  // Keeps one bounding rectangle, so areas at x 0 to 10 and 90 to 100 merge into 0 to 100 and the
  // gap is repainted too. Whatever lies outside the content is dropped first.
  window->paintArea = window->needsPaint ? UnionRect(window->paintArea, clipped) : clipped;
  window->needsPaint = true;
}

void PaintWindow(WindowRef window, const HIRect& area)
{
  // Counts every pass, even one for a window without a root. Any pending paint area is left
  // untouched, so a direct call does not cancel a later paint.
  ++window->paintCount;
  if (window->root) DrawTree(window->root, area, CGRectMake(0, 0, window->Width(), window->Height()));
}

HIRect UnionRect(const HIRect& a, const HIRect& b)
{
  // Empty rectangles are passed over, as their origin would otherwise stretch the result.
  if (EmptyRect(a)) return b;
  if (EmptyRect(b)) return a;
  const CGFloat left = std::min(a.origin.x, b.origin.x);
  const CGFloat top = std::min(a.origin.y, b.origin.y);
  const CGFloat right = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
  const CGFloat bottom = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
  return CGRectMake(left, top, right - left, bottom - top);
}

HIRect IntersectRect(const HIRect& a, const HIRect& b)
{
  const CGFloat left = std::max(a.origin.x, b.origin.x);
  const CGFloat top = std::max(a.origin.y, b.origin.y);
  const CGFloat right = std::min(a.origin.x + a.size.width, b.origin.x + b.size.width);
  const CGFloat bottom = std::min(a.origin.y + a.size.height, b.origin.y + b.size.height);
  // Rectangles that merely touch, such as 0 to 10 and 10 to 20, give the zero rectangle.
  if (right <= left || bottom <= top) return CGRectMake(0, 0, 0, 0);
  return CGRectMake(left, top, right - left, bottom - top);
}

bool EmptyRect(const HIRect& rect)
{
  // Written as a negated comparison so that a NaN size counts as empty as well.
  return !(rect.size.width > 0) || !(rect.size.height > 0);
}

void PaintPendingWindows()
{
  std::vector<WindowRef> pending;
  // Collected first, because drawing may open or close windows during the walk. Hidden windows
  // keep their mark until a call finds them visible.
  ForEachWindow([&pending](WindowRef window) {
    if (window->needsPaint && window->visible) pending.push_back(window);
  });
  for (WindowRef window : pending)
  {
    // Painting an earlier window may have closed this one or already painted it.
    if (!IsWindow(window) || !window->needsPaint) continue;
    const HIRect area = window->paintArea;
    // Cleared before painting, so that areas marked by a draw handler survive for the next pass.
    window->needsPaint = false;
    window->paintArea = HIRect{};
    PaintWindow(window, area);
  }
}

}  // namespace internal
}  // namespace macos

OSStatus CreateRootControl(WindowRef window, ControlRef* root)
{
  CheckUIThread("CreateRootControl");
  if (!macos::internal::IsWindow(window) || !root) return errInvalidWindowRef;
  // An existing root is handed back together with the error, so the caller can still use it.
  if (window->root)
  {
    *root = window->root;
    return errRootAlreadyExists;
  }
  EnsureRoot(window);
  *root = window->root;
  return noErr;
}

OSStatus GetRootControl(WindowRef window, ControlRef* root)
{
  CheckUIThread("GetRootControl");
  if (!macos::internal::IsWindow(window) || !root) return errInvalidWindowRef;
  *root = window->root;
  return window->root ? noErr : errNoRootControl;
}

OSStatus CreateUserPaneControl(WindowRef window, const Rect* bounds, UInt32 features, ControlRef* control)
{
  CheckUIThread("CreateUserPaneControl");
  // A null window is allowed: the pane then waits in LooseViews until HIViewAddSubview adopts it.
  if (!bounds || !control || (window && !macos::internal::IsWindow(window))) return paramErr;
  const HIRect frame =
      CGRectMake(bounds->left, bounds->top, bounds->right - bounds->left, bounds->bottom - bounds->top);
  ControlRef pane = macos::internal::MakeView(ViewKind::UserPane, window, frame);
  pane->features = features;
  if (window)
  {
    EnsureRoot(window);
    HIViewAddSubview(window->root, pane);
  }
  *control = pane;
  return noErr;
}

void DisposeControl(ControlRef control)
{
  CheckUIThread("DisposeControl");
  // Root and content views are refused here; they go with the window in DisposeViews.
  if (!IsView(control) || control->kind == ViewKind::Root || control->kind == ViewKind::Content) return;
  // Detached while still alive, since marking its area and dropping the focus both read the links
  // to the root.
  HIViewRemoveFromSuperview(control);
  // The whole subtree is listed before anything is erased, because the walk reads each view's
  // subviews.
  std::vector<ControlRef> subtree;
  CollectSubtree(control, &subtree);
  for (ControlRef member : subtree)
  {
    auto& list = OwnerList(member);
    list.erase(std::remove_if(list.begin(), list.end(),
                              [member](const std::unique_ptr<OpaqueControlRef>& v) { return v.get() == member; }),
               list.end());
  }
}

WindowRef GetControlOwner(ControlRef control)
{
  return IsView(control) ? control->window : nullptr;
}

WindowRef HIViewGetWindow(HIViewRef view)
{
  return GetControlOwner(view);
}

EventTargetRef GetControlEventTarget(ControlRef control)
{
  CheckUIThread("GetControlEventTarget");
  return IsView(control) ? control->target.get() : nullptr;
}

OSStatus SetControlID(ControlRef control, const ControlID* id)
{
  if (!IsView(control) || !id) return errUnknownControl;
  control->id = *id;
  return noErr;
}

OSStatus GetControlID(ControlRef control, ControlID* id)
{
  if (!IsView(control) || !id) return errUnknownControl;
  *id = control->id;
  return noErr;
}

HIViewRef HIViewGetRoot(WindowRef window)
{
  CheckUIThread("HIViewGetRoot");
  return macos::internal::IsWindow(window) ? window->root : nullptr;
}

OSStatus HIViewAddSubview(HIViewRef parent, HIViewRef child)
{
  CheckUIThread("HIViewAddSubview");
  if (!IsView(parent) || !IsView(child)) return errUnknownControl;
  if (child->kind == ViewKind::Root) return errCantEmbedRoot;
  // Embedding a view below itself would close a loop, and the walks up the superviews would never
  // end.
  if (IsAncestor(child, parent)) return errCantEmbedIntoSelf;
  // Removed while the old window is still set, so that the old place is repainted and the old
  // window's focus is cleared.
  if (child->superview) HIViewRemoveFromSuperview(child);
  if (child->window != parent->window) macos::internal::AdoptView(child, parent->window);
  child->superview = parent;
  // Appended last, which puts the child on top. Adding it again to the same parent therefore
  // raises it above its siblings.
  parent->subviews.push_back(child);
  InvalidateView(child);
  return noErr;
}

OSStatus HIViewRemoveFromSuperview(HIViewRef view)
{
  CheckUIThread("HIViewRemoveFromSuperview");
  if (!IsView(view)) return errUnknownControl;
  ControlRef superview = view->superview;
  if (!superview) return noErr;
  // Needs the path up to the root, so it comes before the unlinking below.
  InvalidateView(view);
  // Focus anywhere in the removed branch is dropped. The view itself stays owned by its window's
  // list and can be added again.
  if (view->window && view->window->focus && IsAncestor(view, view->window->focus)) view->window->focus = nullptr;
  auto& siblings = superview->subviews;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), view), siblings.end());
  view->superview = nullptr;
  return noErr;
}

HIViewRef HIViewGetSuperview(HIViewRef view)
{
  return IsView(view) ? view->superview : nullptr;
}

HIViewRef HIViewGetFirstSubview(HIViewRef view)
{
  return IsView(view) && !view->subviews.empty() ? view->subviews.front() : nullptr;
}

// Siblings run from bottom to top, so this is the view drawn just after the given one; the topmost
// has none.
HIViewRef HIViewGetNextView(HIViewRef view)
{
  if (!IsView(view) || !view->superview) return nullptr;
  auto& siblings = view->superview->subviews;
  auto at = std::find(siblings.begin(), siblings.end(), view);
  return at != siblings.end() && at + 1 != siblings.end() ? *(at + 1) : nullptr;
}

OSStatus EmbedControl(ControlRef control, ControlRef container)
{
  CheckUIThread("EmbedControl");
  if (!IsView(container)) return errUnknownControl;
  // A user pane accepts subviews only if it was created with the embedding feature, and edit text
  // refuses them. HIViewAddSubview checks the control itself.
  if (container->kind == ViewKind::UserPane && (container->features & kControlSupportsEmbedding) == 0)
    return errControlIsNotEmbedder;
  if (container->kind == ViewKind::EditText) return errControlIsNotEmbedder;
  return HIViewAddSubview(container, control);
}

OSStatus HIViewFindByID(HIViewRef startView, HIViewID id, HIViewRef* outView)
{
  CheckUIThread("HIViewFindByID");
  if (!IsView(startView) || !outView) return errUnknownControl;
  std::vector<ControlRef> subtree;
  CollectSubtree(startView, &subtree);
  // Starts at 1 to leave out startView. If several views share the ID, the first in tree order is
  // returned.
  for (size_t i = 1; i < subtree.size(); ++i)
  {
    if (subtree[i]->id.signature == id.signature && subtree[i]->id.id == id.id)
    {
      *outView = subtree[i];
      return noErr;
    }
  }
  *outView = nullptr;
  return errUnknownControl;
}

OSStatus SizeControl(ControlRef control, SInt16 width, SInt16 height)
{
  if (!IsView(control)) return errUnknownControl;
  // The origin is kept and only the size replaced, so the size check and the repainting of
  // HIViewSetFrame apply here too.
  HIRect frame = control->frame;
  frame.size = CGSizeMake(width, height);
  return HIViewSetFrame(control, &frame);
}

OSStatus MoveControl(ControlRef control, SInt16 h, SInt16 v)
{
  if (!IsView(control)) return errUnknownControl;
  HIRect frame = control->frame;
  frame.origin = CGPointMake(h, v);
  return HIViewSetFrame(control, &frame);
}

OSStatus HIViewSetFrame(HIViewRef view, const HIRect* frame)
{
  CheckUIThread("HIViewSetFrame");
  if (!IsView(view) || !frame) return errUnknownControl;
  if (frame->size.width < 0 || frame->size.height < 0) return paramErr;
  // Marked before and after the change, so both the old and the new place are repainted. Subviews
  // move along because their frames are relative to this view.
  InvalidateView(view);
  view->frame = *frame;
  InvalidateView(view);
  return noErr;
}

OSStatus HIViewGetFrame(HIViewRef view, HIRect* frame)
{
  if (!IsView(view) || !frame) return errUnknownControl;
  *frame = view->frame;
  return noErr;
}

OSStatus HIViewGetBounds(HIViewRef view, HIRect* bounds)
{
  if (!IsView(view) || !bounds) return errUnknownControl;
  *bounds = CGRectMake(0, 0, view->frame.size.width, view->frame.size.height);
  return noErr;
}

Rect* GetControlBounds(ControlRef control, Rect* bounds)
{
  // On failure the rectangle is left alone and the pointer still returned, so the result does not
  // show whether it worked.
  if (!IsView(control) || !bounds) return bounds;
  *bounds = OutwardRect(control->frame);
  return bounds;
}

namespace
{

// The scale of the window a conversion concerns (1.0 without one).
double ScaleOf(HICoordinateSpace space, void* object)
{
  if (space == kHICoordSpaceView && IsView(static_cast<ControlRef>(object)) && static_cast<ControlRef>(object)->window)
    return static_cast<ControlRef>(object)->window->backingScale;
  if (space == kHICoordSpaceWindow && macos::internal::IsWindow(static_cast<WindowRef>(object)))
    return static_cast<WindowRef>(object)->backingScale;
  // Zero lets the other space's scale win the max in HIPointConvert, which puts in 1.0 when
  // neither has one.
  return 0;
}

// Offset of the space's origin in global points, and whether the space could be resolved.
bool OriginInGlobal(HICoordinateSpace space, void* object, HIPoint* origin)
{
  *origin = HIPoint{0, 0};
  switch (space)
  {
  case kHICoordSpace72DPIGlobal:
  case kHICoordSpaceScreenPixel: return true;
  case kHICoordSpaceWindow:
  {
    auto window = static_cast<WindowRef>(object);
    // Window space starts at the title bar, above the content: content top 122 with a title bar of
    // 22 gives 100.
    if (!macos::internal::IsWindow(window)) return false;
    *origin = HIPoint{static_cast<CGFloat>(window->content.left),
                      static_cast<CGFloat>(window->content.top - window->titleBarHeight)};
    return true;
  }
  case kHICoordSpaceView:
  {
    auto view = static_cast<ControlRef>(object);
    if (!IsView(view) || !view->window) return false;
    const HIRect frame = FrameInContent(view);
    *origin = HIPoint{view->window->content.left + frame.origin.x, view->window->content.top + frame.origin.y};
    return true;
  }
  default: return false;
  }
}

}  // namespace

void HIPointConvert(HIPoint* point, HICoordinateSpace sourceSpace, void* sourceObject, HICoordinateSpace destSpace,
                    void* destObject)
{
  HIPoint from{0, 0};
  HIPoint to{0, 0};
  // If either space cannot be resolved, the point stays as it was.
  if (!point || !OriginInGlobal(sourceSpace, sourceObject, &from) || !OriginInGlobal(destSpace, destObject, &to))
    return;
  double scale = std::max(ScaleOf(sourceSpace, sourceObject), ScaleOf(destSpace, destObject));
  if (scale <= 0) scale = 1.0;
  // Goes through global points, with pixels divided by the scale on the way in and multiplied on
  // the way out. At scale 2, pixel (400, 300) is global (200, 150), which is (150, 110) in a view
  // whose origin is at (50, 40).
  HIPoint global = *point;
  if (sourceSpace == kHICoordSpaceScreenPixel) global = HIPoint{global.x / scale, global.y / scale};
  global = HIPoint{global.x + from.x, global.y + from.y};
  HIPoint result{global.x - to.x, global.y - to.y};
  if (destSpace == kHICoordSpaceScreenPixel) result = HIPoint{result.x * scale, result.y * scale};
  *point = result;
}

void HIRectConvert(HIRect* rect, HICoordinateSpace sourceSpace, void* sourceObject, HICoordinateSpace destSpace,
                   void* destObject)
{
  if (!rect) return;
  // Converts two opposite corners so that the size is scaled too: at scale 2 a width of 10 points
  // becomes 20 pixels.
  HIPoint corner = rect->origin;
  HIPoint far{rect->origin.x + rect->size.width, rect->origin.y + rect->size.height};
  HIPointConvert(&corner, sourceSpace, sourceObject, destSpace, destObject);
  HIPointConvert(&far, sourceSpace, sourceObject, destSpace, destObject);
  *rect = CGRectMake(corner.x, corner.y, far.x - corner.x, far.y - corner.y);
}

OSStatus HIViewConvertPoint(HIPoint* point, HIViewRef source, HIViewRef dest)
{
  if (!point || (source && !IsView(source)) || (dest && !IsView(dest))) return errUnknownControl;
  // A null view stands for the content area itself, so its offset is zero.
  const HIPoint from = source ? FrameInContent(source).origin : HIPoint{0, 0};
  const HIPoint to = dest ? FrameInContent(dest).origin : HIPoint{0, 0};
  *point = HIPoint{point->x + from.x - to.x, point->y + from.y - to.y};
  return noErr;
}

OSStatus HIViewConvertRect(HIRect* rect, HIViewRef source, HIViewRef dest)
{
  if (!rect) return paramErr;
  // Views differ only by an offset, never by a scale, so the size needs no change.
  return HIViewConvertPoint(&rect->origin, source, dest);
}

OSStatus HIViewSetVisible(HIViewRef view, Boolean visible)
{
  CheckUIThread("HIViewSetVisible");
  if (!IsView(view)) return errUnknownControl;
  if (view->visible != (visible != 0))
  {
    // InvalidateView ignores the visible flag, so one call serves both hiding and showing. Nothing
    // is marked when the state stays the same.
    InvalidateView(view);
    view->visible = visible != 0;
  }
  return noErr;
}

Boolean HIViewIsVisible(HIViewRef view)
{
  // Needs every superview to be visible too, whereas IsControlVisible reads only the view's own
  // flag.
  return IsView(view) && VisibleInTree(view);
}

OSStatus SetControlVisibility(ControlRef control, Boolean visible, Boolean)
{
  return HIViewSetVisible(control, visible);
}

Boolean IsControlVisible(ControlRef control)
{
  return IsView(control) && control->visible;
}

OSStatus HIViewSetNeedsDisplayInRect(HIViewRef view, const HIRect* rect, Boolean needsDisplay)
{
  CheckUIThread("HIViewSetNeedsDisplayInRect");
  if (!IsView(view) || !rect) return errUnknownControl;
  // Passing false does not take back an area that is already marked.
  if (!needsDisplay || !view->window) return noErr;
  const HIRect frame = FrameInContent(view);
  // Limited to the view first, then shifted into the content: x 90 to 120 in a view 100 wide at x
  // 200 marks 290 to 300.
  const HIRect bounded = macos::internal::IntersectRect(*rect, CGRectMake(0, 0, frame.size.width, frame.size.height));
  macos::internal::AddPaintArea(
      view->window, CGRectMake(bounded.origin.x + frame.origin.x, bounded.origin.y + frame.origin.y, bounded.size.width,
                               bounded.size.height));
  return noErr;
}

OSStatus HIViewSetNeedsDisplay(HIViewRef view, Boolean needsDisplay)
{
  if (!IsView(view)) return errUnknownControl;
  const HIRect bounds = CGRectMake(0, 0, view->frame.size.width, view->frame.size.height);
  return HIViewSetNeedsDisplayInRect(view, &bounds, needsDisplay);
}

void UpdateControls(WindowRef window, RgnHandle updateRegion)
{
  CheckUIThread("UpdateControls");
  if (!macos::internal::IsWindow(window)) return;
  // Without a region the whole content is painted at once; with one, its bounding box is used
  // rather than its exact shape.
  HIRect area = CGRectMake(0, 0, window->Width(), window->Height());
  if (updateRegion)
  {
    Rect bounds;
    GetRegionBounds(updateRegion, &bounds);
    area = macos::internal::IntersectRect(
        area, CGRectMake(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top));
  }
  macos::internal::PaintWindow(window, area);
}

void DrawOneControl(ControlRef control)
{
  CheckUIThread("DrawOneControl");
  // Painting starts at the root and is limited to this frame, so superviews beneath and
  // overlapping siblings are drawn as well.
  if (IsView(control) && control->window && VisibleInTree(control))
    macos::internal::PaintWindow(control->window, FrameInContent(control));
}

OSStatus HIViewGetViewForMouseEvent(HIViewRef view, EventRef event, HIViewRef* outView)
{
  CheckUIThread("HIViewGetViewForMouseEvent");
  if (!IsView(view) || !event || !outView || !view->window) return errUnknownControl;
  bool found = false;
  const HIPoint where = ContentPointOfEvent(view->window, event, &found);
  if (!found) return eventParameterNotFoundErr;
  // Hit expects the view's own coordinates. The result may be the view itself; a miss or a hidden
  // view gives null and an error.
  const HIRect frame = FrameInContent(view);
  *outView = VisibleInTree(view) ? Hit(view, HIPoint{where.x - frame.origin.x, where.y - frame.origin.y}) : nullptr;
  return *outView ? noErr : errUnknownControl;
}

OSStatus HIViewGetSubviewHit(HIViewRef view, const HIPoint* point, Boolean deep, HIViewRef* outView)
{
  if (!IsView(view) || !point || !outView) return errUnknownControl;
  *outView = nullptr;
  // Only subviews are tried, topmost first, so the view itself is never the answer. With deep
  // false, the direct subview that contains the hit is returned instead of the deepest one. A miss
  // is null with noErr.
  for (auto subview = view->subviews.rbegin(); subview != view->subviews.rend() && !*outView; ++subview)
  {
    const HIPoint inner{point->x - (*subview)->frame.origin.x, point->y - (*subview)->frame.origin.y};
    ControlRef hit = Hit(*subview, inner);
    if (hit) *outView = deep ? hit : *subview;
  }
  return noErr;
}

OSStatus HIViewAdvanceFocus(HIViewRef rootForFocus, EventModifiers modifiers)
{
  CheckUIThread("HIViewAdvanceFocus");
  if (!IsView(rootForFocus) || !rootForFocus->window) return errUnknownControl;
  WindowRef window = rootForFocus->window;
  std::vector<ControlRef> candidates;
  CollectSubtree(rootForFocus, &candidates);
  candidates.erase(
      std::remove_if(candidates.begin(), candidates.end(), [](ControlRef v) { return !Focusable(v) || !Shown(v); }),
      candidates.end());
  if (candidates.empty()) return errControlDoesntSupportFocus;
  // Reversing the list lets the step below serve both directions. With A, B, C and the focus on C,
  // the next is A by wrapping round, and with shift it is B.
  if ((modifiers & shiftKey) != 0) std::reverse(candidates.begin(), candidates.end());
  auto current = std::find(candidates.begin(), candidates.end(), window->focus);
  // If the focus is on none of the candidates, the first is taken, which with shift is the last in
  // tree order.
  ControlRef next =
      current == candidates.end() || current + 1 == candidates.end() ? candidates.front() : *(current + 1);
  SetFocus(window, next);
  return noErr;
}

OSStatus SetKeyboardFocus(WindowRef window, ControlRef control, ControlFocusPart part)
{
  CheckUIThread("SetKeyboardFocus");
  if (!macos::internal::IsWindow(window)) return errInvalidWindowRef;
  // Either a null control or the no-part code clears the focus; ClearKeyboardFocus passes both.
  if (part == kControlFocusNoPart || !control)
  {
    SetFocus(window, nullptr);
    return noErr;
  }
  if (!IsView(control) || control->window != window) return errUnknownControl;
  if (!Focusable(control)) return errControlDoesntSupportFocus;
  // A view must be linked to the window's root with all its superviews visible before it can take
  // the focus.
  if (!Shown(control)) return errControlHiddenOrDisabled;
  SetFocus(window, control);
  return noErr;
}

OSStatus GetKeyboardFocus(WindowRef window, ControlRef* control)
{
  if (!macos::internal::IsWindow(window) || !control) return errInvalidWindowRef;
  *control = window->focus;
  return noErr;
}

OSStatus ClearKeyboardFocus(WindowRef window)
{
  return SetKeyboardFocus(window, nullptr, kControlFocusNoPart);
}
