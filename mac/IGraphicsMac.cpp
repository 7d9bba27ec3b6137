#include "IGraphicsMac.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "AppKit/AppKit.h"
#include "AutoreleasePool.h"
#include "IGraphicsCarbon.h"
#include "IGraphicsCocoa.h"
#include "Services/ColorSync.h"
#include "Services/Gestalt.h"
#include "lice_bitmap.h"

namespace
{
// Screens whose scale exceeds this get the back buffer doubled in both directions.
constexpr double kDoublingScale = 1.9;
constexpr int kDoubledRowAlign = 4;               // pixels
constexpr uintptr_t kDoubledImageAlign = 32;      // bytes
constexpr SInt32 kAssumedSystemVersion = 0x1040;  // when Gestalt cannot tell
constexpr SInt32 kFirstProfileSystemVersion = 0x1070;
constexpr size_t kBitsPerComponent = 8;
constexpr size_t kBitsPerPixel = 32;
constexpr size_t kBytesPerPixel = 4;
}  // namespace

IGraphicsMac::IGraphicsMac(IPlugBase* plug, int width, int height, int fps) : IGraphics(plug, width, height, fps)
{
  // Prepares AppKit for use inside an application that was not started as a Cocoa one, such as a
  // Carbon host.
  NSApplicationLoad();
}

// The core deletes the surface after the plug-in's own parts, whose host hooks are gone
// (the host's controls go with the instance): an open touch is dropped, not ended.
IGraphicsMac::~IGraphicsMac()
{
  touchedParam = -1;
  CloseWindow();
  if (colorSpace) CGColorSpaceRelease(colorSpace);
}

// The paint handler's copy: the whole back buffer, whatever the rectangle.
bool IGraphicsMac::DrawScreen(IRECT*)
{
  CGContextRef paintContext = PaintContext();
  if (!paintContext) return false;
  CGColorSpaceRef space = ColorSpace();
  LICE_IBitmap* back = GetDrawBitmap();
  // Having nothing to copy still counts as success; false is kept for a missing context.
  if (!back || !back->getBits()) return true;

  const void* pixels = back->getBits();
  size_t imageWidth = back->getWidth();
  size_t imageHeight = back->getHeight();
  // Rows are stepped by the bitmap's span, which can be wider than the visible width.
  size_t bytesPerRow = back->getRowSpan() * kBytesPerPixel;
  // One user-space unit measured in device pixels is the screen's scale: 1.0 on a plain screen,
  // 2.0 on a doubled one.
  const CGSize unit = CGContextConvertSizeToDeviceSpace(paintContext, CGSizeMake(1.0, 1.0));
  if (unit.width > kDoublingScale)
  {
    int rowPixels = 0;
    // If the doubled copy cannot be made, the plain pixels are drawn and Core Graphics does the
    // enlarging.
    if (const void* doubled = DoubleBackBuffer(&rowPixels))
    {
      pixels = doubled;
      imageWidth *= 2;
      imageHeight *= 2;
      bytesPerRow = rowPixels * kBytesPerPixel;
    }
  }

  // The provider neither copies nor frees the pixels, so the bitmap or the doubled buffer has to
  // stay unchanged until the image has been drawn.
  CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, pixels, bytesPerRow * imageHeight, nullptr);
  CGImageRef image = CGImageCreate(imageWidth, imageHeight, kBitsPerComponent, kBitsPerPixel, bytesPerRow, space,
                                   kCGImageAlphaNoneSkipFirst | kCGBitmapByteOrderDefault, provider, nullptr, false,
                                   kCGRenderingIntentDefault);
  // The image retains the provider, so our reference can go before the drawing.
  CGDataProviderRelease(provider);
  if (!image) return true;
  // The target is in surface units, so a doubled image fills the same area with four times the
  // pixels.
  CGContextDrawImage(paintContext, CGRectMake(0.0, 0.0, Width(), Height()), image);
  CGImageRelease(image);
  return true;
}

