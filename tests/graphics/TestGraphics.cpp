#include "TestGraphics.h"

#include <png.h>

#include <cstdio>

#include "lice_png.h"

TestGraphics::TestGraphics(IPlugBase* plug, int width, int height, int fps) : IGraphics(plug, width, height, fps) {}

TestGraphics::~TestGraphics() { CloseWindow(); }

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
  window = parentView ? parentView : this;
  return window;
}

LICE_IBitmap* TestGraphics::OSLoadBitmap(int, const char* name)
{
  imagesLoaded.push_back(name);
  return LICE_LoadPNG((imageFolder + "/" + name).c_str(), nullptr);
}

bool TestGraphics::SaveBackBuffer(const std::string& path)
{
  LICE_IBitmap* bitmap = GetDrawBitmap();
  if (!bitmap || !bitmap->getBits()) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool written = false;
  if (info && !setjmp(png_jmpbuf(png)))
  {
    png_init_io(png, file);
    png_set_IHDR(png, info, bitmap->getWidth(), bitmap->getHeight(), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_swap_alpha(png);  // the pixels hold A, R, G, B; the file wants R, G, B, A
    for (int y = 0; y < bitmap->getHeight(); ++y)
      png_write_row(png, reinterpret_cast<png_const_bytep>(bitmap->getBits() + y * bitmap->getRowSpan()));
    png_write_end(png, nullptr);
    written = true;
  }
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && written;
}
