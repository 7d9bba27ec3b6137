#pragma once
// The objects behind windows, ports, regions and views, and the window system's shared
// operations.
#include "Carbon/HIView.h"
#include "internal/Events.h"
#include "internal/PixelSurface.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct OpaqueRgnHandle
{
  OpaqueRgnHandle();
  ~OpaqueRgnHandle();
  OpaqueRgnHandle(const OpaqueRgnHandle&) = delete;
  OpaqueRgnHandle& operator=(const OpaqueRgnHandle&) = delete;

  Rect bounds{0, 0, 0, 0};
};

struct OpaqueGrafPtr
{
  WindowRef window = nullptr;
  SInt16 originLeft = 0;  // local coordinates of the content's top-left
  SInt16 originTop = 0;
};

namespace macos
{
namespace internal
{

enum class ViewKind
{
  Root,
  Content,
  UserPane,
  EditText
};

struct EditTextState
{
  std::u16string text;
  SInt16 selectionStart = 0;
  SInt16 selectionEnd = 0;
  bool singleLine = false;
  bool password = false;
  ControlFontStyleRec style{};
};

}  // namespace internal
}  // namespace macos

struct OpaqueControlRef
{
  OpaqueControlRef() = default;
  ~OpaqueControlRef()
  {
    if (target) target->ownerGone = true;
  }
  OpaqueControlRef(const OpaqueControlRef&) = delete;
  OpaqueControlRef& operator=(const OpaqueControlRef&) = delete;

  macos::internal::ViewKind kind = macos::internal::ViewKind::UserPane;
  WindowRef window = nullptr;
  ControlRef superview = nullptr;
  std::vector<ControlRef> subviews;
  HIRect frame{};
  bool visible = true;
  UInt32 features = 0;
  HIViewID id{0, 0};
  std::shared_ptr<OpaqueEventTargetRef> target;
  std::unique_ptr<macos::internal::EditTextState> edit;
};

struct OpaqueWindowPtr
{
  OpaqueWindowPtr() = default;
  ~OpaqueWindowPtr()
  {
    if (target) target->ownerGone = true;
  }
  OpaqueWindowPtr(const OpaqueWindowPtr&) = delete;
  OpaqueWindowPtr& operator=(const OpaqueWindowPtr&) = delete;

  WindowAttributes attributes = 0;
  Rect content{0, 0, 0, 0};  // global
  SInt16 titleBarHeight = 22;
  double backingScale = 1.0;
  bool visible = true;
  macos::PixelRGBA background;
  std::shared_ptr<macos::internal::PixelSurface> surface = std::make_shared<macos::internal::PixelSurface>();
  OpaqueGrafPtr port;
  std::shared_ptr<OpaqueEventTargetRef> target;
  std::vector<std::unique_ptr<OpaqueControlRef>> views;  // every view of the window, owned
  ControlRef root = nullptr;
  ControlRef contentView = nullptr;
  ControlRef focus = nullptr;
  bool needsPaint = false;
  HIRect paintArea{};  // content coordinates, points
  long paintCount = 0;

  bool Composited() const { return (attributes & kWindowCompositingAttribute) != 0; }
  SInt16 Width() const { return static_cast<SInt16>(content.right - content.left); }
  SInt16 Height() const { return static_cast<SInt16>(content.bottom - content.top); }
};

namespace macos
{
namespace internal
{

bool IsWindow(WindowRef window);
void ForEachWindow(const std::function<void(WindowRef)>& visit);
// The view's frame in its window's content coordinates (points).
HIRect FrameInContent(ControlRef view);
// Makes a view owned by the window (or, with none, by the platform until it joins one).
ControlRef MakeView(ViewKind kind, WindowRef window, const HIRect& frame);
// Moves the view (and its subviews) to the window, which then owns them.
void AdoptView(ControlRef view, WindowRef window);
// Frees every view of a window.
void DisposeViews(WindowRef window);
// Joins the rectangle (content coordinates) to the window's area to paint.
void AddPaintArea(WindowRef window, const HIRect& area);
// Draws the window's visible views that meet the area now.
void PaintWindow(WindowRef window, const HIRect& area);
// The new pixels of a window at its present size and scale.
void ResetPixels(WindowRef window);
HIRect UnionRect(const HIRect& a, const HIRect& b);
HIRect IntersectRect(const HIRect& a, const HIRect& b);
bool EmptyRect(const HIRect& rect);
// The editing a field does with a key its handlers left.
OSStatus EditTextStandardKey(ControlRef field, EventRef event);
// The field's own look: a white box with a grey edge and, while focused, a caret.
void DrawEditText(ControlRef field, CGContextRef context);
// A context over the window's pixels with the given transform and clip (device pixels).
CGContextRef MakeWindowContext(WindowRef window, const CGAffineTransform& ctm, const DeviceRect& clip);

}  // namespace internal
}  // namespace macos
