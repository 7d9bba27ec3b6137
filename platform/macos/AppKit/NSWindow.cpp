/*
 * Connects a tree of views to a Carbon window, either made here or handed in by the caller. For a
 * window made here, HandleInput turns Carbon events into NSEvents for sendEvent, which picks the
 * receiving view, or passes file drops to DeliverDrop; HandleDraw paints the tree through
 * DrawView. Marked areas travel the other way, through setNeedsDisplayInBase to the pane that
 * covers the content. Carbon measures y downwards from the top and base coordinates upwards from
 * the bottom, so positions are flipped wherever they cross over. Handlers may release the window
 * or a view, hence the retain and release pairs around deliveries.
 */
#include "AppKit/NSWindow.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSGraphicsContext.h"
#include "AppKit/NSPasteboard.h"
#include "CoreGraphics/CGDisplay.h"
#include "Foundation/NSAutoreleasePool.h"
#include "internal/Events.h"
#include "internal/Records.h"
#include "internal/WindowSystem.h"

#include <algorithm>
#include <cmath>

using macos::internal::CheckUIThread;

namespace
{

// Holds plain pointers without retaining: the initialisers add a window and dealloc takes it out,
// so a listed window is one not yet destroyed.
std::vector<NSWindow*>& AllWindows()
{
  static std::vector<NSWindow*> windows;
  return windows;
}

NSInteger NextWindowNumber()
{
  static NSInteger number = 0;
  return ++number;
}

CGFloat DisplayHeight()
{
  return static_cast<CGFloat>(CGDisplayPixelsHigh(CGMainDisplayID()));
}

// Holds a pool for one delivery: what the views autorelease goes with it.
class DeliveryPool
{
public:
  DeliveryPool() : pool(NSAutoreleasePool::alloc()->init()) {}
  ~DeliveryPool() { pool->release(); }
  DeliveryPool(const DeliveryPool&) = delete;
  DeliveryPool& operator=(const DeliveryPool&) = delete;

private:
  NSAutoreleasePool* pool;
};

constexpr EventTypeSpec kInputEvents[] = {
    {kEventClassMouse, kEventMouseDown},       {kEventClassMouse, kEventMouseUp},
    {kEventClassMouse, kEventMouseMoved},      {kEventClassMouse, kEventMouseDragged},
    {kEventClassMouse, kEventMouseWheelMoved}, {kEventClassMouse, kEventMouseScroll},
    {kEventClassMouse, kEventFileDrop},        {kEventClassKeyboard, kEventRawKeyDown},
    {kEventClassKeyboard, kEventRawKeyRepeat}};
constexpr EventTypeSpec kDrawEvents[] = {{kEventClassControl, kEventControlDraw}};

// Calls the handler with the responder held, so that it may let go of itself meanwhile.
template <class T, class Call>
void Deliver(T* target, Call call)
{
  // An event without a receiver is dropped here, which lets sendEvent pass on a hit of nil.
  if (!target) return;
  target->retain();
  call(target);
  target->release();
}

}  // namespace

NSScreen* NSScreen::mainScreen()
{
  static NSScreen* screen = [] {
    // Made on first use and never released; the -1 keeps it out of the count of Foundation
    // objects.
    auto* made = new NSScreen();
    macos::internal::CountObject(macos::ObjectKind::Foundation, -1);
    return made;
  }();
  return screen;
}

NSRect NSScreen::frame() const
{
  const CGDirectDisplayID display = CGMainDisplayID();
  return NSMakeRect(0, 0, static_cast<CGFloat>(CGDisplayPixelsWide(display)), DisplayHeight());
}

CGFloat NSScreen::backingScaleFactor() const
{
  return macos::MainDisplayScale();
}

NSWindow* NSWindow::alloc()
{
  return new NSWindow();
}

NSWindow* NSWindow::initWithWindowRef(WindowRef window)
{
  CheckUIThread("NSWindow initWithWindowRef:");
  if (!macos::internal::IsWindow(window))
  {
    // A failed initialisation consumes the object from alloc, so callers must go on with the
    // returned pointer only.
    release();
    return nil;
  }
  // ownsCarbonWindow is not set on this path, so the Carbon window remains its maker's to dispose
  // of. No handlers, pane or content view are made either.
  carbonWindow = window;
  number = NextWindowNumber();
  AllWindows().push_back(this);
  return this;
}

