#include "ControlsTestSurface.h"

#include <png.h>

#include <cstdio>

#include "fourcc.h"
#include "lice.h"

ControlsTestPlug::ControlsTestPlug(int nParams)
  : IPlugBase(nParams, "2-2", 0, "Controls", "", "Tests", 0x10000, FourCC("Ctl1"), FourCC("Test"), 0, false, false,
              false, kAPIRTAS)
{
}

void ControlsTestPlug::GetTimeSig(int* numerator, int* denominator)
{
  *numerator = 4;
  *denominator = 4;
}

ControlsTestEditor::ControlsTestEditor(int nParams, int width, int height, const std::string& imageFolder)
  : plug(new ControlsTestPlug(nParams)), surface(new ControlsTestSurface(plug.get(), width, height, imageFolder))
{
}

// The idle thread calls the plug-in's virtual OnPlugIdle until the surface is destroyed,
// which the core does only inside its own destructor, after the derived parts are gone:
// the thread is stopped first so that it never calls into a half-destroyed plug-in.
ControlsTestEditor::~ControlsTestEditor()
{
  if (attached) surface->CloseThread();
  else delete surface;
}

void ControlsTestEditor::Attach()
{
  plug->AttachGraphics(surface);
  attached = true;
}

ControlsTestSurface::ControlsTestSurface(IPlugBase* plug, int width, int height, const std::string& imageFolder)
  : IGraphics(plug, width, height, 60), imageFolder(imageFolder)
{
}

IPopupMenu* ControlsTestSurface::CreateIPopupMenu(IPopupMenu*, IRECT* rect)
{
  ++menusShown;
  lastPromptRect = *rect;
  return nullptr;
}

void ControlsTestSurface::CreateTextEntry(IControl*, IText*, IRECT* rect, const char*, IParam*)
{
  ++textEntriesShown;
  lastPromptRect = *rect;
}

LICE_IBitmap* ControlsTestSurface::OSLoadBitmap(int, const char* name)
{
  return LICE_LoadPNG((imageFolder + "/" + name).c_str(), nullptr);
}

bool ControlsTestSurface::SaveBackBuffer(const std::string& path)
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
