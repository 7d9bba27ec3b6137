#pragma once
// The platform-neutral editor surface of a plug-in instance: its controls in drawing order,
// the back buffer they draw into, the mouse state of the input dispatch and the idle thread
// that calls the plug-in's OnPlugIdle every 10 ms. The platform layer derives from it and
// supplies the operations that touch the window system.
//
// Threads: the editor's UI thread runs construction, destruction, IsDirty, Draw, the input
// dispatch and the prompts, with no lock of the surface's own. The audio thread calls
// SetControlFromPlug under the core's mutex; the host's automation thread and
// AttachGraphics call SetParameterFromPlug under it. The idle thread runs only ThreadProc.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "IControl.h"
#include "IGraphicsStructs.h"
#include "IPopupMenu.h"
#include "ptrlist.h"
#include "wdlstring.h"

class IParam;
class IPlugBase;
class LICE_IBitmap;
class LICE_IFont;
class LICE_MemBitmap;
class LICE_SysBitmap;

enum EFileAction
{
  kFileOpen = 0,
  kFileSave = 1
};

constexpr int kDefaultFPS = 25;
constexpr int kIdleTicksBeforeControlIdle = 20;

class IGraphics
{
public:
  // Starts the idle thread. A frame rate of 0 or less becomes kDefaultFPS.
  IGraphics(IPlugBase* plug, int width, int height, int fps = 0);
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  // Virtual operations, in their table order. Those without a body here are the platform's.
  virtual bool DrawScreen(IRECT* rect) = 0;
  virtual bool MeasureIText(IText* text, char* str, IRECT* rect);
  virtual void ForceEndUserEdit() = 0;
  virtual bool Resize(int width, int height, int keepControls);
  virtual void NewGraphics();
  virtual bool WindowIsOpen();
  virtual const char* GetGUIAPI();
  virtual int ShowMessageBox(const char* text, const char* caption, int type) = 0;
  // Shows the menu modally at rect; returns the menu whose chosenIndex was set, or null
  // when the user dismissed it.
  virtual IPopupMenu* CreateIPopupMenu(IPopupMenu* menu, IRECT* rect) = 0;
  // Opens a text field over rect; the committed text comes back through
  // SetFromStringAfterPrompt (param set) or the control's TextFromTextEntry.
  virtual void CreateTextEntry(IControl* control, IText* text, IRECT* rect, const char* str, IParam* param) = 0;
  virtual void HostPath(WDL_String* path) = 0;
  virtual void PluginPath(WDL_String* path) = 0;
  virtual void DesktopPath(WDL_String* path) = 0;
  virtual void AppSupportPath(WDL_String* path, bool isSystem) = 0;
  virtual void PromptForFile(WDL_String* fileName, EFileAction action, WDL_String* dir, char* extensions) = 0;
  virtual bool PromptForColor(IColor* color, char* prompt) = 0;
  virtual bool OpenURL(const char* url, const char* windowTitle, const char* confirmMsg, const char* errMsg) = 0;
  virtual void* OpenWindow(void* parentView) = 0;
  virtual void* OpenWindow(void* window, void* parentControl, short leftOffset, short topOffset);
  virtual void AttachSubWindow(void* hostWindow);
  virtual void RemoveSubWindow();
  virtual void CloseWindow() = 0;
  virtual void* GetWindow() = 0;
  virtual bool GetTextFromClipboard(WDL_String* str) = 0;
  virtual void UpdateFPS(int fps) = 0;
  virtual void SetMCursor(int cursorType) = 0;
  virtual void SetWindowTransparency(int alpha) = 0;
  // Stops and joins the idle thread, then deletes the key catcher, the controls (last
  // first) and the back buffers.
  virtual ~IGraphics();
  virtual void HideMouseCursor();
  virtual void ShowMouseCursor();
  virtual void UpdateTooltips() = 0;
  // Loads the named image; the bitmap cache takes ownership of the result.
  virtual LICE_IBitmap* OSLoadBitmap(int id, const char* name) = 0;

  // Set-up (UI thread, during the plug-in's construction).
  void PrepDraw();
  void AttachPanelBackground(const IColor* color);
  int AttachControl(IControl* control);

  // Values from the plug-in core into the controls.
  void SetParameterFromPlug(int paramIdx, double value, bool normalized);
  // Audio thread, once a block for the meter: no lock, no allocation.
  void SetControlFromPlug(int controlIdx, double normalizedValue);
  void SetAllControlsDirty(bool pushParamToPlug = false);

  // The update cycle (UI thread): the platform view's timer and paint handler.
  bool IsDirty(IRECT* rect);
  bool Draw(IRECT* rect);