NSWindow* NSWindow::initWithContentRect_styleMask_backing_defer(NSRect contentRect, NSWindowStyleMask styleMask,
                                                                NSBackingStoreType, BOOL)
{
  CheckUIThread("NSWindow initWithContentRect:styleMask:backing:defer:");
  style = styleMask;
  number = NextWindowNumber();
  // Comes before setContentView, which marks the new view for painting; without a pane that
  // request would be dropped.
  MakeCarbonWindow(contentRect);
  AllWindows().push_back(this);
  NSView* view = NSView::alloc()->initWithFrame(NSMakeRect(0, 0, contentRect.size.width, contentRect.size.height));
  setContentView(view);
  // setContentView has taken its own hold, so the one from alloc is given up.
  view->release();
  return this;
}

void NSWindow::MakeCarbonWindow(NSRect contentRect)
{
  const auto left = static_cast<SInt16>(std::lround(contentRect.origin.x));
  // Carbon wants the top edge measured from the top of the display: on one 900 high, a rectangle
  // at y 100 with height 200 gets top 900 - 100 - 200 = 600 and bottom 800.
  const auto top = static_cast<SInt16>(std::lround(DisplayHeight() - contentRect.origin.y - contentRect.size.height));
  const Rect bounds{top, left, static_cast<SInt16>(top + std::lround(contentRect.size.height)),
                    static_cast<SInt16>(left + std::lround(contentRect.size.width))};
  // On failure the object lives on without a Carbon window, which is why the other methods test
  // IsWindow before they use it.
  if (CreateNewWindow(kDocumentWindowClass, kWindowCompositingAttribute, &bounds, &carbonWindow) != noErr) return;
  ownsCarbonWindow = true;
  if (style == NSBorderlessWindowMask) carbonWindow->titleBarHeight = 0;
  carbonWindow->backingScale = macos::MainDisplayScale();
  macos::internal::ResetPixels(carbonWindow);
  HideWindow(carbonWindow);
  // The pane's bounds are relative to the content, so they start at 0, 0 and have the window's
  // size.
  const Rect paneBounds{0, 0, static_cast<SInt16>(bounds.bottom - bounds.top),
                        static_cast<SInt16>(bounds.right - bounds.left)};
  CreateUserPaneControl(carbonWindow, &paneBounds, kControlSupportsEmbedding, &pane);
  HIViewAddSubview(carbonWindow->contentView, pane);
  // Both handlers get this as a plain pointer, so dealloc must remove them before the object goes.
  InstallEventHandler(GetControlEventTarget(pane), HandleDraw, 1, kDrawEvents, this, &drawHandler);
  InstallEventHandler(GetWindowEventTarget(carbonWindow), HandleInput, sizeof(kInputEvents) / sizeof(kInputEvents[0]),
                      kInputEvents, this, &inputHandler);
}

NSWindow* NSWindow::ForWindowRef(WindowRef window)
{
  for (NSWindow* candidate : AllWindows())
    if (candidate->carbonWindow == window) return candidate;
  return nil;
}

NSRect NSWindow::frame() const
{
  Rect structure{0, 0, 0, 0};
  if (!macos::internal::IsWindow(carbonWindow) ||
      GetWindowBounds(carbonWindow, kWindowStructureRgn, &structure) != noErr)
    return NSMakeRect(0, 0, 0, 0);
  // The structure's bottom edge becomes the origin: a bottom of 800 on a display 900 high gives y
  // 100.
  return NSMakeRect(structure.left, DisplayHeight() - structure.bottom, structure.right - structure.left,
                    structure.bottom - structure.top);
}

CGFloat NSWindow::ContentHeight() const
{
  return macos::internal::IsWindow(carbonWindow) ? carbonWindow->Height() : 0;
}

void NSWindow::setContentView(NSView* view)
{
  if (view == content) return;
  NSView* old = content;
  // The new view is retained before the old one is released, as it may be a subview of the old one
  // and have no other hold.
  content = NSRetain(view);
  if (old)
  {
    // Leads back into ViewLeaving, which clears a first responder or mouse target inside the old
    // tree.
    old->SetWindow(nil);
    old->release();
  }
  if (content)
  {
    // A view is either a content view or a subview, so it leaves any superview first. The window's
    // own hold keeps it alive when that superview releases it.
    content->NSView::removeFromSuperview();
    content->SetWindow(this);
    content->setNeedsDisplay(YES);
  }
}

