/*
 * Connects an AppKit view to a drawing surface in both directions. Mouse events pass through
 * OnMouse, which converts position and modifiers before the surface is called; keys reuse the last
 * mouse position. The other way, a timer polls the surface for dirty areas, AppKit answers the
 * marked areas with drawRect, and that paints through the surface. mGraphics is the shared switch:
 * once it is null, mouse and key events, ticks and paints do nothing. Teardown can start here or
 * in IGraphicsMac::CloseWindow, and whichever begins clears mGraphics before calling the other, so
 * that the call does not come back.
 */
#include "IGraphicsCocoa.h"

#include "IControl.h"
#include "IGraphicsMac.h"
#include "KeysAndMenus.h"

namespace
{
// Modifier bits of an AppKit event.
constexpr NSEventModifierFlags kShiftFlag = 1ul << 17;
constexpr NSEventModifierFlags kControlFlag = 1ul << 18;
constexpr NSEventModifierFlags kOptionFlag = 1ul << 19;
constexpr NSEventModifierFlags kCommandFlag = 1ul << 20;

// The view point's offset from the surface pixel it reaches.
constexpr int kPointOffsetX = 2;
constexpr int kPointOffsetY = 3;

// The command key counts as the right button only for left-button events.
IMouseMod Modifiers(NSEvent* event, bool leftButton)
{
  // A command-click with the left button sets both button flags, while a right-button event sets
  // only the right one.
  const NSEventModifierFlags flags = event->modifierFlags();
  const bool command = (flags & kCommandFlag) != 0;
  return IMouseMod(leftButton, leftButton ? command : true, (flags & kShiftFlag) != 0, (flags & kControlFlag) != 0,
                   (flags & kOptionFlag) != 0, false);
}

bool HasFileNames(NSDraggingInfo* info)
{
  // A null info or pasteboard counts as no files, so both drag handlers can ask this first.
  NSPasteboard* pasteboard = info ? info->draggingPasteboard() : nil;
  return pasteboard && pasteboard->types()->containsString(NSFilenamesPboardType);
}
}  // namespace

NSString* ToNSString(const char* s)
{
  return NSString::stringWithCString_encoding(s, NSUTF8StringEncoding);
}

IGraphicsCocoa_vQuorlin_rtas* IGraphicsCocoa_vQuorlin_rtas::alloc()
{
  return new IGraphicsCocoa_vQuorlin_rtas();
}

IGraphicsCocoa_vQuorlin_rtas* IGraphicsCocoa_vQuorlin_rtas::init()
{
  mGraphics = nullptr;
  mTimer = nil;
  mPrevX = mPrevY = 0;
  return this;
}

IGraphicsCocoa_vQuorlin_rtas* IGraphicsCocoa_vQuorlin_rtas::initWithIGraphics(IGraphicsMac* graphics)
{
  mGraphics = graphics;
  NSView::initWithFrame(NSMakeRect(0, 0, graphics->Width(), graphics->Height()));
  StartTimer(graphics->FPS());
  if (graphics->DropEnabled()) registerForDraggedTypes(NSArray::arrayWithObject(NSFilenamesPboardType));
  return this;
}

void IGraphicsCocoa_vQuorlin_rtas::StartTimer(int fps)
{
  // The run loop retains the timer and the timer retains this view as its target, so the view
  // stays alive until killTimer invalidates it. At 25 frames a second the interval is 0.04 s.
  mTimer = NSTimer::timerWithTimeInterval_target_selector_userInfo_repeats(
      1.0 / fps, this, Selector(&IGraphicsCocoa_vQuorlin_rtas::onTimer), nil, YES);
  // The common modes keep ticks coming while AppKit tracks a menu or a drag, when the default mode
  // is not served.
  NSRunLoop::currentRunLoop()->addTimer_forMode(mTimer, kCFRunLoopCommonModes);
}

void IGraphicsCocoa_vQuorlin_rtas::killTimer()
{
  if (mTimer) mTimer->invalidate();
  mTimer = nil;
}

void IGraphicsCocoa_vQuorlin_rtas::removeFromSuperview()
{
  // CloseWindow gives up the surface's reference and the superview gives up its own, so this extra
  // one keeps the object alive to the last line.
  retain();
  endUserInput();
  if (IGraphicsMac* graphics = mGraphics)
  {
    // Cleared before CloseWindow, which would otherwise find a bound view and call this method
    // again.
    mGraphics = nullptr;
    graphics->CloseWindow();
  }
  NSView::removeFromSuperview();
  release();
}

