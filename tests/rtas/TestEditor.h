/*
 * Lets an IGraphics exist with no platform behind it, by answering the overridden platform calls
 * with fixed results. Questions and requests get false, 0, null or an empty string, and commands
 * do nothing. DrawScreen and the control's Draw return true instead, so painting reports success
 * though no pixel is touched. Neither class keeps state of its own.
 */
#pragma once
// An editor surface for the adapter's tests: every platform operation answers as if no
// window existed. And a control that draws nothing.
#include "IControl.h"
#include "IGraphics.h"

class TestEditor : public IGraphics
{
public:
  TestEditor(IPlugBase* plug, int width, int height) : IGraphics(plug, width, height) {}

  bool DrawScreen(IRECT*) override { return true; }
  void ForceEndUserEdit() override {}
  int ShowMessageBox(const char*, const char*, int) override { return 0; }
  IPopupMenu* CreateIPopupMenu(IPopupMenu*, IRECT*) override { return nullptr; }
  void CreateTextEntry(IControl*, IText*, IRECT*, const char*, IParam*) override {}
  // The path is emptied rather than left alone, so text the caller had in the string does not pass
  // for an answer.
  void HostPath(WDL_String* path) override { path->Set(""); }
  void PluginPath(WDL_String* path) override { path->Set(""); }
  void DesktopPath(WDL_String* path) override { path->Set(""); }
  void AppSupportPath(WDL_String* path, bool) override { path->Set(""); }
  // Clearing the name drops whatever the caller suggested, so no file appears chosen.
  void PromptForFile(WDL_String* fileName, EFileAction, WDL_String*, char*) override { fileName->Set(""); }
  bool PromptForColor(IColor*, char*) override { return false; }
  bool OpenURL(const char*, const char*, const char*, const char*) override { return false; }
  using IGraphics::OpenWindow;
  void* OpenWindow(void*) override { return nullptr; }
  void CloseWindow() override {}
  void* GetWindow() override { return nullptr; }
  bool GetTextFromClipboard(WDL_String*) override { return false; }
  void UpdateFPS(int) override {}
  void SetMCursor(int) override {}
  void SetWindowTransparency(int) override {}
  void UpdateTooltips() override {}
  LICE_IBitmap* OSLoadBitmap(int, const char*) override { return nullptr; }
};

class TestEditorControl : public IControl
{
public:
  using IControl::IControl;
  bool Draw(IGraphics*) override { return true; }
};