// The Cocoa view paints in the current AppKit context, taken again as a flipped one.
CGContextRef IGraphicsMac::PaintContext() const
{
  if (cocoaView)
  {
    NSGraphicsContext* current = NSGraphicsContext::currentContext();
    NSGraphicsContext* flipped =
        current ? NSGraphicsContext::graphicsContextWithGraphicsPort_flipped(current->graphicsPort(), YES) : nil;
    return flipped ? static_cast<CGContextRef>(flipped->graphicsPort()) : nullptr;
  }
  return carbonView ? carbonView->GetCGContext() : nullptr;
}

CGColorSpaceRef IGraphicsMac::ColorSpace()
{
  // Created once and kept until the destructor, so a paint does not query the system again.
  if (colorSpace) return colorSpace;
  // If Gestalt fails, this value stays; it lies below the profile threshold, so the device RGB
  // space is used.
  SInt32 version = kAssumedSystemVersion;
  Gestalt(gestaltSystemVersion, &version);
  if (version >= kFirstProfileSystemVersion)
  {
    CMProfileRef profile = nullptr;
    if (CMGetSystemProfile(&profile) == noErr)
    {
      colorSpace = CGColorSpaceCreateWithPlatformColorSpace(profile);
      CMCloseProfile(profile);
    }
  }
  if (!colorSpace) colorSpace = CGColorSpaceCreateDeviceRGB();
  return colorSpace;
}

// Each back-buffer pixel becomes a 2 x 2 block; rows are rounded up to 4 pixels and the
// image starts on a 32-byte boundary inside the buffer.
const void* IGraphicsMac::DoubleBackBuffer(int* rowPixels)
{
  LICE_IBitmap* back = GetDrawBitmap();
  const int w = back->getWidth();
  const int h = back->getHeight();
  const int span = back->getRowSpan();
  // Rounds up to a multiple of 4: a width of 5 doubles to 10 and gives a row of 12.
  const int row = (2 * w + kDoubledRowAlign - 1) & ~(kDoubledRowAlign - 1);
  // Counted in 64 bits so that a large surface cannot overflow before the INT_MAX test. For h = 3
  // and row = 12 it is 3 * 12 * 2 * 4 + 32 = 320 bytes.
  const long long bytes = static_cast<long long>(h) * row * 2 * kBytesPerPixel + kDoubledImageAlign;
  if (bytes > INT_MAX || !doubledPixels.Resize(static_cast<int>(bytes))) return nullptr;
  // The extra 32 bytes leave room for this shift: a buffer at 0x1008 starts its image at 0x1020.
  const uintptr_t start =
      (reinterpret_cast<uintptr_t>(doubledPixels.Get()) + kDoubledImageAlign - 1) & ~(kDoubledImageAlign - 1);
  auto* out = reinterpret_cast<LICE_pixel*>(start);
  const LICE_pixel* in = back->getBits();
  for (int y = 0; y < h; ++y)
  {
    const LICE_pixel* src = in + static_cast<long long>(y) * span;
    LICE_pixel* upper = out + static_cast<long long>(2 * y) * row;
    for (int x = 0; x < w; ++x) upper[2 * x] = upper[2 * x + 1] = src[x];
    // The lower row of each block repeats the upper one; padding beyond 2 * w is left unwritten.
    std::memcpy(upper + row, upper, 2 * w * sizeof(LICE_pixel));
  }
  *rowPixels = row;
  // Points into doubledPixels, so it is not the caller's to free and holds only until that buffer
  // is resized.
  return out;
}

bool IGraphicsMac::MeasureIText(IText* text, char* str, IRECT* rect)
{
  // Frees the AppKit objects autoreleased while measuring, even when the caller has no pool of its
  // own.
  const AutoreleasePool pool;
  return DrawIText(text, str, rect, true);
}

void IGraphicsMac::ForceEndUserEdit()
{
  if (carbonView) carbonView->EndUserInput(false);
  // Text typed so far is discarded, not committed.
  if (cocoaView) cocoaView->endUserInput();
}

