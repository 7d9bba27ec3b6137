/*
 * Round-trip tests for LICE_LoadPNG. Each image starts as plain sample values, which PackRow turns
 * into PNG row bytes and WritePng stores through libpng under the test output directory. The
 * loader then reads that file back, and the resulting pixels are compared with values worked out
 * by hand. For damaged input, a good file is read into memory, altered byte by byte, given a fresh
 * header checksum where the header itself is under test, and written out again. The tests share no
 * objects, only that output directory, so each uses its own file names.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lice_png.h"

namespace
{
std::string OutputPath(const std::string& name)
{
  return std::string(LICE_TEST_OUTPUT_DIR) + "/" + name;
}

// A small PNG described by its samples (one int per channel per pixel, at the file's depth).
struct PngImage
{
  // The tests fill this struct by position, so the order of the fields matters: {2, 1, type, 8,
  // {9, 10}, {}, {}, true, 9} reaches keyValue only by passing through every field before it.
  int width;
  int height;
  int colorType;
  int bitDepth;
  // Row by row from the top, with a pixel's channels side by side. PackRow indexes it without a
  // bounds check, so it must hold width * height * Channels(colorType) values, each fitting in
  // bitDepth bits.
  std::vector<int> samples = {};
  std::vector<png_color> palette = {};
  // One alpha per palette entry from entry 0 on. It may be shorter than the palette, in which case
  // the remaining entries are opaque.
  std::vector<png_byte> paletteAlpha = {};
  // A separate switch is needed because 0 is itself a valid grey to use as the key.
  bool greyKey = false;
  int keyValue = 0;
  bool interlaced = false;
};

// Samples stored per pixel. Palette images fall under the default together with plain grey, since
// their one sample is the palette index.
int Channels(int colorType)
{
  switch (colorType)
  {
  case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
  case PNG_COLOR_TYPE_RGB: return 3;
  case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
  default: return 1;
  }
}

// Builds one unfiltered row in PNG byte order. Samples narrower than a byte are packed from the
// high bits down, and a row always starts on a new byte.
std::vector<png_byte> PackRow(const PngImage& image, int y)
{
  const int perRow = image.width * Channels(image.colorType);
  // Rounds up to whole bytes: nine 1-bit samples give (9 + 7) / 8 = 2 bytes. The zero fill matters
  // because the narrow depths OR their bits in, and it also clears the unused bits at the end.
  std::vector<png_byte> row((perRow * image.bitDepth + 7) / 8, 0);
  for (int i = 0; i < perRow; ++i)
  {
    const int v = image.samples[static_cast<size_t>(y) * perRow + i];
    if (image.bitDepth == 16)
    {
      // PNG stores 16-bit samples with the high byte first, whatever the byte order of the
      // machine.
      row[i * 2] = static_cast<png_byte>(v >> 8);
      row[i * 2 + 1] = static_cast<png_byte>(v);
    }
    else if (image.bitDepth == 8)
      row[i] = static_cast<png_byte>(v);
    else
    {
      // For 2-bit samples, i = 1 gives bit = 2 and a shift of 8 - 2 - 2 = 4, so the value lands in
      // bits 5 and 4, just below sample 0.
      const int bit = i * image.bitDepth;
      row[bit / 8] |= static_cast<png_byte>(v << (8 - image.bitDepth - bit % 8));
    }
  }
  return row;
}

// Returns false if the file can't be opened, libpng reports an error or closing fails. Callers
// assert on the result, so a loader test never runs on a file that wasn't written.
bool WritePng(const std::string& path, const PngImage& image)
{
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, where setjmp then returns nonzero. The cleanup has
  // to release both the libpng structs and the open file.
  if (setjmp(png_jmpbuf(png)))
  {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, image.width, image.height, image.bitDepth, image.colorType,
               image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!image.palette.empty()) png_set_PLTE(png, info, image.palette.data(), static_cast<int>(image.palette.size()));
  if (!image.paletteAlpha.empty())
    png_set_tRNS(png, info, image.paletteAlpha.data(), static_cast<int>(image.paletteAlpha.size()), nullptr);
  // The key is given at the file's own depth, not scaled to 8 bits, and is only attached when
  // greyKey is set.
  png_color_16 key = {};
  key.gray = static_cast<png_uint_16>(image.keyValue);
  if (image.greyKey) png_set_tRNS(png, info, nullptr, 0, &key);
  // png_set_rows keeps pointers rather than copying the pixels, so both vectors must stay alive
  // until png_write_png has run. All rows are packed before any address is taken.
  std::vector<std::vector<png_byte>> rows;
  std::vector<png_bytep> pointers;
  for (int y = 0; y < image.height; ++y) rows.push_back(PackRow(image, y));
  for (auto& row : rows) pointers.push_back(row.data());
  png_set_rows(png, info, pointers.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered data may reach the disk only at this point, so a failed close counts as a failed
  // write.
  return std::fclose(file) == 0;
}

std::vector<char> ReadBytes(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<char>& bytes)
{
  // Truncation matters because the damaged-file test reuses one path: a short case must not keep
  // the tail of a longer one before it.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Recomputes the IHDR checksum so that a changed header is otherwise well-formed.
void StampHeaderChecksum(std::vector<char>& bytes)
{
  // The 8-byte signature and the 4-byte chunk length come first, so the chunk type starts at 12.
  // The checksum covers the 4 type bytes and 13 data bytes, 17 in all, and is stored high byte
  // first at 29 to 32. The buffer must therefore hold at least 33 bytes.
  const auto* chunk = reinterpret_cast<const Bytef*>(bytes.data() + 12);
  const uLong crc = crc32(crc32(0L, Z_NULL, 0), chunk, 17);
  for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
}

struct DecodeCase
{
  const char* name;
  PngImage image;
  std::vector<LICE_pixel> expected;  // row by row
  // Largest difference accepted per channel. It is 1 for 16-bit sources, where reduction to 8 bits
  // may round or truncate, and 0 elsewhere.
  int tolerance;
};

LICE_pixel Grey(int v, int a = 255)
{
  return LICE_RGBA(v, v, v, a);
}
}

TEST(LicePng, DecodesEveryColourTypeToArgb)
{
  const LICE_pixel red = LICE_RGBA(255, 0, 0, 255);
  // Narrow greys are expected to stretch to the full range: a 2-bit 1 becomes 1 * 255 / 3 = 85 and
  // a 4-bit 5 becomes 5 * 255 / 15 = 85. The nine 1-bit pixels spill into a second byte, and the
  // three 2-bit palette indices leave part of a byte unused. The two-entry alpha list leaves the
  // third palette colour opaque, and the colour key makes grey 9 transparent but not 10.
  const std::vector<DecodeCase> cases = {
      {"palette with transparency",
       {3, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2}, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {0, 128}},
       {LICE_RGBA(255, 0, 0, 0), LICE_RGBA(0, 255, 0, 128), LICE_RGBA(0, 0, 255, 255)},
       0},
      {"palette 2-bit",
       {3, 1, PNG_COLOR_TYPE_PALETTE, 2, {2, 0, 1}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {}},
       {LICE_RGBA(7, 8, 9, 255), LICE_RGBA(1, 2, 3, 255), LICE_RGBA(4, 5, 6, 255)},
       0},
      {"grey 1-bit",
       {9, 1, PNG_COLOR_TYPE_GRAY, 1, {1, 0, 1, 1, 0, 0, 0, 1, 1}},
       {Grey(255), Grey(0), Grey(255), Grey(255), Grey(0), Grey(0), Grey(0), Grey(255), Grey(255)},
       0},
      {"grey 2-bit",
       {5, 1, PNG_COLOR_TYPE_GRAY, 2, {0, 1, 2, 3, 1}},
       {Grey(0), Grey(85), Grey(170), Grey(255), Grey(85)},
       0},
      {"grey 4-bit",
       {3, 2, PNG_COLOR_TYPE_GRAY, 4, {0, 5, 15, 10, 1, 3}},
       {Grey(0), Grey(85), Grey(255), Grey(170), Grey(17), Grey(51)},
       0},
      {"grey 8-bit", {2, 2, PNG_COLOR_TYPE_GRAY, 8, {0, 77, 200, 255}}, {Grey(0), Grey(77), Grey(200), Grey(255)}, 0},
      {"grey 16-bit", {3, 1, PNG_COLOR_TYPE_GRAY, 16, {0, 0x8080, 0xffff}}, {Grey(0), Grey(128), Grey(255)}, 1},
      {"grey with colour key", {2, 1, PNG_COLOR_TYPE_GRAY, 8, {9, 10}, {}, {}, true, 9}, {Grey(9, 0), Grey(10)}, 0},
      {"grey and alpha", {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {30, 0, 240, 200}}, {Grey(30, 0), Grey(240, 200)}, 0},
      {"rgb 8-bit", {2, 1, PNG_COLOR_TYPE_RGB, 8, {255, 0, 0, 1, 2, 3}}, {red, LICE_RGBA(1, 2, 3, 255)}, 0},
      {"rgb 16-bit", {1, 1, PNG_COLOR_TYPE_RGB, 16, {0xffff, 0x0000, 0x4040}}, {LICE_RGBA(255, 0, 64, 255)}, 1},
      {"rgba 8-bit",
       {2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {10, 20, 30, 40, 50, 60, 70, 80}},
       {LICE_RGBA(10, 20, 30, 40), LICE_RGBA(50, 60, 70, 80)},
       0},
      {"rgba 16-bit",
       {1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, {0xffff, 0x8080, 0, 0x4040}},
       {LICE_RGBA(255, 128, 0, 64)},
       1},
      {"rgb interlaced",
       {3,
        3,
        PNG_COLOR_TYPE_RGB,
        8,
        {1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0, 5, 0, 0, 6, 0, 0, 7, 0, 0, 8, 0, 0, 9, 0, 0},
        {},
        {},
        false,
        0,
        true},
       {LICE_RGBA(1, 0, 0, 255), LICE_RGBA(2, 0, 0, 255), LICE_RGBA(3, 0, 0, 255), LICE_RGBA(4, 0, 0, 255),
        LICE_RGBA(5, 0, 0, 255), LICE_RGBA(6, 0, 0, 255), LICE_RGBA(7, 0, 0, 255), LICE_RGBA(8, 0, 0, 255),
        LICE_RGBA(9, 0, 0, 255)},
       0},
  };
  for (const DecodeCase& c : cases)
  {
    // The reference points into the vector, so the pointer difference is the case's index, which
    // gives every case its own file.
    const std::string path = OutputPath(std::string("decode_") + std::to_string(&c - cases.data()) + ".png");
    ASSERT_TRUE(WritePng(path, c.image)) << c.name;
    // With no target bitmap the loader hands back one that the caller must free.
    std::unique_ptr<LICE_IBitmap> bitmap(LICE_LoadPNG(path.c_str(), nullptr));
    ASSERT_NE(bitmap, nullptr) << c.name;
    ASSERT_EQ(bitmap->getWidth(), c.image.width) << c.name;
    ASSERT_EQ(bitmap->getHeight(), c.image.height) << c.name;
    for (int y = 0; y < c.image.height; ++y)
      for (int x = 0; x < c.image.width; ++x)
      {
        // Rows are stepped by the row span, which can be larger than the width.
        const LICE_pixel actual = bitmap->getBits()[y * bitmap->getRowSpan() + x];
        const LICE_pixel expected = c.expected[static_cast<size_t>(y) * c.image.width + x];
        // Channels are compared one at a time so that the tolerance applies to each. On whole
        // pixel values a difference of 1 in a high channel would look huge.
        const int channels[4][2] = {{LICE_GETA(actual), LICE_GETA(expected)},
                                    {LICE_GETR(actual), LICE_GETR(expected)},
                                    {LICE_GETG(actual), LICE_GETG(expected)},
                                    {LICE_GETB(actual), LICE_GETB(expected)}};
        for (const auto& ch : channels) EXPECT_NEAR(ch[0], ch[1], c.tolerance) << c.name << " pixel " << x << "," << y;
      }
  }
}

TEST(LicePng, DecodesIntoAGivenBitmap)
{
  const std::string path = OutputPath("into.png");
  // 2 * 3 pixels with 3 channels need 18 samples.
  ASSERT_TRUE(WritePng(path, {2, 3, PNG_COLOR_TYPE_RGB, 8, std::vector<int>(18, 7)}));
  LICE_MemBitmap bitmap(10, 10);
  // The bitmap passed in must come back as the result, resized from 10 x 10 to the image's 2 x 3.
  EXPECT_EQ(LICE_LoadPNG(path.c_str(), &bitmap), &bitmap);
  EXPECT_EQ(bitmap.getWidth(), 2);
  EXPECT_EQ(bitmap.getHeight(), 3);
  EXPECT_EQ(bitmap.getBits()[0], LICE_RGBA(7, 7, 7, 255));
}

// Film strips are long in one direction only: a 60-frame knob of 300-pixel frames has
// 18000 rows. Within the pixel count every side libpng allows loads.
TEST(LicePng, TallAndWideStripsLoad)
{
  const std::pair<int, int> sizes[] = {{24, 18000}, {18000, 24}};
  for (const auto& [width, height] : sizes)
  {
    const std::string name = std::to_string(width) + "x" + std::to_string(height);
    PngImage image{width, height, PNG_COLOR_TYPE_GRAY, 8, {}};
    // The grey depends on both x and y, so a shifted or missing row changes the last pixel. In the
    // 24 x 18000 strip that pixel is (23 + 3 * 17999) & 0xff = 4.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) image.samples.push_back((x + 3 * y) & 0xff);
    const std::string path = OutputPath("strip_" + name + ".png");
    ASSERT_TRUE(WritePng(path, image)) << name;
    std::unique_ptr<LICE_IBitmap> bitmap(LICE_LoadPNG(path.c_str(), nullptr));
    ASSERT_NE(bitmap, nullptr) << name;
    EXPECT_EQ(bitmap->getWidth(), width) << name;
    EXPECT_EQ(bitmap->getHeight(), height) << name;
    const LICE_pixel lastPixel = bitmap->getBits()[(height - 1) * bitmap->getRowSpan() + width - 1];
    EXPECT_EQ(lastPixel, Grey((width - 1 + 3 * (height - 1)) & 0xff)) << name;
  }
}

// Damaged files give null, never a crash, an overread or a leak (checked under the
// address sanitizer).
TEST(LicePng, DamagedFilesGiveNull)
{
  PngImage image{40, 40, PNG_COLOR_TYPE_RGB_ALPHA, 8, {}};
  // Varying samples keep the compressed file from becoming tiny. The size check below guards the
  // fixed offsets and cuts used afterwards.
  for (int i = 0; i < 40 * 40 * 4; ++i) image.samples.push_back((i * 37) & 0xff);
  const std::string good = OutputPath("damage_source.png");
  ASSERT_TRUE(WritePng(good, image));
  const std::vector<char> bytes = ReadBytes(good);
  ASSERT_GT(bytes.size(), 100u);

  std::vector<std::pair<std::string, std::vector<char>>> damaged;
  // The cuts leave an empty file, half a signature, the signature alone, a header broken off after
  // its width, a complete header with nothing behind it, and half the file. The last one removes
  // the 12-byte end chunk plus one byte of the checksum before it.
  for (size_t cut : {size_t(0), size_t(4), size_t(8), size_t(20), size_t(33), bytes.size() / 2, bytes.size() - 13})
    damaged.emplace_back("truncated at " + std::to_string(cut), std::vector<char>(bytes.begin(), bytes.begin() + cut));
  std::vector<char> badCrc = bytes;
  badCrc[29] ^= 0x01;  // the IHDR chunk's checksum
  damaged.emplace_back("bad header checksum", badCrc);
  std::vector<char> badData = bytes;
  badData[bytes.size() / 2] ^= 0x55;  // inside the image data: bad checksum and bad deflate stream
  damaged.emplace_back("bad image data", badData);
  std::vector<char> hugeHeader = bytes;
  // Bytes 16 to 19 hold the width and 20 to 23 the height, high byte first. Only the first byte of
  // each is set, so both become 0x7f000000, about 2.1 billion.
  for (int i = 16; i < 24; ++i) hugeHeader[i] = i % 4 == 0 ? 0x7f : 0;
  // With the old checksum the file could be refused for that alone, and the declared size would
  // not be what is tested.
  StampHeaderChecksum(hugeHeader);
  damaged.emplace_back("huge declared size", hugeHeader);
  std::vector<char> manyPixels = bytes;
  for (int i = 16; i < 24; ++i) manyPixels[i] = 0;
  manyPixels[18] = manyPixels[22] = 0x1f;  // 7936 x 7936: each side allowed, the total not
  StampHeaderChecksum(manyPixels);
  damaged.emplace_back("too many pixels", manyPixels);
  std::vector<char> tallStrip = bytes;
  for (int i = 16; i < 24; ++i) tallStrip[i] = 0;
  tallStrip[18] = 0x04;  // 1024 wide
  tallStrip[22] = 0x41;  // 16640 high: 17 million pixels
  StampHeaderChecksum(tallStrip);
  damaged.emplace_back("tall strip with too many pixels", tallStrip);
  const std::string text = "this is not an image at all";
  damaged.emplace_back("not a PNG", std::vector<char>(text.begin(), text.end()));

  for (const auto& [name, content] : damaged)
  {
    const std::string path = OutputPath("damaged.png");
    WriteBytes(path, content);
    // Should a load succeed against expectation, the smart pointer still frees the bitmap and the
    // loop goes on to the next case.
    std::unique_ptr<LICE_IBitmap> bitmap(LICE_LoadPNG(path.c_str(), nullptr));
    EXPECT_EQ(bitmap, nullptr) << name;
  }
  // A path that can't be opened and a null path must give null as well.
  EXPECT_EQ(LICE_LoadPNG(OutputPath("no such file.png").c_str(), nullptr), nullptr);
  EXPECT_EQ(LICE_LoadPNG(nullptr, nullptr), nullptr);
}
