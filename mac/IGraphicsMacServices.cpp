// The Mac surface's services beyond drawing and input: bundle paths, prompts for files and
// colours, links, the clipboard and the settings of the Cocoa view. The Cocoa view is not
// part of this build, so the operations that act on it find none open and do nothing.
#include "IGraphicsMac.h"

#include "AutoreleasePool.h"
#include "Foundation/Foundation.h"

namespace
{
constexpr const char* kDefaultPromptFolder = "~/Desktop";

NSBundle* BundleWithIdentifier(const WDL_String& bundleId)
{
  return NSBundle::bundleWithIdentifier(NSString::stringWithUTF8String(bundleId.Get()));
}
}  // namespace

void IGraphicsMac::HostPath(WDL_String* path)
{
  const AutoreleasePool pool;
  NSBundle* bundle = BundleWithIdentifier(bundleId);
  NSString* executable = bundle ? bundle->executablePath() : nil;
  if (executable) path->Set(executable->UTF8String());
}

void IGraphicsMac::PluginPath(WDL_String* path)
{
  const AutoreleasePool pool;
  NSBundle* bundle = BundleWithIdentifier(bundleId);
  NSString* bundlePath = bundle ? bundle->bundlePath() : nil;
  if (!bundlePath) return;
  path->Set(bundlePath->stringByDeletingLastPathComponent()->UTF8String());
  path->Append("/");
}

// The platform offers no search for the user's folders here: the path stays as it was.
void IGraphicsMac::DesktopPath(WDL_String*) {}

void IGraphicsMac::AppSupportPath(WDL_String*, bool) {}

// Without an open view no panel is shown. The panels are not part of this build: an open
// view's prompt is answered as a cancelled panel.
void IGraphicsMac::PromptForFile(WDL_String* fileName, EFileAction, WDL_String* dir, char*)
{
  if (WindowIsOpen() && dir->GetLength() == 0) dir->Set(kDefaultPromptFolder);
  fileName->Set("");
}

// Answered as a cancelled picker: the colour stays.
bool IGraphicsMac::PromptForColor(IColor*, char*) { return false; }

bool IGraphicsMac::OpenURL(const char*, const char*, const char*, const char*) { return false; }

// The Cocoa view and its child window are not part of this build: none is ever opened.
void* IGraphicsMac::OpenWindow(void*) { return nullptr; }

void IGraphicsMac::RemoveSubWindow() { CloseWindow(); }

void* IGraphicsMac::GetWindow() { return nullptr; }

bool IGraphicsMac::GetTextFromClipboard(WDL_String*) { return false; }

void IGraphicsMac::UpdateFPS(int) {}

void IGraphicsMac::SetMCursor(int) {}

void IGraphicsMac::SetWindowTransparency(int) {}

void IGraphicsMac::UpdateTooltips() {}
