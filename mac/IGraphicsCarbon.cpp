/*
 * Connects an IGraphicsMac surface to Carbon. Both event handlers and the timer carry this object
 * as user data; MainEventHandler sorts events by class, and the instance methods translate
 * positions, buttons and keys before calling the surface. The timer asks for repaints, while the
 * drawing itself happens in OnDraw, which lends the surface a context for the length of one Draw
 * call. Mouse moves choose the control whose help tag is due, and the timer counts down its delay
 * and its time on screen. While textEntryView is set, clicks, drags, wheel turns and keys are
 * treated differently.
 */
#include "IGraphicsCarbon.h"

#include "IGraphicsMac.h"
#include "KeysAndMenus.h"

namespace
{
// The user pane: embedding, focus and tracking; in a window with compositing also opaque
// and without special parts.
constexpr UInt32 kPaneFeatures = kControlSupportsEmbedding | kControlSupportsFocus | kControlHandlesTracking;
constexpr UInt32 kCompositedPaneFeatures =
    kPaneFeatures | kHIViewFeatureIsOpaque | kHIViewFeatureDoesNotUseSpecialParts;

const EventTypeSpec kPaneEvents[] = {{kEventClassControl, kEventControlDraw}};
const EventTypeSpec kWindowEvents[] = {
    {kEventClassMouse, kEventMouseDown},         {kEventClassMouse, kEventMouseUp},
    {kEventClassMouse, kEventMouseMoved},        {kEventClassMouse, kEventMouseDragged},
    {kEventClassMouse, kEventMouseWheelMoved},   {kEventClassKeyboard, kEventRawKeyDown},
    {kEventClassWindow, kEventWindowDeactivated}};

// Takes the length from the array's type, so the count given to Carbon follows the table when
// events are added.
template <size_t N>
constexpr ItemCount Count(const EventTypeSpec (&)[N])
{
  return N;
}

// Help tags: shown after 1.5 s over a control, hidden again after 10 s, placed below the
// pointer on the side that the tag side code 19 names.
constexpr int kTagDelayHalfSeconds = 3;
constexpr int kTagShownSeconds = 10;
constexpr int kTagBelowPointer = 23;
constexpr HMTagDisplaySide kTagSide = 19;

// Callers that ignore the result initialise their variable first, so an absent parameter leaves
// them with that default.
template <class T>
bool ReadParam(EventRef event, EventParamName name, EventParamType type, T* value)
{
  return GetEventParameter(event, name, type, nullptr, sizeof(T), nullptr, value) == noErr;
}
}  // namespace

IGraphicsCarbon::IGraphicsCarbon(IGraphicsMac* graphicsMac, WindowRef window, ControlRef parentControl,
                                 short leftOffset, short topOffset)
  : graphicsMac(graphicsMac), window(window), leftOffset(leftOffset), topOffset(topOffset)
{
  WindowAttributes attributes = kWindowNoAttributes;
  GetWindowAttributes(window, &attributes);
  // Decided once here; the pane's features, its embedding, its painting and its repaint requests
  // all depend on it.
  isComposited = (attributes & kWindowCompositingAttribute) != 0;

  const int w = graphicsMac->Width();
  const int h = graphicsMac->Height();
  // A QuickDraw Rect is ordered top, left, bottom, right, hence the height before the width.
  const Rect bounds{0, 0, static_cast<SInt16>(h), static_cast<SInt16>(w)};
  CreateUserPaneControl(window, &bounds, isComposited ? kCompositedPaneFeatures : kPaneFeatures, &view);

  InstallEventHandler(GetControlEventTarget(view), MainEventHandler, Count(kPaneEvents), kPaneEvents, this,
                      &controlHandler);
  InstallEventHandler(GetWindowEventTarget(window), MainEventHandler, Count(kWindowEvents), kWindowEvents, this,
                      &windowHandler);
  // The interval is in seconds: 25 frames a second gives 0.04.
  InstallEventLoopTimer(GetMainEventLoop(), 0.0, 1.0 / graphicsMac->FPS(), TimerHandler, this, &timer);

  OSStatus embedded = noErr;
  if (isComposited)
  {
    HIViewRef parent = parentControl;
    if (!parent) HIViewFindByID(HIViewGetRoot(window), kHIViewWindowContentID, &parent);
    embedded = HIViewAddSubview(parent, view);
  }
  else
  {
    ControlRef parent = parentControl;
    // A window may have no root control yet; EmbedControl needs one to embed into, so it is made
    // on demand.
    if (!parent && GetRootControl(window, &parent) != noErr) CreateRootControl(window, &parent);
    embedded = EmbedControl(view, parent);
  }
  if (embedded == noErr) SizeControl(view, static_cast<SInt16>(w), static_cast<SInt16>(h));
}

