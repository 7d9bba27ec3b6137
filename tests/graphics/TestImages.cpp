/*
 * Makes image data for editor tests: PNG files from a pixel function, film strips in memory, and a
 * folder that lives as long as its object. WriteTestPng gathers the whole picture in one buffer
 * before libpng sees it.
 */
#include "TestImages.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

bool WriteTestPng(const std::string& path, int width, int height, const PixelSource& pixel)
{
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info)
  {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_byte> rows(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
    {
      // The word 0x050AFF, for example, gives red 10, green 5, blue 0 and alpha 255.
      const uint32_t word = pixel(x, y);
      png_byte* p = &rows[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<png_byte>(word >> 8);
      p[1] = static_cast<png_byte>(word >> 16);
      p[2] = static_cast<png_byte>(word >> 24);
      p[3] = static_cast<png_byte>(word);
    }
  std::vector<png_bytep> rowPointers(height);
  for (int y = 0; y < height; ++y) rowPointers[y] = &rows[static_cast<size_t>(y) * width * 4];
  // libpng reports errors by jumping back here. Both vectors are built before this point, so the
  // jump skips no construction and they are still released on return.
  if (setjmp(png_jmpbuf(png)))
  {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, rowPointers.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

std::unique_ptr<LICE_MemBitmap> NumberedStrip(int frames, int frameWidth, int frameHeight)
{
  auto strip = std::make_unique<LICE_MemBitmap>(frameWidth, frames * frameHeight);
  // Red starts at 1, so the first frame differs from a black background.
  for (int i = 0; i < frames; ++i)
    LICE_FillRect(strip.get(), 0, i * frameHeight, frameWidth, frameHeight, LICE_RGBA(i + 1, 0, 0, 255), 1.0f, 0);
  return strip;
}

TempFolder::TempFolder()
{
  std::string pattern = (std::filesystem::temp_directory_path() / "quorlin-graphics-XXXXXX").string();
  // mkdtemp replaces the X characters in place and therefore needs a writable buffer. On failure
  // path stays empty, and the destructor then removes nothing.
  if (mkdtemp(&pattern[0])) path = pattern;
}

TempFolder::~TempFolder()
{
  std::error_code ignored;
  if (!path.empty()) std::filesystem::remove_all(path, ignored);
}
