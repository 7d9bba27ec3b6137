/*
 * Gives access to a window's pixel surface and moves RGBA pixels to and from PNG files through
 * libpng. The window functions check that the window is live and then work directly on its
 * surface, in device pixels. The two file functions open the file and pass it to WriteRGBA or
 * ReadRGBA, which turn libpng's error jumps into a false result.
 */
#include "Scripted/Screen.h"

#include "internal/WindowSystem.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

namespace macos
{
namespace
{

constexpr int kBitDepth = 8;
constexpr size_t kSignatureBytes = 8;

// Lets File close itself on every return path. unique_ptr does not call it for null, so a failed
// fopen needs no special case.
struct FileCloser
{
  void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

bool WriteRGBA(FILE* file, int width, int height, const PixelRGBA* pixels)
{
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back to this setjmp, which then returns nonzero. If info is
  // null, the test stops before setjmp and only the write struct is freed.
  if (!info || setjmp(png_jmpbuf(png)))
  {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), kBitDepth,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
  {
    // PixelRGBA already has the byte order of an RGBA PNG row, so rows go out unconverted.
    auto* row = reinterpret_cast<png_bytep>(const_cast<PixelRGBA*>(pixels + static_cast<size_t>(y) * width));
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool ReadRGBA(FILE* file, std::vector<PixelRGBA>* pixels, int* width, int* height)
{
  png_byte signature[kSignatureBytes];
  if (std::fread(signature, 1, kSignatureBytes, file) != kSignatureBytes || png_sig_cmp(signature, 0, kSignatureBytes))
    return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // Declared before setjmp so that an error jump does not skip its destructor.
  std::vector<png_bytep> rows;
  if (!info || setjmp(png_jmpbuf(png)))
  {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return false;
  }
  png_init_io(png, file);
  // The signature was already read from the file, so libpng must be told to start after those 8
  // bytes.
  png_set_sig_bytes(png, kSignatureBytes);
  png_read_info(png, info);
  // These four requests bring other colour types to 8-bit RGBA: palettes and low depths are
  // expanded, 16-bit samples are cut to 8, grey becomes RGB, and images without alpha get 0xFF.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  const auto w = static_cast<int>(png_get_image_width(png, info));
  const auto h = static_cast<int>(png_get_image_height(png, info));
  // Rows are decoded straight into PixelRGBA storage, so a row must be exactly 4 bytes per pixel,
  // 12 for a width of 3. The row size reflects the conversions only after png_read_update_info.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * sizeof(PixelRGBA))
  {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // From here the caller's vector is changed even if decoding then fails; width and height are set
  // only on success.
  pixels->assign(static_cast<size_t>(w) * static_cast<size_t>(h), PixelRGBA{});
  rows.resize(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
    rows[static_cast<size_t>(y)] = reinterpret_cast<png_bytep>(pixels->data() + static_cast<size_t>(y) * w);
  // Takes all row pointers at once because an interlaced image fills its rows over several passes.
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  *width = w;
  *height = h;
  return true;
}

}  // namespace

// Returns a view into the surface, not a copy. A 400-point width at scale 2 is 800 pixels, so
// rowBytes is 3200. A window that is not live gives zero sizes and null data.
WindowPixels GetWindowPixels(WindowRef window)
{
  WindowPixels result;
  if (!internal::IsWindow(window)) return result;
  internal::PixelSurface& surface = *window->surface;
  result.width = surface.width;
  result.height = surface.height;
  result.rowBytes = surface.width * static_cast<int>(sizeof(PixelRGBA));
  result.data = reinterpret_cast<const uint8_t*>(surface.pixels.data());
  return result;
}

PixelRGBA ReadWindowPixel(WindowRef window, int x, int y)
{
  // Alpha is spelled out because a default PixelRGBA is opaque.
  if (!internal::IsWindow(window)) return PixelRGBA{0, 0, 0, 0};
  internal::PixelSurface& surface = *window->surface;
  if (x < 0 || y < 0 || x >= surface.width || y >= surface.height) return PixelRGBA{0, 0, 0, 0};
  return surface.Row(y)[x];
}

void FillWindowPixels(WindowRef window, PixelRGBA colour)
{
  // Keeps the pixel count, so the buffer is not reallocated. It does not request a repaint.
  if (internal::IsWindow(window)) window->surface->pixels.assign(window->surface->pixels.size(), colour);
}

bool WriteWindowPNG(WindowRef window, const std::string& path)
{
  // PNG does not allow a zero width or height; testing before fopen avoids creating a file for
  // nothing.
  if (!internal::IsWindow(window) || window->surface->width == 0 || window->surface->height == 0) return false;
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  const internal::PixelSurface& surface = *window->surface;
  const bool written = WriteRGBA(file.get(), surface.width, surface.height, surface.pixels.data());
  // Closing flushes buffered data and can fail, so its result counts too. It stands first so that
  // the file is closed even when writing failed.
  return std::fclose(file.release()) == 0 && written;
}

bool ReadPNGFile(const std::string& path, std::vector<PixelRGBA>* pixels, int* width, int* height)
{
  if (!pixels || !width || !height) return false;
  File file(std::fopen(path.c_str(), "rb"));
  return file && ReadRGBA(file.get(), pixels, width, height);
}

}  // namespace macos
