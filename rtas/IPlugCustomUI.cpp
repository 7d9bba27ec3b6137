/*
 * Connects the host's window calls to the editor surface. Open stores the window and Close clears
 * it, so that pointer tells whether there is a view to close.
 */
#include "IPlugCustomUI.h"

#include "IGraphics.h"
#include "IPlugBase.h"
#include "IPlugProcess.h"

#include <memory>

IPlugCustomUI::IPlugCustomUI(void* process, IPlugBase* plug, IGraphics* graphics)
  : process(process), plug(plug), graphics(graphics)
{}

bool IPlugCustomUI::Open(void* hostWindow, short x, short y)
{
  window = hostWindow;
  if (graphics)
  {
    graphics->OpenWindow(window, nullptr, x, y);
    // The surface is opened first, then all its controls are marked for painting, and the plug-in
    // is told last.
    graphics->SetAllControlsDirty(false);
    plug->OnGUIOpen();
  }
  return true;
}

bool IPlugCustomUI::Close()
{
  // A second Close finds no window and does nothing.
  if (window && graphics)
  {
    graphics->CloseWindow();
    window = nullptr;
  }
  return true;
}

void IPlugCustomUI::Draw(long, long, long, long)
{
  if (graphics) graphics->SetAllControlsDirty(false);
}

void IPlugCustomUI::GetRect(short* left, short* top, short* right, short* bottom)
{
  if (!graphics) return;
  *left = 0;
  *top = 0;
  *right = static_cast<short>(graphics->Width());
  *bottom = static_cast<short>(graphics->Height());
}

EditorInterface* CreateIPlugCustomUI(void* process)
{
  // The pointer must have been converted from an IPlugProcess*, because a cast from void* adjusts
  // no address.
  auto* owner = static_cast<IPlugProcess*>(process);
  return new IPlugCustomUI(process, owner->GetPlug(), owner->GetGraphics());
}