bool IGraphicsMac::Resize(int newWidth, int newHeight, int keepControls)
{
  const bool taken = IGraphics::Resize(newWidth, newHeight, keepControls);
  // The Carbon view is resized even when the base class refused; the result is true only if both
  // agreed.
  if (carbonView) return carbonView->Resize(newWidth, newHeight) && taken;
  if (cocoaView) cocoaView->setFrameSize(NSMakeSize(newWidth, newHeight));
  return taken;
}

bool IGraphicsMac::WindowIsOpen()
{
  return carbonView || cocoaView;
}

const char* IGraphicsMac::GetGUIAPI()
{
  // Also the answer while no view is open.
  if (!carbonView) return "Cocoa GUI";
  return carbonView->IsComposited() ? "Carbon Composited GUI" : "Carbon Non-Composited GUI";
}

void* IGraphicsMac::OpenWindow(void* window, void* parentControl, short leftOffset, short topOffset)
{
  CloseWindow();
  carbonView = std::make_unique<IGraphicsCarbon>(this, static_cast<WindowRef>(window),
                                                 static_cast<ControlRef>(parentControl), leftOffset, topOffset);
  return carbonView->GetView();
}

// A touch begun in the view can no longer end with a release there: it ends with the view.
// The Cocoa view is let go of after it has left its superview (unless the view itself is
// leaving and has already unbound the surface).
void IGraphicsMac::CloseWindow()
{
  EndTouch();
  if (carbonView)
  {
    carbonView.reset();
    return;
  }
  if (!cocoaView) return;
  IGraphicsCocoa_vQuorlin_rtas* view = cocoaView;
  view->removeAllToolTips();
  view->killTimer();
  cocoaView = nullptr;
  if (view->mGraphics)
  {
    view->mGraphics = nullptr;
    view->removeFromSuperview();
  }
  view->release();
}

void* IGraphicsMac::OpenWindow(void* parentView)
{
  CloseWindow();
  const AutoreleasePool pool;
  // cocoaView keeps the reference from alloc, and addSubview adds the parent's own. A null parent
  // leaves the view without a superview.
  cocoaView = IGraphicsCocoa_vQuorlin_rtas::alloc()->initWithIGraphics(this);
  if (parentView) static_cast<NSView*>(parentView)->addSubview(cocoaView);
  UpdateTooltips();
  return cocoaView;
}

void* IGraphicsMac::GetWindow()
{
  return cocoaView;
}

namespace
{
// A surface rectangle in the Cocoa view's coordinates (origin bottom-left, y up).
NSRect ToCocoaRect(const IRECT& rect, int height)
{
  // On a surface 200 high, left 20, top 30, right 119, bottom 49 gives origin (20, 150) and size
  // 100 by 20. The view's ToViewRect has to keep to the same formula.
  return NSMakeRect(rect.left, height - 1 - rect.bottom, rect.right - rect.left + 1, rect.bottom - rect.top + 1);
}
}  // namespace

IPopupMenu* IGraphicsMac::CreateIPopupMenu(IPopupMenu* menu, IRECT* rect)
{
  ReleaseMouseCapture();
  if (cocoaView)
  {
    // Drains the AppKit menu and its receiver on return; the chosen IPopupMenu is not one of the
    // pool's objects and outlives it.
    const AutoreleasePool pool;
    IPopupMenu* chosen = cocoaView->createIPopupMenu(menu, ToCocoaRect(*rect, Height()));
    // Menu tracking takes the real button release, so one without buttons or modifiers is sent at
    // the area's top-left corner to finish the press.
    IMouseMod none(false, false, false, false, false, false);
    OnMouseUp(rect->left, rect->top, &none);
    return chosen;
  }
  return carbonView ? carbonView->CreateIPopupMenu(menu, rect) : nullptr;
}

