#pragma once
// A small editor surface and plug-in for the control tests and the editor benchmark:
// the surface answers the platform operations trivially, keeps the prompts it was
// asked for, loads images with LICE_LoadPNG from a folder and can save its back
// buffer as a PNG file. The plug-in records nothing; its parameters are set up by
// the caller through GetParam.
#include <memory>
#include <string>

#include "IGraphics.h"
#include "IPlugBase.h"

class ControlsTestPlug : public IPlugBase
{
public:
  explicit ControlsTestPlug(int nParams);

  void BeginInformHostOfParamChange(int) override {}
  void InformHostOfParamChange(int, double) override {}
  void EndInformHostOfParamChange(int) override {}
  void InformHostOfProgramChange() override {}
  int GetSamplePos() override { return 0; }
  double GetTempo() override { return 120.0; }
  void GetTimeSig(int* numerator, int* denominator) override;
  void GetTime(ITimeInfo*) override {}
  bool ResizeGraphics(int, int, int) override { return true; }
  bool SendMidiMsg(IMidiMsg*) override { return false; }
};

class ControlsTestSurface : public IGraphics
{
public:
  ControlsTestSurface(IPlugBase* plug, int width, int height, const std::string& imageFolder = ".");

  bool DrawScreen(IRECT*) override { return true; }
  void ForceEndUserEdit() override {}
  int ShowMessageBox(const char*, const char*, int) override { return 0; }
  IPopupMenu* CreateIPopupMenu(IPopupMenu*, IRECT* rect) override;
  void CreateTextEntry(IControl*, IText*, IRECT* rect, const char*, IParam*) override;
  void HostPath(WDL_String* path) override { path->Set(""); }
  void PluginPath(WDL_String* path) override { path->Set(""); }
  void DesktopPath(WDL_String* path) override { path->Set(""); }
  void AppSupportPath(WDL_String* path, bool) override { path->Set(""); }
  void PromptForFile(WDL_String* fileName, EFileAction, WDL_String*, char*) override { fileName->Set(""); }
  bool PromptForColor(IColor*, char*) override { return false; }
  bool OpenURL(const char*, const char*, const char*, const char*) override { return false; }
  void* OpenWindow(void*) override { return nullptr; }
  void CloseWindow() override {}
  void* GetWindow() override { return nullptr; }
  bool GetTextFromClipboard(WDL_String*) override { return false; }
  void UpdateFPS(int) override {}
  void SetMCursor(int) override {}
  void SetWindowTransparency(int) override {}
  void UpdateTooltips() override {}
  LICE_IBitmap* OSLoadBitmap(int id, const char* name) override;

  // Writes the back buffer as an RGBA PNG; false when it cannot.
  bool SaveBackBuffer(const std::string& path);

  int menusShown = 0;
  int textEntriesShown = 0;
  IRECT lastPromptRect;

private:
  std::string imageFolder;
};

// A plug-in with its test surface. Attach hands the surface to the plug-in as the editor
// does (back buffer made, every parameter pushed into the controls); from then on the
// plug-in owns it.
class ControlsTestEditor
{
public:
  ControlsTestEditor(int nParams, int width, int height, const std::string& imageFolder = ".");
  ~ControlsTestEditor();
  ControlsTestEditor(const ControlsTestEditor&) = delete;
  ControlsTestEditor& operator=(const ControlsTestEditor&) = delete;

  void Attach();

  std::unique_ptr<ControlsTestPlug> plug;
  ControlsTestSurface* surface;

private:
  bool attached = false;
};