IGraphicsCarbon::~IGraphicsCarbon()
{
  // Taken apart here and not through EndUserInput(), which would also repaint the pane and reset
  // cursor and focus. The key handler goes first because it uses this object.
  if (textEntryView)
  {
    RemoveEventHandler(textEntryHandler);
    textEntryHandler = nullptr;
    DisposeTextField();
    editedControl = nullptr;
    editedParam = nullptr;
  }
  tagCountdown = 0;
  HideHelpTag();
  // The timer and the handlers hold a pointer to this object, so none of them may outlive it.
  RemoveEventLoopTimer(timer);
  RemoveEventHandler(controlHandler);
  RemoveEventHandler(windowHandler);
  timer = nullptr;
  view = nullptr;
}

bool IGraphicsCarbon::Resize(int width, int height)
{
  if (!window || !view) return false;
  Rect content{};
  GetWindowBounds(window, kWindowContentRgn, &content);
  // The content's top-left corner stays put: a left edge of 100 and a width of 600 put the right
  // edge at 700.
  content.right = static_cast<SInt16>(content.left + width);
  content.bottom = static_cast<SInt16>(content.top + height);
  SetWindowBounds(window, kWindowContentRgn, &content);
  const HIRect frame = CGRectMake(0.0, 0.0, width, height);
  return HIViewSetFrame(view, &frame) == noErr;
}

// UI thread, from the event loop: the pane's paints and the window's input.
OSStatus IGraphicsCarbon::MainEventHandler(EventHandlerCallRef handlerCall, EventRef event, void* userData)
{
  auto* self = static_cast<IGraphicsCarbon*>(userData);
  const EventKind kind = GetEventKind(event);
  switch (GetEventClass(event))
  {
  // Returning eventNotHandledErr lets Carbon offer the event to the next handler.
  case kEventClassControl: return kind == kEventControlDraw ? self->OnDraw(event) : eventNotHandledErr;
  case kEventClassMouse: return self->OnMouse(handlerCall, event);
  case kEventClassKeyboard: return kind == kEventRawKeyDown ? self->OnKeyDown(event) : eventNotHandledErr;
  case kEventClassWindow:
    return kind == kEventWindowDeactivated ? self->OnWindowDeactivated(event) : eventNotHandledErr;
  default: return eventNotHandledErr;
  }
}

// The area to paint, then the surface's Draw, which ends by copying the back buffer into
// the context kept for the paint.
OSStatus IGraphicsCarbon::OnDraw(EventRef event)
{
  const int w = graphicsMac->Width();
  const int h = graphicsMac->Height();
  IRECT all(0, 0, w, h);
  IRECT area = all;
  RgnHandle region = nullptr;
  // The region is the part that needs painting; without one the area stays the whole editor.
  if (ReadParam(event, kEventParamRgnHandle, typeQDRgnHandle, &region) && region)
  {
    Rect bounds{};
    GetRegionBounds(region, &bounds);
    area = IRECT(bounds.left, bounds.top, bounds.right, bounds.bottom);
  }

  if (isComposited)
  {
    ReadParam(event, kEventParamCGContextRef, typeCGContextRef, &context);
    if (context)
    {
      // Origin at the pane's bottom-left with y upwards, as the copy expects.
      CGContextTranslateCTM(context, 0.0, h);
      // Together with the translation this maps y to h - y: with h at 200, 30 becomes 170.
      CGContextScaleCTM(context, 1.0, -1.0);
    }
    graphicsMac->Draw(&area);
    // The context is only good for this paint, so GetCGContext() returns null between paints.
    context = nullptr;
  }
  else
  {
    CGrafPtr port = nullptr;
    ReadParam(event, kEventParamGrafPort, typeGrafPtr, &port);
    // Without compositing the pane paints into a QuickDraw port. The Quartz context begun on it
    // has to be ended on the same port once the surface has drawn.
    QDBeginCGContext(port, &context);
    Rect bounds{};
    GetPortBounds(port, &bounds);
    const int portWidth = bounds.right - bounds.left;
    // Centres the editor in a wider port: 700 against 600 shifts it by 50. A narrower port gets no
    // shift.
    const int dx = portWidth < w ? 0 : static_cast<int>(0.5 * (portWidth - w));
    if (context) CGContextTranslateCTM(context, bounds.left + dx, -bounds.top);
    // The whole editor is painted here; the region's bounds only matter with compositing.
    graphicsMac->Draw(&all);
    QDEndCGContext(port, &context);
    context = nullptr;
  }
  return noErr;
}

