/*
 * Creates, moves, resizes and disposes windows, which live in one list that owns them. A WindowRef
 * is the plain address of a list entry, and most entry points look it up with IsWindow before
 * reading through it. Both ways of making a window end in MakeWindow, which sets up geometry,
 * event target, views and pixels. A size or scale change replaces the pixel surface. Events taken
 * from the queue pass through RouteQueuedEvent, which picks the application, the window or its
 * focused control as the target.
 */
#include "Carbon/MacWindows.h"

#include "internal/EventLoop.h"
#include "internal/Records.h"
#include "internal/WindowSystem.h"
#include "Scripted/ScriptedUser.h"

#include <algorithm>
#include <cmath>

using macos::internal::CheckUIThread;

namespace
{

constexpr SInt16 kDefaultTitleBarHeight = 22;

// Holds windows through unique_ptr so that their addresses stay the same when the vector grows or
// erases entries; each WindowRef depends on that.
std::vector<std::unique_ptr<OpaqueWindowPtr>>& Windows()
{
  static std::vector<std::unique_ptr<OpaqueWindowPtr>> windows;
  return windows;
}

// Holds kUserFocusAuto, null or a window; DisposeWindow puts it back to kUserFocusAuto when its
// window goes, so it does not keep a dead address.
WindowRef& UserFocusWindow()
{
  static WindowRef focus = kUserFocusAuto;
  return focus;
}

// A mouse-down that nobody took focuses the edit-text field under it.
OSStatus WindowStandardBehaviour(WindowRef window, EventRef event)
{
  if (GetEventClass(event) != kEventClassMouse || GetEventKind(event) != kEventMouseDown) return eventNotHandledErr;
  HIViewRef hit = nullptr;
  // A window without a root, a point outside the root and a hit on another kind of view all leave
  // the event unhandled.
  if (!window->root || HIViewGetViewForMouseEvent(window->root, event, &hit) != noErr || !hit ||
      hit->kind != macos::internal::ViewKind::EditText)
    return eventNotHandledErr;
  SetKeyboardFocus(window, hit, kControlEditTextPart);
  return noErr;
}

// Shared by CreateHostWindow and CreateNewWindow, which check the sizes first. Attributes get the
// compositing bit at most; CreateNewWindow stores the full set afterwards.
WindowRef MakeWindow(const macos::WindowDescription& description)
{
  auto window = std::make_unique<OpaqueWindowPtr>();
  WindowRef made = window.get();
  made->attributes = description.composited ? kWindowCompositingAttribute : kWindowNoAttributes;
  // Rect order is top, left, bottom, right: left 100, top 50, width 300 and height 200 give {50,
  // 100, 250, 400}.
  made->content = Rect{description.top, description.left, static_cast<SInt16>(description.top + description.height),
                       static_cast<SInt16>(description.left + description.width)};
  made->titleBarHeight = description.titleBarHeight;
  made->backingScale = description.backingScale;
  made->background = description.background;
  made->port.window = made;
  made->target = macos::internal::MakeEventTarget();
  // Capturing the raw address works because moving the unique_ptr into the list below does not
  // move the window itself.
  made->target->standardBehaviour = [made](EventRef event) { return WindowStandardBehaviour(made, event); };
  made->target->next = [] { return GetApplicationEventTarget(); };
  Windows().push_back(std::move(window));
  // Other windows start with no root or content view, which is why code that uses these fields
  // tests them for null.
  if (description.composited)
  {
    const HIRect whole = CGRectMake(0, 0, description.width, description.height);
    made->root = macos::internal::MakeView(macos::internal::ViewKind::Root, made, whole);
    made->contentView = macos::internal::MakeView(macos::internal::ViewKind::Content, made, whole);
    made->contentView->id = kHIViewWindowContentID;
    HIViewAddSubview(made->root, made->contentView);
  }
  // Needs the content size, scale and background set above.
  macos::internal::ResetPixels(made);
  return made;
}

}  // namespace

