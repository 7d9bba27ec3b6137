/*
 * Opens an editor in a scripted window and hands on paint counts, thread violations and alerts in
 * plain types, which keeps the window system's own types out of the tests.
 */
#include "HostWindow.h"

#include "IGraphics.h"
#include "PlugConfig.h"
#include "Scripted/Screen.h"
#include "Scripted/ScriptedUser.h"

HostWindow::HostWindow(IGraphics* editor) : editor(editor)
{
  // The clock is switched before the window and the editor exist, so both start on stepped time.
  macos::UseSteppedClock();
  macos::WindowDescription description;
  description.width = kPlugEditorWidth;
  description.height = kPlugEditorHeight;
  WindowRef ref = macos::CreateHostWindow(description);
  window = ref;
  editor->OpenWindow(ref, nullptr, 0, 0);
}

HostWindow::~HostWindow()
{
  // The editor leaves the window before the window is disposed.
  editor->CloseWindow();
  DisposeWindow(static_cast<WindowRef>(window));
}

long HostWindow::Paints() const
{
  return macos::PaintCount(static_cast<WindowRef>(window));
}

void HostWindow::Tick()
{
  // The duration is in seconds: 25 frames a second would give 0.04.
  RunCurrentEventLoop(1.0 / kPlugEditorFps);
}

long HostWindow::ThreadViolations()
{
  return macos::ThreadViolationCount();
}

std::vector<ShownAlert> ShownAlerts()
{
  std::vector<ShownAlert> shown;
  for (const auto& alert : macos::ScriptedUser::ShownAlerts())
    shown.push_back({alert.header, alert.message, alert.hasAlternateButton});
  return shown;
}

void ResetScriptedUser()
{
  macos::ScriptedUser::Reset();
}