void NSWindow::orderFront(NSObject*)
{
  if (!macos::internal::IsWindow(carbonWindow)) return;
  ShowWindow(carbonWindow);
  if (canBecomeMainWindow()) NSApplication::sharedApplication()->SetMainWindow(this);
}

void NSWindow::orderOut(NSObject*)
{
  if (macos::internal::IsWindow(carbonWindow)) HideWindow(carbonWindow);
  NSApplication::sharedApplication()->WindowGone(this);
}

void NSWindow::makeKeyAndOrderFront(NSObject* sender)
{
  orderFront(sender);
  makeKeyWindow();
}

void NSWindow::makeKeyWindow()
{
  if (canBecomeKeyWindow()) NSApplication::sharedApplication()->SetKeyWindow(this);
}

BOOL NSWindow::isKeyWindow() const
{
  return NSApplication::sharedApplication()->keyWindow() == this;
}

BOOL NSWindow::isMainWindow() const
{
  return NSApplication::sharedApplication()->mainWindow() == this;
}

BOOL NSWindow::isVisible() const
{
  return macos::internal::IsWindow(carbonWindow) && IsWindowVisible(carbonWindow);
}

BOOL NSWindow::canBecomeKeyWindow()
{
  return style != NSBorderlessWindowMask;
}

BOOL NSWindow::canBecomeMainWindow()
{
  return style != NSBorderlessWindowMask;
}

void NSWindow::close()
{
  CheckUIThread("NSWindow close");
  orderOut(nil);
  // May destroy the window, so it has to be the last step.
  if (releasedWhenClosed) release();
}

void NSWindow::display()
{
  if (macos::internal::IsWindow(carbonWindow)) macos::InvalidateWindow(carbonWindow);
}

void NSWindow::setAlphaValue(CGFloat value)
{
  // Clamped to 0 through 1: 1.5 is kept as 1 and -0.2 as 0.
  alpha = std::min<CGFloat>(1.0, std::max<CGFloat>(0.0, value));
}

void NSWindow::addChildWindow_ordered(NSWindow* child, NSWindowOrderingMode)
{
  if (!child || child == this) return;
  if (!children) children = NSMutableArray::alloc();
  if (child->parent) child->parent->removeChildWindow(child);
  children->addObject(child);
  child->parent = this;
}

void NSWindow::removeChildWindow(NSWindow* child)
{
  if (!children || !child || !children->containsObject(child)) return;
  // The link back is cleared first, because removing the child from the array may release the last
  // hold on it.
  child->parent = nil;
  children->removeObject(child);
}

NSArray* NSWindow::childWindows() const
{
  // Returns a copy, so a caller can add or remove child windows while going through it.
  NSMutableArray* copy = NSMutableArray::array();
  for (NSUInteger i = 0; children && i < children->count(); ++i) copy->addObject(children->objectAtIndex(i));
  return copy;
}

BOOL NSWindow::makeFirstResponder(NSResponder* newResponder)
{
  // Nil stands for the window itself, which is the responder whenever no view has the focus.
  NSResponder* target = newResponder ? newResponder : this;
  if (target == responder) return YES;
  // The old responder may refuse to let go, and then nothing changes.
  if (responder && !responder->resignFirstResponder()) return NO;
  if (target != this && !target->acceptsFirstResponder())
  {
    // The old responder has already resigned by now, so the focus falls to the window instead of
    // going back.
    responder = this;
    return NO;
  }
  responder = target;
  target->becomeFirstResponder();
  return YES;
}

void NSWindow::ViewLeaving(NSView* view)
{
  // The responder is not retained here, so it must not outlast the view's stay in the window. It
  // is replaced without resignFirstResponder, which could refuse. The cast gives null when the
  // window itself is the responder.
  if (auto* focused = dynamic_cast<NSView*>(responder); focused && focused->isDescendantOf(view)) responder = this;
  if (mouseTarget && mouseTarget->isDescendantOf(view))
  {
    // Unlike the responder, the mouse target is retained by the press and has to be released.
    mouseTarget->release();
    mouseTarget = nil;
  }
}

NSScreen* NSWindow::screen() const
{
  return NSScreen::mainScreen();
}

