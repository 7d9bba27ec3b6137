#pragma once
// A test plug-in with a Mac editor surface, opened as a Carbon view in a host window of the
// window-system stand-in, the way the editor bridge opens it. Tests drive it as the platform
// would: the scripted user posts input into the window's queue, the event loop runs on the
// stepped clock (timer ticks, paints), and modal answers are prepared beforehand.
#include <memory>

#include "IGraphicsMac.h"
#include "RecordingControl.h"
#include "Scripted/Screen.h"
#include "Scripted/ScriptedUser.h"
#include "TestPlug.h"

#include <gtest/gtest.h>

// Every test starts on the stepped clock with a scripted user that has nothing prepared.
class MacTest : public ::testing::Test
{
protected:
  void SetUp() override;
  void TearDown() override;
};

class MacEditor
{
public:
  static constexpr int kWidth = 312;
  static constexpr int kHeight = 296;
  static constexpr int kFps = 60;

  // The surface starts with a background panel unless the test attaches its own layout.
  explicit MacEditor(int nParams = 1, int width = kWidth, int height = kHeight, bool background = true);
  // The plug-in goes first (it deletes the surface, which closes the view), then the window.
  ~MacEditor();
  MacEditor(const MacEditor&) = delete;
  MacEditor& operator=(const MacEditor&) = delete;

  // Before Attach: a recording control attached to the surface.
  RecordingControl* AddControl(const IRECT& rect, const IColor& color, int paramIdx = -1);
  // Hands the surface to the plug-in (back buffer made, parameters pushed into the controls).
  void Attach();
  // A host window, with the editor's view opened in it at the offsets.
  WindowRef Open(const macos::WindowDescription& description, short leftOffset = 0, short topOffset = 0);
  // The same in two steps, for tests that prepare the window before the view opens.
  WindowRef MakeWindow(const macos::WindowDescription& description);
  void OpenView(short leftOffset = 0, short topOffset = 0);
  // The window's content point of editor pixel (x, y).
  HIPoint At(double x, double y) const { return HIPoint{x + left, y + top}; }
  // Runs the loop for one timer interval: the tick and the paint it asks for.
  static void Tick();

  std::unique_ptr<TestPlug> plug;
  IGraphicsMac* surface;
  WindowRef window = nullptr;

private:
  short left = 0, top = 0;
};

// The background colour of the editors in these tests, and a window description that holds the
// whole editor.
extern const IColor kEditorBackground;
macos::WindowDescription EditorWindow(bool composited = true, double scale = 1.0);
