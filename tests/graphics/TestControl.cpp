/*
 * Turns mouse, key and drop events into texts appended to one list, so that a test can compare the
 * whole sequence. The text is logged before any base class body runs, so whatever that body sets
 * off is recorded after its cause. Draws are counted instead of logged and stay out of the
 * sequence.
 */
#include "TestControl.h"

void TestControl::OnMouseDown(int x, int y, IMouseMod* mod)
{
  Log("down " + std::to_string(x) + " " + std::to_string(y));
  if (callBase) IControl::OnMouseDown(x, y, mod);
}

void TestControl::OnMouseUp(int x, int y, IMouseMod*)
{
  Log("up " + std::to_string(x) + " " + std::to_string(y));
}

void TestControl::OnMouseDrag(int x, int y, int dX, int dY, IMouseMod*)
{
  Log("drag " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(dX) + " " + std::to_string(dY));
}

void TestControl::OnMouseDblClick(int x, int y, IMouseMod* mod)
{
  Log("dbl " + std::to_string(x) + " " + std::to_string(y));
  if (callBase) IControl::OnMouseDblClick(x, y, mod);
}

void TestControl::OnMouseWheel(int, int, IMouseMod* mod, int d)
{
  // The modifiers may be null here, so they are tested before the wheel flag is read.
  Log("wheel " + std::to_string(d) + (mod && mod->wheel ? " flagged" : ""));
}

bool TestControl::OnKeyDown(int, int, int key)
{
  Log("key " + std::to_string(key));
  // The test decides through takesKeys whether the key counts as handled; it is logged either way.
  return takesKeys;
}

void TestControl::OnMouseOver(int x, int y, IMouseMod*)
{
  Log("over " + std::to_string(x) + " " + std::to_string(y));
}

void TestControl::OnMouseOut()
{
  Log("out");
}

void TestControl::OnDrop(const char* path)
{
  // The path must not be null, since it is appended to a std::string.
  Log(std::string("drop ") + path);
}

bool TestControl::Draw(IGraphics*)
{
  ++draws;
  return true;
}
