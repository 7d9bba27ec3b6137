// Input dispatch: which control receives each mouse and key event, the mouse capture that
// ties a press, its drags and its release to one control, and the host notifications that
// bracket a press on a control bound to a parameter. UI thread; no lock of its own.
#include "IGraphics.h"
#include "IPlugBase.h"

namespace
{

constexpr int kBackgroundIdx = 0;

}  // namespace

int IGraphics::GetMouseControlIdx(int x, int y, bool overGrayed)
{
  for (int i = controls.GetSize() - 1; i >= 0; --i)
  {
    IControl* control = controls.Get(i);
    if (control->IsHidden()) continue;
    if (control->IsGrayed() && !(overGrayed && control->GetMouseOverWhenGrayed())) continue;
    if (control->IsHit(x, y)) return i;
  }
  return -1;
}

int IGraphics::CapturedOrHitControlIdx(int x, int y)
{
  return mouseCapture >= 0 ? mouseCapture : GetMouseControlIdx(x, y);
}

void IGraphics::CaptureMouse(int controlIdx, int x, int y)
{
  mouseCapture = controlIdx;
  mouseX = x;
  mouseY = y;
}

void IGraphics::BeginTouch(int paramIdx)
{
  if (paramIdx < 0 || !plug) return;
  touchedParam = paramIdx;
  plug->BeginInformHostOfParamChange(paramIdx);
}

// Forgotten before the host is told, so that each touch ends once.
void IGraphics::EndTouch()
{
  const int paramIdx = touchedParam;
  if (paramIdx < 0) return;
  touchedParam = -1;
  plug->EndInformHostOfParamChange(paramIdx);
}

void IGraphics::EndMouseGesture()
{
  ReleaseMouseCapture();
  EndTouch();
}

// A press ends whatever gesture was still open before it begins its own.
void IGraphics::OnMouseDown(int x, int y, IMouseMod* mod)
{
  EndMouseGesture();
  const int idx = GetMouseControlIdx(x, y);
  if (idx < 0) return;
  CaptureMouse(idx, x, y);
  IControl* control = controls.Get(idx);
  BeginTouch(control->ParamIdx());
  control->OnMouseDown(x, y, mod);
}

// The release ends the touch the press opened, wherever it lands: also after a popup menu
// released the capture, so that the target is the control under the pointer or none.
void IGraphics::OnMouseUp(int x, int y, IMouseMod* mod)
{
  const int idx = CapturedOrHitControlIdx(x, y);
  ReleaseMouseCapture();
  IControl* control = controls.Get(idx);
  if (control) control->OnMouseUp(x, y, mod);
  EndTouch();
}

// The deltas are relative to the previous point passed, starting from the press.
void IGraphics::OnMouseDrag(int x, int y, IMouseMod* mod)
{
  IControl* control = controls.Get(mouseCapture);
  if (!control || (x == mouseX && y == mouseY)) return;
  const int dX = x - mouseX;
  const int dY = y - mouseY;
  mouseX = x;
  mouseY = y;
  control->OnMouseDrag(x, y, dX, dY, mod);
}

// True when the double click was taken as a press; no touch begins on that path, so its
// release ends none.
bool IGraphics::OnMouseDblClick(int x, int y, IMouseMod* mod)
{
  EndMouseGesture();
  const int idx = GetMouseControlIdx(x, y);
  if (idx < 0) return false;
  IControl* control = controls.Get(idx);
  if (!control->GetDblAsSingleClick())
  {
    control->OnMouseDblClick(x, y, mod);
    return false;
  }
  CaptureMouse(idx, x, y);
  control->OnMouseDown(x, y, mod);
  return true;
}

// The wheel flag stays set in the caller's record.
void IGraphics::OnMouseWheel(int x, int y, IMouseMod* mod, int d)
{
  if (mod) mod->wheel = true;
  IControl* control = controls.Get(CapturedOrHitControlIdx(x, y));
  if (control) control->OnMouseWheel(x, y, mod, d);
}

bool IGraphics::OnMouseOver(int x, int y, IMouseMod* mod)
{
  if (!handleMouseOver) return false;
  const int idx = mouseCapture >= 0 ? mouseCapture : GetMouseControlIdx(x, y, true);
  IControl* control = controls.Get(idx);
  if (!control) return true;
  mouseX = x;
  mouseY = y;
  control->OnMouseOver(x, y, mod);
  IControl* previous = controls.Get(mouseOver);
  if (previous && mouseOver != idx) previous->OnMouseOut();
  mouseOver = idx;
  return true;
}

// True when a control took the key; the platform passes the event on otherwise. Keys the
// background would get go to the key catcher.
bool IGraphics::OnKeyDown(int x, int y, int key)
{
  if (keyFocus) return keyFocus->OnKeyDown(x, y, key);
  const int idx = CapturedOrHitControlIdx(x, y);
  if (idx > kBackgroundIdx) return controls.Get(idx)->OnKeyDown(x, y, key);
  return keyCatcher ? keyCatcher->OnKeyDown(x, y, key) : false;
}

void IGraphics::OnDrop(const char* text, int x, int y)
{
  if (!dropEnabled) return;
  const int idx = CapturedOrHitControlIdx(x, y);
  if (idx > kBackgroundIdx) controls.Get(idx)->OnDrop(text);
}

int IGraphics::GetParamIdxForPTAutomation(int x, int y)
{
  const int idx = CapturedOrHitControlIdx(x, y);
  lastClickedParam = idx > kBackgroundIdx ? controls.Get(idx)->ParamIdx() : -1;
  return lastClickedParam;
}

// Host main thread, when the host asks which control was clicked: forgets the parameter.
int IGraphics::GetLastClickedParamForPTAutomation()
{
  const int paramIdx = lastClickedParam;
  lastClickedParam = -1;
  return paramIdx;
}
