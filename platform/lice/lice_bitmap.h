#pragma once
// Bitmaps of the drawing kit: 32-bit pixels, bytes A, R, G, B in memory (the word
// alpha | red << 8 | green << 16 | blue << 24 on a little-endian machine), not
// premultiplied, top row first. Row spans are counted in pixels.
#include <cstdint>
#include <vector>

typedef uint32_t LICE_pixel;

constexpr LICE_pixel LICE_RGBA(int r, int g, int b, int a)
{
  return static_cast<LICE_pixel>(a & 0xff) | static_cast<LICE_pixel>(r & 0xff) << 8 |
         static_cast<LICE_pixel>(g & 0xff) << 16 | static_cast<LICE_pixel>(b & 0xff) << 24;
}
constexpr int LICE_GETA(LICE_pixel p)
{
  return static_cast<int>(p & 0xff);
}
constexpr int LICE_GETR(LICE_pixel p)
{
  return static_cast<int>(p >> 8 & 0xff);
}
constexpr int LICE_GETG(LICE_pixel p)
{
  return static_cast<int>(p >> 16 & 0xff);
}
constexpr int LICE_GETB(LICE_pixel p)
{
  return static_cast<int>(p >> 24 & 0xff);
}

class LICE_IBitmap
{
public:
  virtual ~LICE_IBitmap() = default;

  virtual LICE_pixel* getBits() = 0;
  virtual int getWidth() const = 0;
  virtual int getHeight() const = 0;
  virtual int getRowSpan() const = 0;
  // Gives the bitmap a new size; the pixels become transparent black. False when
  // the memory cannot be had (the bitmap is then empty).
  virtual bool resize(int width, int height) = 0;
};

// A bitmap in plain memory whose rows are padded to a multiple of lineAlign pixels.
class LICE_MemBitmap : public LICE_IBitmap
{
public:
  explicit LICE_MemBitmap(int width = 0, int height = 0, int lineAlign = 4);

  LICE_pixel* getBits() override { return pixels.empty() ? nullptr : pixels.data(); }
  int getWidth() const override { return width; }
  int getHeight() const override { return height; }
  int getRowSpan() const override { return rowSpan; }
  bool resize(int width, int height) override;

private:
  int lineAlign;
  int width = 0;
  int height = 0;
  int rowSpan = 0;
  std::vector<LICE_pixel> pixels;
};

// The editor's back buffer: row span width + 3 truncated to a multiple of 4. Text
// is drawn into it by the font layer, which stands in for the native renderer.
class LICE_SysBitmap : public LICE_MemBitmap
{
public:
  explicit LICE_SysBitmap(int width = 0, int height = 0) : LICE_MemBitmap(width, height, 4) {}
};