// Window coordinates (title bar included) to editor pixels.
void IGraphicsCarbon::MousePosition(EventRef event, int* x, int* y)
{
  HIPoint where{0.0, 0.0};
  ReadParam(event, kEventParamWindowMouseLocation, typeHIPoint, &where);
  Rect titleBar{};
  // The bounds are in screen coordinates, so only the height is used. With a title bar of 22 and a
  // top offset of 10, a window y of 132 becomes 100.
  GetWindowBounds(window, kWindowTitleBarRgn, &titleBar);
  *x = static_cast<int>(where.x - leftOffset);
  *y = static_cast<int>(where.y - topOffset - (titleBar.bottom - titleBar.top));
}

IMouseMod IGraphicsCarbon::MouseModifiers(EventRef event)
{
  UInt32 keys = 0;
  EventMouseButton button = 0;
  ReadParam(event, kEventParamKeyModifiers, typeUInt32, &keys);
  ReadParam(event, kEventParamMouseButton, typeMouseButton, &button);
  // Command with the primary button counts as a right click. The first flag below is true whatever
  // the button, so a right click has to be told by the second.
  const bool right =
      button == kEventMouseButtonSecondary || (button == kEventMouseButtonPrimary && (keys & cmdKey) != 0);
  return IMouseMod(true, right, (keys & shiftKey) != 0, (keys & controlKey) != 0, (keys & optionKey) != 0, false);
}

OSStatus IGraphicsCarbon::OnMouse(EventHandlerCallRef handlerCall, EventRef event)
{
  int x = 0, y = 0;
  MousePosition(event, &x, &y);
  IMouseMod mod = MouseModifiers(event);
  switch (GetEventKind(event))
  {
  case kEventMouseDown: return OnMouseDown(handlerCall, event, x, y, &mod);
  case kEventMouseUp: graphicsMac->OnMouseUp(x, y, &mod); return noErr;
  case kEventMouseMoved:
    // OnKeyDown() has no position of its own and passes this last hover position to the surface.
    prevX = x;
    prevY = y;
    graphicsMac->OnMouseOver(x, y, &mod);
    UpdateHelpTagTarget();
    return noErr;
  case kEventMouseDragged:
    // A drag that starts in the open text field must not turn a control beneath it.
    if (!textEntryView) graphicsMac->OnMouseDrag(x, y, &mod);
    return noErr;
  case kEventMouseWheelMoved: return OnWheel(event, x, y, &mod);
  default: return eventNotHandledErr;
  }
}

// A click into an open text field is the field's; a click elsewhere commits it first. The
// host's automation click goes only to the host's handlers.
OSStatus IGraphicsCarbon::OnMouseDown(EventHandlerCallRef handlerCall, EventRef event, int x, int y, IMouseMod* mod)
{
  // Also cancels a tag still waiting to appear. As tagControl is kept, no tag comes back until the
  // mouse has gone to another control.
  tagCountdown = 0;
  HideHelpTag();
  if (textEntryView)
  {
    HIViewRef hit = nullptr;
    HIViewGetViewForMouseEvent(view, event, &hit);
    // Left unhandled, the click goes on to the field itself, which can then place its caret.
    if (hit == textEntryView) return eventNotHandledErr;
    EndUserInput(true);
  }
  if (mod->left && mod->right && mod->control && graphicsMac->GetParamIdxForPTAutomation(x, y) >= 0)
    return CallNextEventHandler(handlerCall, event);
  // The other handlers see the click before the surface does; their result is dropped, since the
  // click is reported as handled either way.
  CallNextEventHandler(handlerCall, event);
  UInt32 clicks = 0;
  ReadParam(event, kEventParamClickCount, typeUInt32, &clicks);
  // A third quick click has a count of 3 and is a double click too; a missing count stays 0 and is
  // a single one.
  if (clicks >= 2)
    graphicsMac->OnMouseDblClick(x, y, mod);
  else
    graphicsMac->OnMouseDown(x, y, mod);
  return noErr;
}

OSStatus IGraphicsCarbon::OnWheel(EventRef event, int x, int y, IMouseMod* mod)
{
  EventMouseWheelAxis axis = kEventMouseWheelAxisX;
  ReadParam(event, kEventParamMouseWheelAxis, typeMouseWheelAxis, &axis);
  // Sideways scrolling is left to other handlers.
  if (axis != kEventMouseWheelAxisY) return eventNotHandledErr;
  SInt32 delta = 0;
  ReadParam(event, kEventParamMouseWheelDelta, typeSInt32, &delta);
  // Turning the wheel abandons the edit, unlike a click outside the field, which commits it.
  if (textEntryView) EndUserInput(false);
  graphicsMac->OnMouseWheel(x, y, mod, delta);
  return noErr;
}

