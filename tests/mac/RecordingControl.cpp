/*
 * Turns each mouse call into one line of text, and keeps keys and committed texts in lists of
 * their own, so that a test can compare whole sequences. A right press also opens an entry, which
 * is how tests reach prompts and text fields by clicking.
 */
#include "RecordingControl.h"

#include "IGraphics.h"
#include "IPlugBase.h"

RecordingControl::RecordingControl(IPlugBase* plug, IRECT rect, const IColor& color, int paramIdx)
  : IControl(plug, rect, paramIdx), color(color)
{
  DisablePrompt(false);
}

void RecordingControl::Log(const std::string& kind, int x, int y, const IMouseMod* mod)
{
  // A flag that is not set leaves its dot, so left and control together give "L..C..", and a call
  // without modifiers gives six dots.
  std::string flags = "......";
  if (mod)
  {
    const bool set[] = {mod->left, mod->right, mod->shift, mod->control, mod->alt, mod->wheel};
    for (int i = 0; i < 6; ++i)
      if (set[i]) flags[i] = "LRSCAW"[i];
  }
  calls.push_back(kind + " " + std::to_string(x) + " " + std::to_string(y) + " " + flags);
}

void RecordingControl::OnMouseDown(int x, int y, IMouseMod* mod)
{
  Log("down", x, y, mod);
  if (!mod->right) return;
  if (paramIdx >= 0)
    PromptUserInput();
  else if (IGraphics* gui = plug->GetGUI())
    gui->CreateTextEntry(this, &text, &rect, initialText.c_str(), nullptr);
}

void RecordingControl::OnMouseUp(int x, int y, IMouseMod* mod)
{
  Log("up", x, y, mod);
}

void RecordingControl::OnMouseDrag(int x, int y, int, int, IMouseMod* mod)
{
  Log("drag", x, y, mod);
}

void RecordingControl::OnMouseDblClick(int x, int y, IMouseMod* mod)
{
  Log("dbl", x, y, mod);
}

void RecordingControl::OnMouseWheel(int x, int y, IMouseMod* mod, int d)
{
  Log("wheel " + std::to_string(d), x, y, mod);
}

bool RecordingControl::OnKeyDown(int, int, int key)
{
  keys.push_back(key);
  // The key is recorded even when it is then refused.
  return takesKeys;
}

void RecordingControl::TextFromTextEntry(const char* typed)
{
  texts.push_back(typed);
}

bool RecordingControl::Draw(IGraphics* g)
{
  return g->FillIRect(&color, &rect);
}