namespace macos
{
namespace internal
{

// Compares addresses and never reads through the argument, so it can be asked about null,
// kUserFocusAuto or a window already disposed.
bool IsWindow(WindowRef window)
{
  return window && std::any_of(Windows().begin(), Windows().end(),
                               [window](const std::unique_ptr<OpaqueWindowPtr>& w) { return w.get() == window; });
}

// Walks the live list itself, so the visitor must not create or dispose windows: that would
// invalidate the iteration.
void ForEachWindow(const std::function<void(WindowRef)>& visit)
{
  for (auto& window : Windows()) visit(window.get());
}

// Pixel size is the content size times the scale, rounded to nearest with halves going up: 101
// points at scale 1.5 are 151.5, so 152 pixels. A new surface is made instead of clearing the old
// one, so a holder of the old surface keeps its pixels.
void ResetPixels(WindowRef window)
{
  const int width = static_cast<int>(std::lround(window->Width() * window->backingScale));
  const int height = static_cast<int>(std::lround(window->Height() * window->backingScale));
  window->surface = std::make_shared<PixelSurface>();
  window->surface->Reset(std::max(width, 0), std::max(height, 0), window->background);
}

// An event whose window was disposed in the meantime is dropped. A null window means the
// application target. Keyboard events start at the window's focused control when there is one;
// other events start at the window.
void RouteQueuedEvent(EventRef event, WindowRef window)
{
  if (window && !IsWindow(window)) return;
  EventTargetRef target = window ? window->target.get() : GetApplicationEventTarget();
  if (window && GetEventClass(event) == kEventClassKeyboard && window->focus) target = window->focus->target.get();
  DispatchEvent(event, target);
}

}  // namespace internal

WindowRef CreateHostWindow(const WindowDescription& description)
{
  CheckUIThread("CreateHostWindow");
  // Written as a negated comparison so that a NaN scale is refused along with zero and negative
  // ones.
  if (description.width < 0 || description.height < 0 || !(description.backingScale > 0)) return nullptr;
  return MakeWindow(description);
}

void SetWindowBackingScale(WindowRef window, double scale)
{
  CheckUIThread("SetWindowBackingScale");
  if (!internal::IsWindow(window) || !(scale > 0)) return;
  window->backingScale = scale;
  internal::ResetPixels(window);
}

double GetWindowBackingScale(WindowRef window)
{
  return internal::IsWindow(window) ? window->backingScale : 1.0;
}

void InvalidateWindow(WindowRef window)
{
  CheckUIThread("InvalidateWindow");
  if (internal::IsWindow(window)) internal::AddPaintArea(window, CGRectMake(0, 0, window->Width(), window->Height()));
}

long PaintCount(WindowRef window)
{
  return internal::IsWindow(window) ? window->paintCount : 0;
}

}  // namespace macos

OSStatus CreateNewWindow(WindowClass windowClass, WindowAttributes attributes, const Rect* contentBounds,
                         WindowRef* window)
{
  CheckUIThread("CreateNewWindow");
  if (!contentBounds || !window || contentBounds->right < contentBounds->left ||
      contentBounds->bottom < contentBounds->top)
    return paramErr;
  if (windowClass != kDocumentWindowClass) return errUnrecognizedWindowClass;
  macos::WindowDescription description;
  description.left = contentBounds->left;
  description.top = contentBounds->top;
  description.width = static_cast<SInt16>(contentBounds->right - contentBounds->left);
  description.height = static_cast<SInt16>(contentBounds->bottom - contentBounds->top);
  // The description carries only this one bit, so the caller's complete attributes are written
  // over the window's once it is made.
  description.composited = (attributes & kWindowCompositingAttribute) != 0;
  description.titleBarHeight = kDefaultTitleBarHeight;
  *window = MakeWindow(description);
  (*window)->attributes = attributes;
  return noErr;
}

// The order matters: queued events, the user focus and the views are dealt with while the window
// still exists, and erasing the list entry then frees it. An unknown or already disposed window is
// ignored.
void DisposeWindow(WindowRef window)
{
  CheckUIThread("DisposeWindow");
  if (!macos::internal::IsWindow(window)) return;
  macos::internal::DropQueuedEvents(window);
  if (UserFocusWindow() == window) UserFocusWindow() = kUserFocusAuto;
  macos::internal::DisposeViews(window);
  auto& windows = Windows();
  windows.erase(std::remove_if(windows.begin(), windows.end(),
                               [window](const std::unique_ptr<OpaqueWindowPtr>& w) { return w.get() == window; }),
                windows.end());
}

