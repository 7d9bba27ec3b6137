#pragma once
// Responders and views.
//
// A view has a frame in its superview's coordinates (points; origin bottom-left, y up,
// unless the superview is flipped: isFlipped YES puts a view's own origin at its top-left
// with y down), retains its subviews, and belongs to the window of its superview chain.
// Marking an area as needing display asks the window to paint it at the loop's next paint
// pass; the window then sends drawRect: to every view that meets the area, parents first,
// with a current NSGraphicsContext in the view's coordinates. Mouse events go to the
// deepest view under the mouse (a press also makes it the first responder when it accepts
// that; its drags and release follow it), keys to the first responder. Tooltip rectangles
// (view coordinates) name an owner (not retained) that the window asks for the text when the
// mouse rests in one. A view registered for NSFilenamesPboardType is asked about file
// drops under it. UI thread.
#include "AppKit/NSGeometry.h"
#include "Foundation/NSArray.h"
#include "Foundation/NSString.h"

#include <vector>

class NSEvent;
class NSWindow;
class NSView;
class NSDraggingInfo;

typedef NSInteger NSToolTipTag;
typedef NSUInteger NSDragOperation;

enum : NSDragOperation
{
  NSDragOperationNone = 0,
  NSDragOperationCopy = 1,
  NSDragOperationLink = 2,
  NSDragOperationGeneric = 4
};

// A responder passes every event it does not take on to its next responder (a view's
// superview), as AppKit's responder chain does.
class NSResponder : public NSObject
{
public:
  virtual NSResponder* nextResponder() const { return nil; }
  virtual BOOL acceptsFirstResponder() { return NO; }
  virtual BOOL becomeFirstResponder() { return YES; }
  virtual BOOL resignFirstResponder() { return YES; }
  virtual void mouseDown(NSEvent* e) { Pass(&NSResponder::mouseDown, e); }
  virtual void mouseUp(NSEvent* e) { Pass(&NSResponder::mouseUp, e); }
  virtual void mouseDragged(NSEvent* e) { Pass(&NSResponder::mouseDragged, e); }
  virtual void rightMouseDown(NSEvent* e) { Pass(&NSResponder::rightMouseDown, e); }
  virtual void rightMouseUp(NSEvent* e) { Pass(&NSResponder::rightMouseUp, e); }
  virtual void rightMouseDragged(NSEvent* e) { Pass(&NSResponder::rightMouseDragged, e); }
  virtual void mouseMoved(NSEvent* e) { Pass(&NSResponder::mouseMoved, e); }
  virtual void scrollWheel(NSEvent* e) { Pass(&NSResponder::scrollWheel, e); }
  virtual void keyDown(NSEvent* e) { Pass(&NSResponder::keyDown, e); }

protected:
  NSResponder() = default;

private:
  void Pass(void (NSResponder::*handler)(NSEvent*), NSEvent* e)
  {
    if (NSResponder* next = nextResponder()) (next->*handler)(e);
  }
};

// What a tooltip rectangle's owner answers.
class NSToolTipOwner
{
public:
  virtual NSString* view_stringForToolTip_point_userData(NSView* view, NSToolTipTag tag, NSPoint point,
                                                         void* userData) = 0;

protected:
  ~NSToolTipOwner() = default;
};

class NSView : public NSResponder
{
public:
  static NSView* alloc();
  NSView* initWithFrame(NSRect frame);

  NSRect frame() const { return viewFrame; }
  NSRect bounds() const { return NSMakeRect(0, 0, viewFrame.size.width, viewFrame.size.height); }
  void setFrame(NSRect frame);
  void setFrameSize(NSSize size);
  void setFrameOrigin(NSPoint origin);

  NSView* superview() const { return parent; }
  NSResponder* nextResponder() const override { return parent; }
  const std::vector<NSView*>& subviews() const { return children; }
  NSWindow* window() const { return viewWindow; }
  void addSubview(NSView* view);
  // Leaves the superview (which releases the view).
  virtual void removeFromSuperview();
  virtual void viewDidMoveToWindow() {}
  BOOL isDescendantOf(NSView* view) const;

  virtual BOOL isFlipped() { return NO; }
  virtual BOOL isOpaque() { return NO; }
  virtual BOOL acceptsFirstMouse(NSEvent*) { return NO; }
  virtual void drawRect(NSRect) {}

  void setNeedsDisplay(BOOL needsDisplay);
  void setNeedsDisplayInRect(NSRect rect);
  // Whether an area waits for the next paint.
  BOOL needsDisplay() const { return !NSIsEmptyRect(pendingDisplay); }
  // The areas marked since the view was made (or they were forgotten), the latest
  // kKeptDisplayRequests of them, for inspection.
  static constexpr size_t kKeptDisplayRequests = 64;
  const std::vector<NSRect>& displayRequests() const { return requests; }
  void forgetDisplayRequests() { requests.clear(); }

  // Nil view: the window's base coordinates.
  NSPoint convertPoint_fromView(NSPoint point, NSView* view) const;
  NSPoint convertPoint_toView(NSPoint point, NSView* view) const;
  NSPoint convertPointToBase(NSPoint point) const { return convertPoint_toView(point, nil); }
  NSPoint convertPointFromBase(NSPoint point) const { return convertPoint_fromView(point, nil); }
  // The deepest view under the point (superview coordinates), or nil.
  NSView* hitTest(NSPoint point);

  NSToolTipTag addToolTipRect_owner_userData(NSRect rect, NSToolTipOwner* owner, void* userData);
  void removeToolTip(NSToolTipTag tag);
  void removeAllToolTips();
  struct ToolTipRect
  {
    NSToolTipTag tag;
    NSRect rect;
    NSToolTipOwner* owner;
    void* userData;
  };
  const std::vector<ToolTipRect>& toolTipRects() const { return toolTips; }

  void registerForDraggedTypes(NSArray* types);
  void unregisterDraggedTypes();
  NSArray* registeredDraggedTypes() const { return draggedTypes; }
  virtual NSDragOperation draggingEntered(NSDraggingInfo*) { return NSDragOperationNone; }
  virtual BOOL performDragOperation(NSDraggingInfo*) { return NO; }

  // The platform's own: the window of the view and its subviews, painting.
  void SetWindow(NSWindow* window);
  NSRect TakePendingDisplay();

protected:
  NSView() = default;
  void dealloc() override;

private:
  // The view's origin and orientation in its window's base coordinates.
  NSPoint OriginInBase() const;
  NSRect viewFrame{};
  NSView* parent = nil;
  std::vector<NSView*> children;
  NSWindow* viewWindow = nil;
  NSRect pendingDisplay{};
  std::vector<NSRect> requests;
  std::vector<ToolTipRect> toolTips;
  NSToolTipTag nextToolTipTag = 1;
  NSArray* draggedTypes = nil;
};

extern NSString* const NSFilenamesPboardType;
