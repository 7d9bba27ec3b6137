/*
 * Sets up and takes down what the Mac view tests share: a fixture that resets the stepped clock
 * and the scripted user, and an editor joining a test plug-in, its surface and a host window.
 * Controls are added first, Attach then hands the surface to the plug-in, and the view is opened
 * last in a window made before it. The offsets given at opening are kept, because the turning of
 * editor pixels into content points depends on them.
 */
#include "MacEditor.h"

#include "IGraphicsCarbon.h"

const IColor kEditorBackground(255, 40, 80, 120);

namespace
{
constexpr SInt32 kDefaultSystemVersion = 0x1070;
}

void MacTest::SetUp()
{
  macos::UseSteppedClock();
  macos::ScriptedUser::Reset();
}

// The system settings some tests change return to the platform's defaults.
void MacTest::TearDown()
{
  macos::ScriptedUser::Reset();
  macos::SetSystemVersion(kDefaultSystemVersion);
  macos::SetGestaltFails(false);
  macos::SetSystemProfileAvailable(true);
}

macos::WindowDescription EditorWindow(bool composited, double scale)
{
  macos::WindowDescription description;
  description.width = MacEditor::kWidth;
  description.height = MacEditor::kHeight;
  description.composited = composited;
  description.backingScale = scale;
  return description;
}

MacEditor::MacEditor(int nParams, int width, int height, bool background)
  : plug(new TestPlug(nParams)), surface(new IGraphicsMac(plug.get(), width, height, kFps))
{
  if (background) surface->AttachPanelBackground(&kEditorBackground);
}

MacEditor::~MacEditor()
{
  // An editor that was never attached still owns its surface: the plug-in does not know it and
  // would not delete it.
  if (!plug->GetGUI()) delete surface;
  plug.reset();
  if (window) DisposeWindow(window);
}

RecordingControl* MacEditor::AddControl(const IRECT& rect, const IColor& color, int paramIdx)
{
  auto* control = new RecordingControl(plug.get(), rect, color, paramIdx);
  surface->AttachControl(control);
  return control;
}

void MacEditor::Attach()
{
  plug->AttachGraphics(surface);
}

WindowRef MacEditor::Open(const macos::WindowDescription& description, short leftOffset, short topOffset)
{
  MakeWindow(description);
  OpenView(leftOffset, topOffset);
  return window;
}

WindowRef MacEditor::MakeWindow(const macos::WindowDescription& description)
{
  window = macos::CreateHostWindow(description);
  return window;
}

void MacEditor::OpenView(short leftOffset, short topOffset)
{
  left = leftOffset;
  top = topOffset;
  surface->OpenWindow(window, nullptr, leftOffset, topOffset);
}

void MacEditor::Tick()
{
  RunCurrentEventLoop(1.0 / kFps);
}
