/*
 * Stands in for the platform's side of an editor in tests. Calls that come from the drawing and
 * mouse code are counted and their arguments kept in public fields, and menus and text fields are
 * answered from state the test sets. A menu is answered at once from menuAnswer, while a text
 * field stays open until TypeIntoTextEntry commits it or ForceEndUserEdit drops it. PixelAt and
 * SaveBackBuffer read the back buffer, so drawing must have made it first.
 */
#include "TestGraphics.h"

#include "TestImages.h"
#include "lice_png.h"

TestGraphics::TestGraphics(IPlugBase* plug, int width, int height, int fps) : IGraphics(plug, width, height, fps) {}

TestGraphics::~TestGraphics()
{
  CloseWindow();
}

bool TestGraphics::DrawScreen(IRECT* rect)
{
  ++drawScreenCalls;
  lastScreenRect = *rect;
  return true;
}

// As a platform: the capture ends before the menu shows; a chosen item that can be
// chosen sets the menu's index and returns the menu.
IPopupMenu* TestGraphics::CreateIPopupMenu(IPopupMenu* menu, IRECT* rect)
{
  ReleaseMouseCapture();
  ++menuCalls;
  lastMenuRect = *rect;
  lastMenuItems.clear();
  for (int i = 0; i < menu->GetNItems(); ++i)
    lastMenuItems.push_back({menu->GetItem(i)->text.Get(), menu->GetItem(i)->flags});
  // The default answer of -1 matches no position, so the menu counts as dismissed and null is
  // returned.
  const IPopupMenuItem* chosen = menu->GetItem(menuAnswer);
  const int unchoosable = kMenuItemDisabled | kMenuItemTitle | kMenuItemSeparator;
  if (!chosen || (chosen->flags & unchoosable)) return nullptr;
  menu->SetChosenItemIdx(menuAnswer);
  return menu;
}

void TestGraphics::CreateTextEntry(IControl* control, IText* text, IRECT* rect, const char* str, IParam* param)
{
  ++textEntryCalls;
  textEntryOpen = true;
  textEntry.control = control;
  textEntry.style = *text;
  textEntry.rect = *rect;
  textEntry.initialText = str ? str : "";
  textEntry.param = param;
}

bool TestGraphics::TypeIntoTextEntry(const char* text)
{
  if (!textEntryOpen) return false;
  // Closing the field before the text is delivered keeps open a new field that the delivery itself
  // may create.
  textEntryOpen = false;
  std::string typed(text);
  if (textEntry.param)
    SetFromStringAfterPrompt(textEntry.control, textEntry.param, &typed[0]);
  else
    textEntry.control->TextFromTextEntry(typed.c_str());
  textEntry.control->SetDirty(false);
  return true;
}

void* TestGraphics::OpenWindow(void* parentView)
{
  // Without a parent view the surface's own address serves as a non-null window handle.
  window = parentView ? parentView : this;
  return window;
}

LICE_IBitmap* TestGraphics::OSLoadBitmap(int, const char* name)
{
  // The name is noted before decoding, so failed loads are counted too.
  imagesLoaded.push_back(name);
  return LICE_LoadPNG((imageFolder + "/" + name).c_str(), nullptr);
}

LICE_pixel TestGraphics::PixelAt(int x, int y) const
{
  LICE_IBitmap* bitmap = GetDrawBitmap();
  // Rows are stepped by the row span, which can be larger than the visible width.
  return bitmap->getBits()[y * bitmap->getRowSpan() + x];
}

void TestGraphics::DrawAll()
{
  IRECT all(0, 0, Width(), Height());
  Draw(&all);
}

bool TestGraphics::SaveBackBuffer(const std::string& path)
{
  LICE_IBitmap* bitmap = GetDrawBitmap();
  if (!bitmap || !bitmap->getBits()) return false;
  return WriteTestPng(path, bitmap->getWidth(), bitmap->getHeight(), [this](int x, int y) { return PixelAt(x, y); });
}
