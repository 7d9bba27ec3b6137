// The Mac surface's services beyond drawing and input: the child window that carries the
// Cocoa view over a Carbon host window, the Cocoa view's settings, the cursor, tooltips,
// bundle and user folders, file and colour prompts, links and the clipboard.
#include <cmath>
#include <string>

#include "AppKit/AppKit.h"
#include "AutoreleasePool.h"
#include "Carbon/Carbon.h"
#include "IControl.h"
#include "IGraphicsCocoa.h"
#include "IGraphicsMac.h"
#include "SystemCursor.h"

namespace
{
constexpr const char* kDefaultPromptFolder = "~/Desktop";
// The picker's prompt as a Pascal string: its length, then "Select Color".
constexpr unsigned char kColorPrompt[] = "\x0CSelect Color";
constexpr const char* kWebScheme = "http";
constexpr double kChildFrontDelay = 0.05;  // seconds
constexpr float kColorScale = 65535.0f;
constexpr float kColorByte = 255.0f;
// GetColor's place: the system's default.
constexpr Point kDefaultPickerPlace{0, 0};

// Null when no loaded bundle has this identifier, so the callers test the result before asking it
// for a path.
NSBundle* BundleWithIdentifier(const WDL_String& bundleId)
{
  return NSBundle::bundleWithIdentifier(ToNSString(bundleId.Get()));
}

// The first folder of the user's domain, tilde expanded, or null.
NSString* UserFolder(NSSearchPathDirectory directory)
{
  NSArray* folders = NSSearchPathForDirectoriesInDomains(directory, NSUserDomainMask, YES);
  // An empty list gives a null first object, which the cast passes on as null, so callers need
  // only one test.
  return folders ? dynamic_cast<NSString*>(folders->firstObject()) : nullptr;
}

// The extensions text split at each single blank; no text allows every type.
NSArray* FileTypes(const char* extensions)
{
  if (!extensions) return nil;
  NSMutableArray* types = NSMutableArray::array();
  const std::string text = extensions;
  size_t start = 0;
  // For "wav aif" the first blank is at 3, so "wav" is added and start becomes 4; the next search
  // finds no blank, so "aif" is added as the rest of the text and the loop ends. The exit test
  // stands after the add because the last type has no blank behind it.
  for (size_t blank = text.find(' ');; blank = text.find(' ', start))
  {
    const std::string type = text.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
    if (NSString* made = ToNSString(type.c_str())) types->addObject(made);
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  return types;
}

// Stretches 0..255 to the picker's 0..65535. The float constant keeps the division from being a
// whole-number one: 51 / 255 * 65535 gives 13107.
unsigned short ToPickerComponent(int value)
{
  return static_cast<unsigned short>(value / kColorByte * kColorScale);
}

// The way back to 0..255; the cast drops the fraction, so 40000 becomes 155.6 and then 155.
int FromPickerComponent(unsigned short value)
{
  return static_cast<int>(value / kColorScale * kColorByte);
}

}  // namespace

// Wraps the host's Carbon window in an NSWindow, lays a borderless child of the editor's size over
// it and opens the Cocoa view in the child's content view. Without a host wrapper the child is
// still made, at the screen's origin, and hostWindow stays null.
void IGraphicsMac::AttachSubWindow(void* window)
{
  const AutoreleasePool pool;
  // The autorelease gives back the reference from alloc when the pool ends, and the retain adds
  // one that outlives the pool. As the window is set to be released when closed, close() in
  // RemoveSubWindow gives up that remaining reference; the child follows the same scheme.
  NSWindow* host = NSRetain(NSAutorelease(NSWindow::alloc()->initWithWindowRef(static_cast<WindowRef>(window))));
  if (host)
  {
    host->setCanHide(YES);
    host->setReleasedWhenClosed(YES);
  }
  const NSRect frame = host ? host->frame() : NSMakeRect(0, 0, 0, 0);
  // Centres the editor across a wider host, on a whole pixel: a host of 800 and an editor of 501
  // give floor(149.5) = 149. AppKit measures y upwards, so the shared origin.y lines up the bottom
  // edges.
  const double offset = frame.size.width <= Width() ? 0.0 : std::floor((frame.size.width - Width()) * 0.5);
  NSWindow* child =
      NSRetain(NSAutorelease(CustomCocoaWindow_vQuorlin_rtas::alloc()->initWithContentRect_styleMask_backing_defer(
          NSMakeRect(frame.origin.x + offset, frame.origin.y, Width(), Height()), NSBorderlessWindowMask,
          NSBackingStoreBuffered, NO)));
  child->setOpaque(YES);
  child->setCanHide(YES);
  child->setHasShadow(NO);
  child->setReleasedWhenClosed(YES);
  OpenWindow(child->contentView());
  if (host)
  {
    host->addChildWindow_ordered(child, NSWindowAbove);
    host->orderFront(nil);
    host->display();
  }
  // Runs from the run loop after this method has returned, so the child is brought to the front
  // again once the host's own window work has had a moment to finish.
  child->performSelector_withObject_afterDelay(Selector(&NSWindow::orderFront), nil, kChildFrontDelay);
  hostWindow = host;
}

void IGraphicsMac::RemoveSubWindow()
{
  const AutoreleasePool pool;
  // No pointer to the child is kept; it is found again as the host's first child window, before
  // anything is closed.
  NSWindow* child = hostWindow ? static_cast<NSWindow*>(hostWindow->childWindows()->firstObject()) : nullptr;
  CloseWindow();
  if (!hostWindow) return;
  if (child) child->orderOut(nil);
  hostWindow->orderOut(nil);
  if (child)
  {
    // Closing gives up the reference kept since AttachSubWindow, so the child is not used after it
    // has also been removed from the host.
    child->close();
    hostWindow->removeChildWindow(child);
  }
  hostWindow->close();
  hostWindow = nullptr;
}

void IGraphicsMac::UpdateFPS(int rate)
{
  // The frame rate is passed on to an open Cocoa view only; with a Carbon view, or none, the call
  // does nothing.
  if (carbonView || !cocoaView) return;
  const AutoreleasePool pool;
  cocoaView->UpdateFPS(rate);
}

void IGraphicsMac::SetWindowTransparency(int alpha)
{
  if (carbonView || !cocoaView) return;
  cocoaView->SetWindowTransparency(alpha);
}

void IGraphicsMac::SetMCursor(int cursorType)
{
  if (carbonView || !cocoaView) return;
  NSCursor* cursor = nullptr;
  if (cursorType == kArrowCursor)
    cursor = NSCursor::arrowCursor();
  else if (cursorType == kDiagonalResizeCursor)
    cursor = TTMakeSystemCursor(cursorType);
  // A type without a cursor here, or a picture that could not be built, leaves the current cursor
  // in place.
  if (cursor) cursor->set();
}

void IGraphicsMac::UpdateTooltips()
{
  if (!cocoaView || !TooltipsEnabled()) return;
  const AutoreleasePool pool;
  // The old areas go first, or each update would add a second set on top of them.
  cocoaView->removeAllToolTips();
  for (int i = 0; i < NControls(); ++i)
  {
    IControl* control = GetControl(i);
    IRECT target = control->GetTargetRECT();
    // A rectangle of four zeros marks a control without an area to point at.
    if (control->IsHidden() || (target.left == 0 && target.top == 0 && target.right == 0 && target.bottom == 0))
      continue;
    cocoaView->registerToolTip(&target);
  }
}

// The position is taken whether or not hiding succeeded, so that a failed hide is tried
// again with a fresh position.
void IGraphicsMac::HideMouseCursor()
{
  // The flag lets one successful hide be matched by one show, as the system counts hides and
  // shows; a repeated call also keeps the first saved position.
  if (cursorHidden) return;
  if (CGDisplayHideCursor(CGMainDisplayID()) == kCGErrorSuccess) cursorHidden = true;
  const NSPoint location = NSEvent::mouseLocation();
  hiddenCursorX = static_cast<int>(location.x);
  // AppKit counts y from the bottom of the screen and CoreGraphics from the top: on a display 1080
  // high, 200 becomes 880.
  hiddenCursorY = static_cast<int>(CGDisplayPixelsHigh(CGMainDisplayID()) - location.y);
}

void IGraphicsMac::ShowMouseCursor()
{
  if (!cursorHidden) return;
  const CGDirectDisplayID display = CGMainDisplayID();
  // Moved while still hidden, so that the cursor reappears where it vanished.
  CGDisplayMoveCursorToPoint(display, CGPointMake(hiddenCursorX, hiddenCursorY));
  // If showing fails the flag stays set, and the next call tries again.
  if (CGDisplayShowCursor(display) == kCGErrorSuccess) cursorHidden = false;
}

void IGraphicsMac::HostPath(WDL_String* path)
{
  const AutoreleasePool pool;
  NSBundle* bundle = BundleWithIdentifier(bundleId);
  NSString* executable = bundle ? bundle->executablePath() : nil;
  // The executable inside the bundle that bundleId names; the path is left as it was when there is
  // none.
  if (executable) path->Set(executable->UTF8String());
}

void IGraphicsMac::PluginPath(WDL_String* path)
{
  const AutoreleasePool pool;
  NSBundle* bundle = BundleWithIdentifier(bundleId);
  NSString* bundlePath = bundle ? bundle->bundlePath() : nil;
  if (!bundlePath) return;
  // The folder that holds the bundle, not the bundle itself: "/A/B.bundle" gives "/A/".
  path->Set(bundlePath->stringByDeletingLastPathComponent()->UTF8String());
  path->Append("/");
}

void IGraphicsMac::DesktopPath(WDL_String* path)
{
  const AutoreleasePool pool;
  if (NSString* folder = UserFolder(NSDesktopDirectory)) path->Set(folder->UTF8String());
}

// The user's folder whatever the flag says.
void IGraphicsMac::AppSupportPath(WDL_String* path, bool)
{
  const AutoreleasePool pool;
  if (NSString* folder = UserFolder(NSApplicationSupportDirectory)) path->Set(folder->UTF8String());
}

void IGraphicsMac::PromptForFile(WDL_String* fileName, EFileAction action, WDL_String* dir, char* extensions)
{
  if (!WindowIsOpen())
  {
    fileName->Set("");
    return;
  }
  const AutoreleasePool pool;
  // Taken before fileName is cleared below; the cleared name is what the caller sees after a
  // cancel.
  NSString* defaultName = ToNSString(fileName->Get());
  // Written into the caller's own string, so the default folder remains there even after a cancel.
  if (dir->GetLength() == 0) dir->Set(kDefaultPromptFolder);
  NSString* startFolder = ToNSString(dir->Get());
  fileName->Set("");
  NSArray* types = FileTypes(extensions);

  NSString* chosen = nil;
  if (action == kFileSave)
  {
    NSSavePanel* panel = NSSavePanel::savePanel();
    panel->setAllowedFileTypes(types);
    panel->setAllowsOtherFileTypes(NO);
    if (panel->runModalForDirectory_file(startFolder, defaultName) == NSOKButton) chosen = panel->filename();
  }
  else
  {
    NSOpenPanel* panel = NSOpenPanel::openPanel();
    panel->setCanChooseFiles(YES);
    panel->setCanChooseDirectories(NO);
    panel->setResolvesAliases(YES);
    if (panel->runModalForDirectory_file_types(startFolder, defaultName, types) == NSOKButton)
      chosen = dynamic_cast<NSString*>(panel->filenames()->firstObject());
  }
  if (!chosen) return;
  fileName->Set(chosen->UTF8String());
  NSString* folder = chosen->stringByDeletingLastPathComponent();
  // A choice without a folder part leaves dir alone; otherwise "/A/b.wav" sets it to "/A/".
  if (folder->length() == 0) return;
  dir->Set(folder->UTF8String());
  dir->Append("/");
}

// The prompt argument is not shown: the picker always asks "Select Color".
bool IGraphicsMac::PromptForColor(IColor* color, char*)
{
  const RGBColor start{ToPickerComponent(color->red), ToPickerComponent(color->green), ToPickerComponent(color->blue)};
  RGBColor chosen{0, 0, 0};
  // On a cancel the caller's colour is untouched, since the picker writes to a separate value.
  if (!GetColor(kDefaultPickerPlace, kColorPrompt, &start, &chosen)) return false;
  color->red = FromPickerComponent(chosen.red);
  color->green = FromPickerComponent(chosen.green);
  color->blue = FromPickerComponent(chosen.blue);
  return true;
}

// Any address that mentions "http" is taken as a web address, a file path too.
bool IGraphicsMac::OpenURL(const char* url, const char*, const char*, const char*)
{
  const AutoreleasePool pool;
  NSString* text = ToNSString(url);
  if (!text) return false;
  NSURL* address = std::string(url).find(kWebScheme) != std::string::npos ? NSURL::URLWithString(text)
                                                                          : NSURL::fileURLWithPath(text);
  return NSWorkspace::sharedWorkspace()->openURL(address);
}

bool IGraphicsMac::GetTextFromClipboard(WDL_String*)
{
  return false;
}
