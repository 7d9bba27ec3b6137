#include "lice_png.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{
// Images of more pixels are refused before any row or pixel memory is taken: a damaged
// header must not make the loader claim gigabytes. The sides are limited only by libpng's
// own limits (a million pixels each), since film strips are long in one direction.
constexpr unsigned long long kMaxPixels = 1ull << 24;

struct FileCloser
{
  void operator()(FILE* file) const { std::fclose(file); }
};

// Owns libpng's read and info structures.
class PngReader
{
public:
  PngReader()
  {
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png) info = png_create_info_struct(png);
  }
  ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  png_structp png = nullptr;
  png_infop info = nullptr;
};

// Asks libpng for 8-bit A, R, G, B whatever the file's colour type and depth.
void RequestArgb(png_structp png, png_infop info)
{
  const int colorType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_scale_16(png);
  if (bitDepth < 8) png_set_packing(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (colorType & PNG_COLOR_MASK_ALPHA || png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_swap_alpha(png);
  else
    png_set_add_alpha(png, 0xff, PNG_FILLER_BEFORE);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
}

// libpng reports errors by a long jump back into this frame, so it holds only plain
// values: what it allocated is released on the error path by hand.
LICE_IBitmap* Decode(png_structp png, png_infop info, FILE* file, LICE_IBitmap* into)
{
  LICE_IBitmap* volatile created = nullptr;
  png_bytep* volatile rows = nullptr;
  if (setjmp(png_jmpbuf(png)))
  {
    delete created;
    std::free(rows);
    return nullptr;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (static_cast<unsigned long long>(width) * height > kMaxPixels) png_error(png, "image too large");
  RequestArgb(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "unexpected row layout");

  LICE_IBitmap* bitmap = into;
  if (!bitmap) bitmap = created = new LICE_MemBitmap(0, 0, 4);
  if (!bitmap->resize(static_cast<int>(width), static_cast<int>(height))) png_error(png, "out of memory");
  rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
  if (!rows) png_error(png, "out of memory");
  for (png_uint_32 y = 0; y < height; ++y)
    rows[y] = reinterpret_cast<png_bytep>(bitmap->getBits() + static_cast<size_t>(y) * bitmap->getRowSpan());
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  std::free(rows);
  return bitmap;
}

// Errors end the decode through the long jump without printing; warnings are ignored.
[[noreturn]] void JumpOnError(png_structp png, png_const_charp)
{
  png_longjmp(png, 1);
}
void IgnoreWarning(png_structp, png_const_charp) {}
}

// UI thread (the editor's constructor, through the platform's image loader).
LICE_IBitmap* LICE_LoadPNG(const char* filename, LICE_IBitmap* bmp)
{
  if (!filename) return nullptr;
  std::unique_ptr<FILE, FileCloser> file(std::fopen(filename, "rb"));
  if (!file) return nullptr;
  png_byte signature[8];
  if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
      png_sig_cmp(signature, 0, sizeof signature) != 0)
    return nullptr;
  PngReader reader;
  if (!reader.info) return nullptr;
  png_set_error_fn(reader.png, nullptr, JumpOnError, IgnoreWarning);
  png_set_sig_bytes(reader.png, sizeof signature);
  return Decode(reader.png, reader.info, file.get(), bmp);
}