CGFloat NSWindow::backingScaleFactor() const
{
  return macos::internal::IsWindow(carbonWindow) ? carbonWindow->backingScale : 1.0;
}

NSPoint NSWindow::convertBaseToScreen(NSPoint point) const
{
  const NSRect at = frame();
  // The title bar lies at the top of the frame, so base coordinates and the frame share their
  // bottom-left corner and an offset is enough.
  return NSMakePoint(at.origin.x + point.x, at.origin.y + point.y);
}

void NSWindow::setNeedsDisplayInBase(NSRect rect)
{
  if (!pane || !macos::internal::IsWindow(carbonWindow)) return;
  // Flips the rectangle by its top edge: with a content height of 300, y 50 and height 20 become
  // 300 - 50 - 20 = 230.
  const HIRect area =
      CGRectMake(rect.origin.x, ContentHeight() - rect.origin.y - rect.size.height, rect.size.width, rect.size.height);
  HIViewSetNeedsDisplayInRect(pane, &area, true);
}

void NSWindow::sendEvent(NSEvent* event)
{
  if (!event) return;
  const NSPoint location = event->locationInWindow();
  NSView* hit = content ? content->hitTest(location) : nil;
  switch (event->type())
  {
  case NSLeftMouseDown:
  case NSRightMouseDown:
    if (!hit) return;
    // The focus moves before the press is delivered, so a text field that loses it ends its
    // editing before the pressed view acts.
    if (hit->acceptsFirstResponder()) makeFirstResponder(hit);
    if (mouseTarget) mouseTarget->release();
    // Held until the release, so that drags still reach this view once the mouse has left it. Both
    // buttons share the one target: pressing the second replaces it.
    mouseTarget = NSRetain(hit);
    Deliver(hit,
            [event](NSView* v) { event->type() == NSLeftMouseDown ? v->mouseDown(event) : v->rightMouseDown(event); });
    return;
  case NSLeftMouseUp:
  case NSRightMouseUp:
  {
    NSView* tracked = mouseTarget;
    // Cleared before the delivery and released after it. If the handler removes the view,
    // ViewLeaving finds no target and cannot release it a second time.
    mouseTarget = nil;
    Deliver(tracked ? tracked : hit,
            [event](NSView* v) { event->type() == NSLeftMouseUp ? v->mouseUp(event) : v->rightMouseUp(event); });
    if (tracked) tracked->release();
    return;
  }
  case NSLeftMouseDragged:
  case NSRightMouseDragged:
    // A drag without a recorded press goes to the view under the mouse.
    Deliver(mouseTarget ? mouseTarget : hit, [event](NSView* v) {
      event->type() == NSLeftMouseDragged ? v->mouseDragged(event) : v->rightMouseDragged(event);
    });
    return;
  case NSMouseMoved:
  {
    // While the window does not take mouse moves, tooltips are not looked up either.
    if (!mouseMoved) return;
    auto* focused = dynamic_cast<NSView*>(responder);
    // A view with the focus gets the moves wherever the mouse is; otherwise the view under it
    // does.
    Deliver(focused ? focused : hit, [event](NSView* v) { v->mouseMoved(event); });
    ShowToolTip(location);
    return;
  }
  case NSScrollWheel: Deliver(hit, [event](NSView* v) { v->scrollWheel(event); }); return;
  case NSKeyDown: Deliver(responder, [event](NSResponder* r) { r->keyDown(event); }); return;
  default: return;
  }
}

void NSWindow::ShowToolTip(NSPoint location)
{
  auto& records = macos::internal::GetRecords();
  // Reset on each move, so that leaving a tooltip rectangle hides its text.
  records.toolTipShown = false;
  // Climbs from the deepest view, so an inner view's tooltip wins over its superview's, and within
  // one view the rectangle added first wins.
  for (NSView* view = content ? content->hitTest(location) : nil; view; view = view->superview())
  {
    const NSPoint local = view->convertPoint_fromView(location, nil);
    for (const NSView::ToolTipRect& tip : view->toolTipRects())
    {
      if (!NSPointInRect(local, tip.rect) || !tip.owner) continue;
      NSString* text = tip.owner->view_stringForToolTip_point_userData(view, tip.tag, local, tip.userData);
      records.toolTipShown = true;
      // A nil answer still counts as a shown tooltip, with empty text.
      records.toolTip = text ? text->utf8() : std::string();
      return;
    }
  }
}