  // Input dispatch (UI thread), in editor pixels.
  void OnMouseDown(int x, int y, IMouseMod* mod);
  void OnMouseUp(int x, int y, IMouseMod* mod);
  void OnMouseDrag(int x, int y, IMouseMod* mod);
  bool OnMouseDblClick(int x, int y, IMouseMod* mod);
  void OnMouseWheel(int x, int y, IMouseMod* mod, int d);
  bool OnMouseOver(int x, int y, IMouseMod* mod);
  bool OnKeyDown(int x, int y, int key);
  void OnDrop(const char* text, int x, int y);
  // Drops the capture only: a gesture whose capture a popup menu took still ends, with its
  // touch, at the release.
  void ReleaseMouseCapture();
  // The host's automation click: remembers the parameter under the pointer.
  int GetParamIdxForPTAutomation(int x, int y);
  int GetLastClickedParamForPTAutomation();

  // Prompts (UI thread).
  void PromptUserInput(IControl* control, IParam* param, IRECT* rect);
  void SetFromStringAfterPrompt(IControl* control, IParam* param, char* text);

  // Images and drawing (UI thread). The drawing operations draw into the back buffer.
  IBitmap LoadIBitmap(int id, const char* name, int nStates = 1, bool framesAreHorizontal = false);
  bool DrawBitmap(IBitmap* bitmap, IRECT* dest, int srcX, int srcY, const IChannelBlend* blend = nullptr);
  bool DrawBitmap(IBitmap* bitmap, IRECT* dest, int frame, const IChannelBlend* blend = nullptr);
  bool FillIRect(const IColor* color, IRECT* rect, const IChannelBlend* blend = nullptr);
  bool DrawRect(const IColor* color, IRECT* rect);
  bool DrawHorizontalLine(const IColor* color, int y, int x1, int x2);
  bool DrawIText(IText* text, char* str, IRECT* rect, bool measure = false);
  LICE_IFont* CacheFont(IText* text);

  // The idle thread.
  bool CreateThread();
  static void* ThreadProc(void* graphics);
  void CloseThread();

  int Width() const { return width; }
  int Height() const { return height; }
  int FPS() const { return fps; }
  IPlugBase* GetPlug() const { return plug; }
  int NControls() const { return controls.GetSize(); }
  IControl* GetControl(int index) const { return controls.Get(index); }
  LICE_SysBitmap* GetDrawBitmap() const { return drawBitmap.get(); }
  const IRECT& GetDrawRect() const { return drawRect; }
  int GetMouseCapture() const { return mouseCapture; }
  int GetMouseX() const { return mouseX; }
  int GetMouseY() const { return mouseY; }
  int GetMouseOver() const { return mouseOver; }
  bool TooltipsEnabled() const { return enableTooltips; }
  // Any thread: how many times the idle thread has called the plug-in's OnPlugIdle. A plain
  // count: reading it orders nothing else.
  long IdleCallCount() const { return idleCalls.load(std::memory_order_relaxed); }

protected:
  // Index of the topmost control under (x, y) that is neither hidden nor greyed, or -1.
  int GetMouseControlIdx(int x, int y, bool overGrayed = false);
  // The captured control, or else the one under (x, y); -1 for none.
  int CapturedOrHitControlIdx(int x, int y);
  void CaptureMouse(int controlIdx, int x, int y);
  // With no touch open: the host is told that the parameter is touched, and the touch is
  // remembered until it ends.
  void BeginTouch(int paramIdx);
  // Ends the open touch, if any: one EndInformHostOfParamChange for the parameter touched.
  // The platform calls it when its view closes, since no release can come from it any more.
  void EndTouch();
  // For a gesture that no release will finish (a new press, the controls going): the
  // capture is released and the open touch ended.
  void EndMouseGesture();
  void DeleteControls();
  void DeleteBitmaps();
  void IdleLoop();

  double bitmapScaleX = 1.0, bitmapScaleY = 1.0;
  int fps;
  WDL_PtrList<IControl> controls;
  IPlugBase* plug;
  IRECT drawRect;
  bool cursorHidden = false;
  int hiddenCursorX = -1, hiddenCursorY = -1;
  std::unique_ptr<LICE_SysBitmap> drawBitmap;
  std::unique_ptr<LICE_MemBitmap> tmpBitmap;
  int width, height;
  int idleTicks = 0;
  int mouseCapture = -1;
  int mouseOver = -1;
  int mouseX = 0, mouseY = 0;
  int lastClickedParam = -1;
  int touchedParam = -1;  // the parameter whose touch the dispatch opened, -1 for none
  bool handleMouseOver = false;
  bool enableTooltips = false;
  bool dropEnabled = false;
  std::unique_ptr<IControl> keyCatcher;
  IControl* keyFocus = nullptr;  // not owned
  std::thread thread;
  std::mutex stopMutex;
  std::condition_variable stopCondition;
  bool stopSignalled = false;
  std::atomic<bool> running{false};
  std::atomic<long> idleCalls{0};
};