void IGraphicsCocoa_vQuorlin_rtas::UpdateFPS(int fps)
{
  // The old timer has to go first: StartTimer overwrites mTimer, and a timer still running could
  // then no longer be stopped.
  killTimer();
  StartTimer(fps);
  if (mGraphics) mGraphics->SetFPS(fps);
}

void IGraphicsCocoa_vQuorlin_rtas::SetWindowTransparency(int alpha)
{
  if (!window()) return;
  // Maps 0 to 255 onto 0.0 to 1.0, so 51 gives 0.2.
  window()->setAlphaValue(static_cast<float>(alpha) / 255.0f);
  window()->setOpaque(NO);
}

void IGraphicsCocoa_vQuorlin_rtas::registerToolTip(IRECT* rect)
{
  // AppKit asks for the text only when a tooltip is due, so a control's changed text needs no new
  // registration.
  addToolTipRect_owner_userData(ToViewRect(*rect), this, nullptr);
}

NSRect IGraphicsCocoa_vQuorlin_rtas::ToViewRect(const IRECT& rect) const
{
  const int height = mGraphics ? mGraphics->Height() : static_cast<int>(frame().size.height);
  // Both edges of an IRECT belong to it, hence the added ones. On a surface 100 high, left 5, top
  // 10, right 14, bottom 19 gives origin (5, 80) and size 10 by 10.
  return NSMakeRect(rect.left, height - 1 - rect.bottom, rect.right - rect.left + 1, rect.bottom - rect.top + 1);
}

void IGraphicsCocoa_vQuorlin_rtas::onTimer(NSObject* timer)
{
  // A late tick from a timer that UpdateFPS has replaced no longer matches mTimer and is dropped.
  if (timer != mTimer || !mGraphics) return;
  IRECT dirty;
  if (mGraphics->IsDirty(&dirty)) setNeedsDisplayInRect(ToViewRect(dirty));
}

void IGraphicsCocoa_vQuorlin_rtas::drawRect(NSRect rect)
{
  if (!mGraphics) return;
  const int height = mGraphics->Height();
  const int x = static_cast<int>(rect.origin.x);
  const int y = static_cast<int>(rect.origin.y);
  // Flips y back: at a height of 100, origin (5, 80) and size 10 by 10 become left 5, top 10,
  // right 15, bottom 20.
  IRECT area(x, height - (y + static_cast<int>(rect.size.height)), x + static_cast<int>(rect.size.width), height - y);
  mGraphics->Draw(&area);
}

void IGraphicsCocoa_vQuorlin_rtas::viewDidMoveToWindow()
{
  // AppKit also calls this when the view leaves its window, and then there is nothing to set up.
  if (!window()) return;
  window()->makeFirstResponder(this);
  // Windows do not deliver mouse-moved events by default, and mouseMoved depends on them.
  window()->setAcceptsMouseMovedEvents(YES);
}

void IGraphicsCocoa_vQuorlin_rtas::getMouseXY_x_y(NSEvent* event, int* x, int* y)
{
  if (!mGraphics) return;
  // With a surface 100 high, the view point (12.7, 30.2) gives x = 12 - 2 = 10 and y = 100 - 30 -
  // 3 = 67.
  const NSPoint p = convertPoint_fromView(event->locationInWindow(), nil);
  *x = mPrevX = static_cast<int>(p.x) - kPointOffsetX;
  *y = mPrevY = mGraphics->Height() - static_cast<int>(p.y) - kPointOffsetY;
}

template <class Call>
void IGraphicsCocoa_vQuorlin_rtas::OnMouse(NSEvent* event, bool leftButton, Call call)
{
  if (!mGraphics) return;
  int x = 0, y = 0;
  getMouseXY_x_y(event, &x, &y);
  IMouseMod mod = Modifiers(event, leftButton);
  call(x, y, &mod);
}

// A control-command click on a parameter's control is the host's automation click: its
// Carbon event goes to the host window behind the child window.
void IGraphicsCocoa_vQuorlin_rtas::mouseDown(NSEvent* event)
{
  OnMouse(event, true, [this, event](int x, int y, IMouseMod* mod) {
    // Such a click ends here even if no host window is found, so the surface gets no press for it.
    if (mod->control && mod->right && mGraphics->GetParamIdxForPTAutomation(x, y) >= 0)
    {
      NSWindow* host = window() ? window()->parentWindow() : nil;
      if (host && host->windowRef() && event->eventRef())
        SendEventToEventTarget(event->eventRef(), GetWindowEventTarget(host->windowRef()));
      return;
    }
    // A third quick click also counts as a double click.
    if (event->clickCount() >= 2)
      mGraphics->OnMouseDblClick(x, y, mod);
    else
      mGraphics->OnMouseDown(x, y, mod);
  });
}