void NSWindow::DeliverDrop(EventRef event)
{
  UInt32 size = 0;
  // The first call asks only for the size and the second fetches the bytes. Where no size is
  // reported it stays 0, and the drop has no paths.
  GetEventParameter(event, kEventParamDroppedPaths, typeChar, nullptr, 0, &size, nullptr);
  std::string joined(size, '\0');
  GetEventParameter(event, kEventParamDroppedPaths, typeChar, nullptr, size, nullptr, &joined[0]);
  macos::ScriptedUser::DropRecord record;
  // Paths are separated by zero bytes: "/a", zero, "/b", zero gives "/a" and "/b". A closing zero
  // adds no empty path, and a last path without one runs to the end.
  for (size_t start = 0; start < joined.size();)
  {
    const size_t end = joined.find('\0', start);
    record.paths.push_back(joined.substr(start, end - start));
    start = end == std::string::npos ? joined.size() : end + 1;
  }
  HIPoint inStructure{0, 0};
  macos::internal::GetParameter(event, kEventParamWindowMouseLocation, typeHIPoint, &inStructure);
  // The mouse position counts from the top of the whole window, title bar included: at y 72 with a
  // title bar of 22 and content 300 high, the base y is 300 - (72 - 22) = 250.
  const NSPoint location = NSMakePoint(inStructure.x, ContentHeight() - (inStructure.y - carbonWindow->titleBarHeight));
  NSView* view = content ? content->hitTest(location) : nil;
  // The nearest view up the chain that is registered for file names gets the drop; views
  // registered for other types are passed over.
  while (view &&
         !(view->registeredDraggedTypes() && view->registeredDraggedTypes()->containsString(NSFilenamesPboardType)))
    view = view->superview();
  if (view)
  {
    NSDraggingInfo* info =
        NSDraggingInfo::infoWithPasteboard_location(NSPasteboard::pasteboardWithFileNames(record.paths), location);
    Deliver(view, [&record, info](NSView* v) {
      record.enteredOperation = v->draggingEntered(info);
      // A view that answers none on entry has refused, and the drop is not performed.
      if (record.enteredOperation != NSDragOperationNone)
      {
        record.performed = true;
        record.performAnswer = v->performDragOperation(info);
      }
    });
  }
  // Recorded even when no view took the drop.
  macos::internal::GetRecords().drops.push_back(record);
}

OSStatus NSWindow::HandleInput(EventHandlerCallRef, EventRef event, void* userData)
{
  auto* window = static_cast<NSWindow*>(userData);
  // Declared first so that it is destroyed last, after the window's release below.
  const DeliveryPool pool;
  // A handler may close the window, and with releasedWhenClosed that could destroy it in the
  // middle of the delivery.
  window->retain();
  OSStatus status = eventNotHandledErr;
  if (GetEventClass(event) == kEventClassMouse && GetEventKind(event) == kEventFileDrop)
  {
    window->DeliverDrop(event);
    status = noErr;
  }
  else if (NSEvent* converted = NSEvent::eventWithCarbonEvent(event, window))
  {
    NSApplication::sharedApplication()->SetCurrentEvent(converted);
    window->sendEvent(converted);
    // Cleared before the pool goes, since the event may go with it.
    NSApplication::sharedApplication()->SetCurrentEvent(nil);
    status = noErr;
  }
  window->release();
  return status;
}

OSStatus NSWindow::HandleDraw(EventHandlerCallRef, EventRef event, void* userData)
{
  auto* window = static_cast<NSWindow*>(userData);
  CGContextRef context = nullptr;
  RgnHandle region = nullptr;
  if (!macos::internal::GetParameter(event, kEventParamCGContextRef, typeCGContextRef, &context) ||
      !macos::internal::GetParameter(event, kEventParamRgnHandle, typeQDRgnHandle, &region))
    return eventNotHandledErr;
  Rect bounds{0, 0, 0, 0};
  // Only the region's bounding box is used, so a region of scattered pieces also repaints what
  // lies between them.
  GetRegionBounds(region, &bounds);
  const DeliveryPool pool;
  window->retain();
  window->DrawViews(context,
                    CGRectMake(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top));
  window->release();
  return noErr;
}

