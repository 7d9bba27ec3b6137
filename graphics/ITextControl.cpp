/*
 * Each access to the shared text after construction holds the mutex just long enough to copy,
 * compare or replace it, so neither the drawing call nor the dirty mark runs under the lock.
 */
#include "ITextControl.h"

#include <cstring>

#include "IGraphics.h"

ITextControl::ITextControl(IPlugBase* plug, IRECT rect, IText* text, const char* str)
  : IControl(plug, rect, -1), str(str ? str : "")
{
  this->text = *text;
}

bool ITextControl::Draw(IGraphics* g)
{
  {
    std::lock_guard<std::mutex> lock(textMutex);
    drawCopy.Set(str.Get());
  }
  if (!drawCopy.GetLength()) return true;
  IRECT area = rect;
  return g->DrawIText(&text, drawCopy.Get(), &area);
}

void ITextControl::SetTextFromPlug(const char* newText)
{
  if (!newText) newText = "";
  {
    std::lock_guard<std::mutex> lock(textMutex);
    if (std::strcmp(str.Get(), newText) == 0) return;
    str.Set(newText);
  }
  // An equal text has already returned above, so repeating the same read-out causes no redraw.
  SetDirty(false);
}

WDL_String ITextControl::GetTextCopy() const
{
  std::lock_guard<std::mutex> lock(textMutex);
  return str;
}
