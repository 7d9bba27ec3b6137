#pragma once
// An editor surface for tests that stands where the platform's would: it records what it
// is asked to do and answers as a platform would. Menus are answered with a position set
// beforehand (or dismissed), a text field stays open until the test types into it,
// images are decoded with LICE_LoadPNG from a folder the test names, and the back buffer
// can be saved as a PNG file for a person to look at.
#include <string>
#include <vector>

#include "IGraphics.h"
#include "lice_bitmap.h"

class TestGraphics : public IGraphics
{
public:
  // The platform's view of an open text field.
  struct TextEntry
  {
    IControl* control = nullptr;
    IText style;
    IRECT rect;
    std::string initialText;
    IParam* param = nullptr;
  };

  struct MenuItemShown
  {
    std::string text;
    int flags;
  };

  TestGraphics(IPlugBase* plug, int width, int height, int fps = 60);
  ~TestGraphics() override;

  bool DrawScreen(IRECT* rect) override;
  void ForceEndUserEdit() override { textEntryOpen = false; }
  int ShowMessageBox(const char*, const char*, int) override { return 0; }
  IPopupMenu* CreateIPopupMenu(IPopupMenu* menu, IRECT* rect) override;
  void CreateTextEntry(IControl* control, IText* text, IRECT* rect, const char* str, IParam* param) override;
  void HostPath(WDL_String* path) override { path->Set(""); }
  void PluginPath(WDL_String* path) override { path->Set(""); }
  void DesktopPath(WDL_String* path) override { path->Set(""); }
  void AppSupportPath(WDL_String* path, bool) override { path->Set(""); }
  void PromptForFile(WDL_String* fileName, EFileAction, WDL_String*, char*) override { fileName->Set(""); }
  bool PromptForColor(IColor*, char*) override { return false; }
  bool OpenURL(const char*, const char*, const char*, const char*) override { return false; }
  using IGraphics::OpenWindow;
  void* OpenWindow(void* parentView) override;
  void CloseWindow() override { window = nullptr; }
  void* GetWindow() override { return window; }
  bool GetTextFromClipboard(WDL_String*) override { return false; }
  void UpdateFPS(int newFps) override { fps = newFps; }
  void SetMCursor(int) override {}
  void SetWindowTransparency(int) override {}
  void UpdateTooltips() override {}
  // Decodes imageFolder + "/" + name.
  LICE_IBitmap* OSLoadBitmap(int id, const char* name) override;

  // The answer of the next menus: a 0-based position, or -1 to dismiss.
  void AnswerMenusWith(int position) { menuAnswer = position; }
  // Commits the open text field as the platform does: the text goes to the prompt's
  // parameter or else to the control, the field closes and the control is redrawn.
  // False when no field is open.
  bool TypeIntoTextEntry(const char* text);
  void SetImageFolder(const std::string& folder) { imageFolder = folder; }
  // The back buffer's pixel at (x, y); the back buffer must have been made.
  LICE_pixel PixelAt(int x, int y) const;
  // Draws every control into the whole surface.
  void DrawAll();
  // Writes the back buffer as an RGBA PNG; false when it cannot.
  bool SaveBackBuffer(const std::string& path);

  // Switches the tests reach that the system itself never sets.
  void SetKeyCatcher(IControl* control) { keyCatcher.reset(control); }
  void SetKeyFocus(IControl* control) { keyFocus = control; }
  void SetHandleMouseOver(bool handle) { handleMouseOver = handle; }
  void SetDropEnabled(bool enabled) { dropEnabled = enabled; }
  int IdleTicks() const { return idleTicks; }
  // The area being repainted, as a paint would set it.
  void SetDrawRect(const IRECT& rect) { drawRect = rect; }
  LICE_MemBitmap* GetTmpBitmap() const { return tmpBitmap.get(); }
  bool IdleThreadRunning() const { return running; }

  int drawScreenCalls = 0;
  IRECT lastScreenRect;
  int menuCalls = 0;
  IRECT lastMenuRect;
  std::vector<MenuItemShown> lastMenuItems;
  int textEntryCalls = 0;
  bool textEntryOpen = false;
  TextEntry textEntry;
  std::vector<std::string> imagesLoaded;

private:
  int menuAnswer = -1;
  std::string imageFolder = ".";
  void* window = nullptr;
};
