#pragma once
// The editor surface on the Mac: it copies the finished back buffer into the window of the
// open view (pixel-doubled on high-resolution screens), finds the editor's PNG images among
// the resources of the plug-in's bundle, and opens and closes the view that puts the editor
// into a window, to which it hands popup menus and text entry: the Carbon view in the host's
// window, or the Cocoa view in a borderless child window over it (AttachSubWindow). It also
// offers the host services: paths, file and colour prompts, links, cursors and tooltips.
//
// Threads: everything here runs on the host's user-interface thread, like the window
// system it calls; the surface has no lock of its own.
#include <memory>

#include "IGraphics.h"
#include "heapbuf.h"
#include "wdlstring.h"

class IGraphicsCarbon;
class IGraphicsCocoa_vQuorlin_rtas;
class LICE_IBitmap;
class NSWindow;
struct CGColorSpace;

// A new bitmap decoded from the bundle's resource of the image's base name and type
// "png", or null; the caller owns it.
LICE_IBitmap* LoadImgFromResourceOSX(const char* bundleId, const char* name);

class IGraphicsMac : public IGraphics
{
public:
  // UI thread, inside the plug-in's constructor. Starts the idle thread.
  IGraphicsMac(IPlugBase* plug, int width, int height, int fps = 0);
  // UI thread, from the core's destructor: closes an open view first.
  ~IGraphicsMac() override;

  bool DrawScreen(IRECT* rect) override;
  bool MeasureIText(IText* text, char* str, IRECT* rect) override;
  void ForceEndUserEdit() override;
  bool Resize(int width, int height, int keepControls) override;
  bool WindowIsOpen() override;
  const char* GetGUIAPI() override;
  int ShowMessageBox(const char* text, const char* caption, int type) override;
  IPopupMenu* CreateIPopupMenu(IPopupMenu* menu, IRECT* rect) override;
  void CreateTextEntry(IControl* control, IText* text, IRECT* rect, const char* str, IParam* param) override;
  void HostPath(WDL_String* path) override;
  void PluginPath(WDL_String* path) override;
  void DesktopPath(WDL_String* path) override;
  void AppSupportPath(WDL_String* path, bool isSystem) override;
  void PromptForFile(WDL_String* fileName, EFileAction action, WDL_String* dir, char* extensions) override;
  bool PromptForColor(IColor* color, char* prompt) override;
  bool OpenURL(const char* url, const char* windowTitle, const char* confirmMsg, const char* errMsg) override;
  // Opens the Cocoa view, in the parent NSView when one is given; returns the view.
  void* OpenWindow(void* parentView) override;
  // Opens the Carbon view in the host's window (a WindowRef) with the editor's origin at
  // (leftOffset, topOffset) of the content area; returns the view's user pane.
  void* OpenWindow(void* window, void* parentControl, short leftOffset, short topOffset) override;
  // The Cocoa view in a borderless child window over the host's Carbon window.
  void AttachSubWindow(void* hostWindow) override;
  void RemoveSubWindow() override;
  void CloseWindow() override;
  void* GetWindow() override;
  bool GetTextFromClipboard(WDL_String* str) override;
  void UpdateFPS(int fps) override;
  void SetMCursor(int cursorType) override;
  void SetWindowTransparency(int alpha) override;
  void HideMouseCursor() override;
  void ShowMouseCursor() override;
  void UpdateTooltips() override;
  LICE_IBitmap* OSLoadBitmap(int id, const char* name) override;

  IGraphicsCarbon* GetCarbonView() const { return carbonView.get(); }
  IGraphicsCocoa_vQuorlin_rtas* GetCocoaView() const { return cocoaView; }
  // The host's window as AppKit sees it while a child window is attached, else null.
  NSWindow* GetHostWindow() const { return hostWindow; }
  // For the Cocoa view: the frame rate it runs its timer at, and whether files may be dropped.
  void SetFPS(int rate) { fps = rate; }
  bool DropEnabled() const { return dropEnabled; }
  // The reverse-DNS identifier of the bundle that holds the editor's images; the plug-in
  // sets it before it loads any image.
  WDL_String bundleId;
  // Null until the first paint makes it.
  CGColorSpace* GetColorSpace() const { return colorSpace; }
  // The pixel-doubled copy of the back buffer, for inspection.
  const WDL_HeapBuf& DoubledPixels() const { return doubledPixels; }

private:
  // The drawing context of the paint in progress, or null.
  struct CGContext* PaintContext() const;
  // Made once per surface: the system's ColorSync profile from 10.7 on, else device RGB.
  CGColorSpace* ColorSpace();
  // The back buffer doubled in both directions into doubledPixels; null when the buffer
  // cannot grow. rowPixels receives the doubled image's row length.
  const void* DoubleBackBuffer(int* rowPixels);

  std::unique_ptr<IGraphicsCarbon> carbonView;
  IGraphicsCocoa_vQuorlin_rtas* cocoaView = nullptr;  // one reference, ours, while open
  CGColorSpace* colorSpace = nullptr;
  WDL_HeapBuf doubledPixels{kDoubledPixelsGranularity};
  NSWindow* hostWindow = nullptr;  // retained while attached

  static constexpr int kDoubledPixelsGranularity = 4096;
};