void IGraphicsCocoa_vQuorlin_rtas::mouseUp(NSEvent* event)
{
  OnMouse(event, true, [this](int x, int y, IMouseMod* mod) { mGraphics->OnMouseUp(x, y, mod); });
}

void IGraphicsCocoa_vQuorlin_rtas::mouseDragged(NSEvent* event)
{
  OnMouse(event, true, [this](int x, int y, IMouseMod* mod) {
    // With a text field open the drag still updates the key position, but the surface does not see
    // it.
    if (!mTextFieldView) mGraphics->OnMouseDrag(x, y, mod);
  });
}

void IGraphicsCocoa_vQuorlin_rtas::rightMouseDown(NSEvent* event)
{
  OnMouse(event, false, [this](int x, int y, IMouseMod* mod) { mGraphics->OnMouseDown(x, y, mod); });
}

void IGraphicsCocoa_vQuorlin_rtas::rightMouseUp(NSEvent* event)
{
  OnMouse(event, false, [this](int x, int y, IMouseMod* mod) { mGraphics->OnMouseUp(x, y, mod); });
}

void IGraphicsCocoa_vQuorlin_rtas::rightMouseDragged(NSEvent* event)
{
  OnMouse(event, false, [this](int x, int y, IMouseMod* mod) {
    if (!mTextFieldView) mGraphics->OnMouseDrag(x, y, mod);
  });
}

void IGraphicsCocoa_vQuorlin_rtas::mouseMoved(NSEvent* event)
{
  OnMouse(event, true, [this](int x, int y, IMouseMod* mod) { mGraphics->OnMouseOver(x, y, mod); });
}

// Only a horizontal scroll turns by its horizontal delta.
void IGraphicsCocoa_vQuorlin_rtas::scrollWheel(NSEvent* event)
{
  OnMouse(event, true, [this, event](int x, int y, IMouseMod* mod) {
    endUserInput();
    // The cast drops fractions: a vertical delta of 0.6 counts as 0, and a horizontal one of -2.3
    // then gives d = -2.
    int d = static_cast<int>(event->deltaY());
    if (d == 0) d = static_cast<int>(event->deltaX());
    mGraphics->OnMouseWheel(x, y, mod, d);
  });
}

// A key the surface does not take goes back to the host: its main window becomes the key
// window and gets the event again.
void IGraphicsCocoa_vQuorlin_rtas::keyDown(NSEvent* event)
{
  if (!mGraphics) return;
  NSString* characters = event->charactersIgnoringModifiers();
  // A dead key reports no characters, so it stops here and is not passed to the host either.
  if (!characters || characters->length() != 1) return;
  const int key = KeyNumber(event->keyCode(), characters->characterAtIndex(0));
  if (key != kNoKey && mGraphics->OnKeyDown(mPrevX, mPrevY, key)) return;
  NSApplication* application = NSApplication::sharedApplication();
  if (NSWindow* main = application->mainWindow()) main->makeKeyWindow();
  application->postEvent_atStart(application->currentEvent(), YES);
}

NSString* IGraphicsCocoa_vQuorlin_rtas::view_stringForToolTip_point_userData(NSView*, NSToolTipTag, NSPoint, void*)
{
  IControl* control = mGraphics ? mGraphics->GetControl(mGraphics->GetMouseOver()) : nullptr;
  const char* tooltip = control ? control->GetTooltip() : nullptr;
  NSString* text = tooltip && *tooltip ? ToNSString(tooltip) : nil;
  return text ? text : NSString::string();
}

NSDragOperation IGraphicsCocoa_vQuorlin_rtas::draggingEntered(NSDraggingInfo* info)
{
  return HasFileNames(info) ? NSDragOperationGeneric : NSDragOperationNone;
}

// An empty file list drops nothing.
BOOL IGraphicsCocoa_vQuorlin_rtas::performDragOperation(NSDraggingInfo* info)
{
  if (!HasFileNames(info) || !mGraphics) return YES;
  NSArray* files = info->draggingPasteboard()->propertyListForType(NSFilenamesPboardType);
  // Of several dragged files only the first is delivered.
  auto* path = files ? dynamic_cast<NSString*>(files->firstObject()) : nullptr;
  if (!path) return YES;
  const NSPoint p = convertPoint_fromView(info->draggingLocation(), nil);
  mGraphics->OnDrop(path->UTF8String(), static_cast<int>(p.x) - kPointOffsetX,
                    mGraphics->Height() - static_cast<int>(p.y) - kPointOffsetY);
  return YES;
}

CustomCocoaWindow_vQuorlin_rtas* CustomCocoaWindow_vQuorlin_rtas::alloc()
{
  return new CustomCocoaWindow_vQuorlin_rtas();
}