void IGraphicsMac::CreateTextEntry(IControl* control, IText* text, IRECT* rect, const char* str, IParam* param)
{
  if (cocoaView)
  {
    const AutoreleasePool pool;
    cocoaView->createTextEntry(control, param, text, str, ToCocoaRect(*rect, Height()));
  }
  else if (carbonView)
  {
    carbonView->CreateTextEntry(control, text, rect, str, param);
  }
}

LICE_IBitmap* IGraphicsMac::OSLoadBitmap(int, const char* name)
{
  // The resource is found by bundle and name; the number in the first argument plays no part.
  return LoadImgFromResourceOSX(bundleId.Get(), name);
}

namespace
{
// A string the scope owns; null text gives none.
class OwnedString
{
public:
  explicit OwnedString(const char* text)
    : ref(text ? CFStringCreateWithCString(nullptr, text, kCFStringEncodingMacRoman) : nullptr)
  {}
  // Over the caller's bytes, which stay the caller's.
  static OwnedString Over(const char* text)
  {
    // The null allocator keeps Core Foundation from freeing the bytes, which must outlive the
    // string.
    return OwnedString(CFStringCreateWithCStringNoCopy(nullptr, text, kCFStringEncodingMacRoman, kCFAllocatorNull));
  }
  // The source is emptied, so the reference is released once.
  OwnedString(OwnedString&& other) noexcept : ref(other.ref) { other.ref = nullptr; }
  ~OwnedString()
  {
    if (ref) CFRelease(ref);
  }
  OwnedString(const OwnedString&) = delete;
  OwnedString& operator=(const OwnedString&) = delete;

  CFStringRef Get() const { return ref; }

private:
  // Takes over a reference already created, without retaining it.
  explicit OwnedString(CFStringRef ref) : ref(ref) {}
  CFStringRef ref;
};

// Any other type has the one default button.
enum EMessageBoxType : int
{
  kBoxOKCancel = 1,
  kBoxYesNoCancel = 3,
  kBoxYesNo = 4
};

// The answers as a Windows message box gives them.
enum EMessageBoxAnswer : int
{
  kAnswerNone = 0,
  kAnswerDefault = 1,
  kAnswerOther = 2,
  kAnswerAlternate = 7
};

struct ButtonTitles
{
  const char* defaultTitle;    // null: the system's
  const char* alternateTitle;  // null: no button
  const char* otherTitle;
};

ButtonTitles TitlesFor(int type)
{
  switch (type)
  {
  case kBoxOKCancel: return {nullptr, "Cancel", nullptr};
  case kBoxYesNoCancel: return {"Yes", "No", "Cancel"};
  case kBoxYesNo: return {"Yes", "No", nullptr};
  default: return {nullptr, nullptr, nullptr};
  }
}
}  // namespace

// A modal alert; the answer as a Windows message box gives it.
int IGraphicsMac::ShowMessageBox(const char* text, const char* caption, int type)
{
  const ButtonTitles titles = TitlesFor(type);
  const OwnedString defaultTitle(titles.defaultTitle);
  const OwnedString alternateTitle(titles.alternateTitle);
  const OwnedString otherTitle(titles.otherTitle);
  const OwnedString header = OwnedString::Over(caption);
  const OwnedString message = OwnedString::Over(text);
  // Stays in place if the alert cannot be shown, and then falls to the default case, kAnswerNone.
  CFOptionFlags response = kCFUserNotificationCancelResponse;
  // A timeout of 0 waits until the user answers, so the strings over the caller's bytes are needed
  // only during this call.
  CFUserNotificationDisplayAlert(0, kCFUserNotificationNoteAlertLevel, nullptr, nullptr, nullptr, header.Get(),
                                 message.Get(), defaultTitle.Get(), alternateTitle.Get(), otherTitle.Get(), &response);
  switch (response)
  {
  case kCFUserNotificationDefaultResponse: return kAnswerDefault;
  case kCFUserNotificationAlternateResponse: return kAnswerAlternate;
  case kCFUserNotificationOtherResponse: return kAnswerOther;
  default: return kAnswerNone;
  }
}