OSStatus IGraphicsCarbon::OnKeyDown(EventRef event)
{
  // While the field is open its own handler filters the keys, so the surface must not act on them
  // as well.
  if (textEntryView) return eventNotHandledErr;
  UInt32 keyCode = 0;
  unsigned char c = 0;
  ReadParam(event, kEventParamKeyCode, typeUInt32, &keyCode);
  ReadParam(event, kEventParamKeyMacCharCodes, typeChar, &c);
  const int key = KeyNumber(keyCode, c);
  if (key == kNoKey) return eventNotHandledErr;
  // A key the surface has no use for goes back to Carbon, so that the host can still act on it.
  return graphicsMac->OnKeyDown(prevX, prevY, key) ? noErr : eventNotHandledErr;
}

// Never reported as handled, so that the window's other handlers see it too.
OSStatus IGraphicsCarbon::OnWindowDeactivated(EventRef event)
{
  WindowRef deactivated = nullptr;
  if (ReadParam(event, kEventParamWindowRef, typeWindowRef, &deactivated) && textEntryView) EndUserInput(false);
  return eventNotHandledErr;
}

// UI thread, fps times a second from the main event loop.
void IGraphicsCarbon::TimerHandler(EventLoopTimerRef, void* userData)
{
  static_cast<IGraphicsCarbon*>(userData)->OnTimer();
}

void IGraphicsCarbon::OnTimer()
{
  IRECT dirty;
  if (graphicsMac->IsDirty(&dirty))
  {
    if (isComposited)
    {
      const HIRect area = CGRectMake(dirty.left, dirty.top, dirty.W(), dirty.H());
      // Only marks the area; the paint arrives later as a draw event and ends up in OnDraw().
      HIViewSetNeedsDisplayInRect(view, &area, true);
    }
    else
    {
      UpdateControls(window, nullptr);
    }
  }
  // Runs on every tick, dirty or not, because the tag times are counted in ticks.
  CountDownHelpTag();
}

// Help tags, only while the surface's tooltips are switched on.
void IGraphicsCarbon::UpdateHelpTagTarget()
{
  if (!graphicsMac->TooltipsEnabled()) return;
  const int over = graphicsMac->GetMouseOver();
  // Moves within one control must not restart the delay, or the tag would appear only after the
  // mouse had stood still.
  if (over == tagControl) return;
  tagControl = over;
  tagCountdown = 0;
  HideHelpTag();
  const char* tip = over >= 0 ? graphicsMac->GetControl(over)->GetTooltip() : nullptr;
  if (tip && *tip)
  {
    // Only the pointer is kept, so the tooltip's characters must still be there when ShowHelpTag()
    // reads them.
    tagText = tip;
    // Half seconds to ticks: at 24 frames a second, 24 * 3 / 2 is 36 ticks, or 1.5 s.
    tagCountdown = graphicsMac->FPS() * kTagDelayHalfSeconds / 2;
  }
}

void IGraphicsCarbon::CountDownHelpTag()
{
  // Acts only on the tick that takes the count from 1 to 0, then rests at 0. One counter serves
  // both waits: the delay while no tag is shown, the display time while one is.
  if (!graphicsMac->TooltipsEnabled() || tagCountdown <= 0 || --tagCountdown > 0) return;
  if (tagShown)
    HideHelpTag();
  else
    ShowHelpTag();
}

void IGraphicsCarbon::HideHelpTag()
{
  if (!tagShown) return;
  HMHideTag();
  tagShown = false;
}

void IGraphicsCarbon::ShowHelpTag()
{
  HIRect hot = CGRectMake(graphicsMac->GetMouseX(), graphicsMac->GetMouseY() + kTagBelowPointer, 1.0, 1.0);
  // The tag's hot rectangle is given in screen pixels, while the surface's mouse position is
  // relative to the pane.
  HIRectConvert(&hot, kHICoordSpaceView, view, kHICoordSpaceScreenPixel, nullptr);
  HMHelpContentRec help{};
  help.version = kMacHelpVersion;
  help.absHotRect.top = static_cast<SInt16>(hot.origin.y);
  help.absHotRect.left = static_cast<SInt16>(hot.origin.x);
  help.absHotRect.bottom = static_cast<SInt16>(hot.origin.y + hot.size.height);
  help.absHotRect.right = static_cast<SInt16>(hot.origin.x + hot.size.width);
  help.tagSide = kTagSide;
  CFStringRef text = CFStringCreateWithCString(nullptr, tagText, kCFStringEncodingUTF8);
  help.content[kHMMinimumContentIndex].contentType = kHMCFStringLocalizedContent;
  help.content[kHMMinimumContentIndex].u.tagCFString = text;
  help.content[kHMMaximumContentIndex].contentType = kHMNoContent;
  HMDisplayTag(&help);
  // Creating the string can fail, and CFRelease must not be given null.
  if (text) CFRelease(text);
  tagShown = true;
  // At 24 frames a second this is 240 ticks, after which CountDownHelpTag() hides the tag.
  tagCountdown = graphicsMac->FPS() * kTagShownSeconds;
}