void NSWindow::DrawViews(CGContextRef context, const HIRect& area)
{
  if (content) DrawView(content, context, area);
}

// The view's coordinates map to the content's (origin top-left, y down) by an affine
// transform: base coordinates are flipped against the content's height.
void NSWindow::DrawView(NSView* view, CGContextRef context, const HIRect& area)
{
  const CGFloat height = ContentHeight();
  // The images of the origin and of the two unit steps determine the whole transform. An unflipped
  // view at (10, 20) in content 300 high gives y scale -1 and offsets 10 and 280, so its point (0,
  // 5) lands at (10, 275). For a flipped view the y scale comes out as 1.
  const NSPoint o = view->convertPoint_toView(NSMakePoint(0, 0), nil);
  const NSPoint ex = view->convertPoint_toView(NSMakePoint(1, 0), nil);
  const NSPoint ey = view->convertPoint_toView(NSMakePoint(0, 1), nil);
  const CGAffineTransform toContent =
      CGAffineTransformMake(ex.x - o.x, -(ex.y - o.y), ey.x - o.x, -(ey.y - o.y), o.x, height - o.y);
  const NSRect bounds = view->bounds();
  const CGPoint a = CGPointApplyAffineTransform(bounds.origin, toContent);
  const CGPoint b = CGPointApplyAffineTransform(
      CGPointMake(bounds.origin.x + bounds.size.width, bounds.origin.y + bounds.size.height), toContent);
  // Which corner is the upper one depends on the view's orientation, hence min and abs.
  const HIRect inContent = CGRectMake(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
  const HIRect drawn = macos::internal::IntersectRect(inContent, area);
  // Subviews are skipped too, because they are clipped to what is drawn of their superview.
  if (macos::internal::EmptyRect(drawn)) return;
  // Takes the clipped area back through base coordinates into the view's own, where drawRect
  // expects it.
  const NSPoint c = view->convertPoint_fromView(NSMakePoint(drawn.origin.x, height - drawn.origin.y), nil);
  const NSPoint d = view->convertPoint_fromView(
      NSMakePoint(drawn.origin.x + drawn.size.width, height - drawn.origin.y - drawn.size.height), nil);
  const NSRect dirty = NSMakeRect(std::min(c.x, d.x), std::min(c.y, d.y), std::abs(d.x - c.x), std::abs(d.y - c.y));

  view->retain();
  CGContextSaveGState(context);
  // The transform precedes the clip because dirty is in view coordinates. Saving and restoring the
  // state confines both to this view, as each subview builds its transform from the content's
  // coordinates again.
  CGContextConcatCTM(context, toContent);
  CGContextClipToRect(context, dirty);
  NSGraphicsContext::setCurrentContext(
      NSGraphicsContext::graphicsContextWithGraphicsPort_flipped(context, view->isFlipped()));
  // Taken before drawRect, so that an area the view marks while drawing stays pending for the next
  // pass.
  view->TakePendingDisplay();
  view->drawRect(dirty);
  NSGraphicsContext::setCurrentContext(nil);
  CGContextRestoreGState(context);
  // Copied after drawRect, so subviews added there are painted in this pass. They follow in the
  // order of adding, later ones on top.
  const std::vector<NSView*> subviews = view->subviews();
  for (NSView* subview : subviews)
    if (subview->superview() == view) DrawView(subview, context, drawn);
  view->release();
}

void NSWindow::dealloc()
{
  NSApplication::sharedApplication()->WindowGone(this);
  auto& windows = AllWindows();
  windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
  if (children)
  {
    // Child windows may outlive this one and must not keep a pointer to it.
    for (NSUInteger i = 0; i < children->count(); ++i) static_cast<NSWindow*>(children->objectAtIndex(i))->parent = nil;
    children->release();
  }
  // Released before the content view leaves; with the target nil, ViewLeaving has nothing more to
  // release.
  if (mouseTarget) mouseTarget->release();
  mouseTarget = nil;
  setContentView(nil);
  // The handlers hold a plain pointer to this object, so they go before the Carbon window is
  // disposed of, which could otherwise still call them.
  if (inputHandler) RemoveEventHandler(inputHandler);
  if (drawHandler) RemoveEventHandler(drawHandler);
  if (ownsCarbonWindow && macos::internal::IsWindow(carbonWindow)) DisposeWindow(carbonWindow);
  NSObject::dealloc();
}