OSStatus GetWindowAttributes(WindowRef window, WindowAttributes* attributes)
{
  CheckUIThread("GetWindowAttributes");
  if (!macos::internal::IsWindow(window) || !attributes) return errInvalidWindowRef;
  *attributes = window->attributes;
  return noErr;
}

OSStatus GetWindowBounds(WindowRef window, WindowRegionCode region, Rect* bounds)
{
  CheckUIThread("GetWindowBounds");
  if (!macos::internal::IsWindow(window) || !bounds) return errInvalidWindowRef;
  const Rect& content = window->content;
  // The title bar sits on top of the content: content top 122 with a bar of 22 gives a structure
  // top of 100. The other three sides are shared.
  const auto titleTop = static_cast<SInt16>(content.top - window->titleBarHeight);
  switch (region)
  {
  case kWindowContentRgn: *bounds = content; return noErr;
  case kWindowStructureRgn: *bounds = Rect{titleTop, content.left, content.bottom, content.right}; return noErr;
  case kWindowTitleBarRgn: *bounds = Rect{titleTop, content.left, content.top, content.right}; return noErr;
  default: return paramErr;
  }
}

OSStatus SetWindowBounds(WindowRef window, WindowRegionCode region, const Rect* bounds)
{
  CheckUIThread("SetWindowBounds");
  if (!macos::internal::IsWindow(window) || !bounds || bounds->right < bounds->left || bounds->bottom < bounds->top)
    return errInvalidWindowRef;
  // Either region is reduced to content bounds; for the structure only the top moves, down by the
  // title bar height.
  Rect content = *bounds;
  if (region == kWindowStructureRgn)
    content.top = static_cast<SInt16>(bounds->top + window->titleBarHeight);
  else if (region != kWindowContentRgn)
    return paramErr;
  // Catches a structure shorter than its title bar: top 100, bottom 110 and a bar of 22 would put
  // the content top at 122, below its bottom.
  if (content.bottom < content.top) return paramErr;
  // Compared before the new bounds are stored, while Width() and Height() still give the old size.
  // A plain move skips the block below and keeps its pixels.
  const bool resized =
      content.right - content.left != window->Width() || content.bottom - content.top != window->Height();
  window->content = content;
  if (resized)
  {
    const HIRect whole = CGRectMake(0, 0, window->Width(), window->Height());
    if (window->root) HIViewSetFrame(window->root, &whole);
    if (window->contentView) HIViewSetFrame(window->contentView, &whole);
    macos::internal::ResetPixels(window);
    macos::internal::AddPaintArea(window, whole);
  }
  return noErr;
}

// The outline is written only on success; a null outline gives paramErr whatever the window and
// region are.
OSStatus GetWindowRegion(WindowRef window, WindowRegionCode region, RgnHandle outline)
{
  Rect bounds;
  const OSStatus status = GetWindowBounds(window, region, &bounds);
  if (status == noErr && outline) RectRgn(outline, &bounds);
  return outline ? status : paramErr;
}

CGrafPtr GetWindowPort(WindowRef window)
{
  CheckUIThread("GetWindowPort");
  return macos::internal::IsWindow(window) ? &window->port : nullptr;
}

EventTargetRef GetWindowEventTarget(WindowRef window)
{
  CheckUIThread("GetWindowEventTarget");
  return macos::internal::IsWindow(window) ? window->target.get() : nullptr;
}

void ShowWindow(WindowRef window)
{
  if (macos::internal::IsWindow(window)) window->visible = true;
}

void HideWindow(WindowRef window)
{
  if (macos::internal::IsWindow(window)) window->visible = false;
}

Boolean IsWindowVisible(WindowRef window)
{
  return macos::internal::IsWindow(window) && window->visible;
}

OSStatus SetUserFocusWindow(WindowRef window)
{
  CheckUIThread("SetUserFocusWindow");
  // Counts every call, including those refused on the next line.
  ++macos::internal::GetRecords().userFocusCalls;
  // kUserFocusAuto and null are both accepted without being in the window list.
  if (window != kUserFocusAuto && window && !macos::internal::IsWindow(window)) return errInvalidWindowRef;
  UserFocusWindow() = window;
  return noErr;
}

WindowRef GetUserFocusWindow()
{
  return UserFocusWindow();
}
