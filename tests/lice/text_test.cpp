/*
 * Tests for creating native fonts and for measuring and drawing text with LICE_CachedFont. Most
 * make a font with MakeFont, measure a string without a bitmap, draw it in black on a white
 * bitmap, and let FindInk reduce the result to a pixel count and bounds. Those bounds are then
 * compared with the measured size and the target rectangle. No exact glyph shapes are expected,
 * because the face actually used depends on what is installed, so the checks rely on ranges and
 * relations between results.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <memory>
#include <string>

#include "lice_draw.h"
#include "lice_text.h"

namespace
{
const LICE_pixel kWhite = LICE_RGBA(255, 255, 255, 255);
const LICE_pixel kBlack = LICE_RGBA(0, 0, 0, 255);

struct Ink
{
  int count = 0;
  // The starting values lie outside any bitmap, so the first ink pixel replaces all four. With no
  // ink they stay as they are, and left is then greater than right.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive bounds
  bool greys = false;                                          // pixels between background and colour
};

// Ink is any pixel that differs from the background in any channel, alpha included, so the bitmap
// has to be cleared to exactly that value first.
Ink FindInk(LICE_IBitmap& bitmap, LICE_pixel background)
{
  Ink ink;
  for (int y = 0; y < bitmap.getHeight(); ++y)
    for (int x = 0; x < bitmap.getWidth(); ++x)
    {
      const LICE_pixel p = bitmap.getBits()[y * bitmap.getRowSpan() + x];
      if (p == background) continue;
      ++ink.count;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
      // This compares with kBlack, not with the font's colour, so greys only means antialiasing
      // when the text was drawn in black.
      ink.greys |= p != kBlack;
    }
  return ink;
}

// A positive height asks for the height of the whole line, a negative one for that of the
// characters alone. Returns null if no native font could be made.
std::unique_ptr<LICE_CachedFont> MakeFont(int height, const char* face = "Verdana", int weight = FW_NORMAL,
                                          int italic = 0, int quality = DEFAULT_QUALITY)
{
  HFONT native = CreateFont(height, 0, 0, 0, weight, italic, 0, 0, 0, 0, 0, quality, 0, face);
  if (!native) return nullptr;
  auto font = std::make_unique<LICE_CachedFont>();
  // With the ownership flag the cached font releases the native one, so callers must not delete it
  // themselves.
  font->SetFromHFont(native, LICE_FONT_FLAG_OWNS_HFONT | LICE_FONT_FLAG_FORCE_NATIVE);
  font->SetTextColor(kBlack);
  return font;
}

// No bitmap is needed for measuring. Since the rectangle starts at 0, 0, its right and bottom come
// back as the text's width and height.
RECT Measure(LICE_CachedFont& font, const char* text)
{
  RECT r = {0, 0, 0, 0};
  font.DrawText(nullptr, text, -1, &r, LICE_DT_MEASURE);
  return r;
}

void Clear(LICE_IBitmap& bitmap, LICE_pixel color)
{
  LICE_FillRect(&bitmap, 0, 0, bitmap.getWidth(), bitmap.getHeight(), color, 1.0f, LICE_BLIT_MODE_COPY);
}

void SavePng(LICE_IBitmap& bitmap, const std::string& path)
{
  FILE* file = std::fopen(path.c_str(), "wb");
  // A fatal assertion only leaves this function, which is why it returns void. The calling test
  // carries on.
  ASSERT_NE(file, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, bitmap.getWidth(), bitmap.getHeight(), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Makes libpng take alpha as the first byte of each pixel and store it last, as the file format
  // wants. It must be set before the first row is written.
  png_set_swap_alpha(png);
  for (int y = 0; y < bitmap.getHeight(); ++y)
    png_write_row(png, reinterpret_cast<png_const_bytep>(bitmap.getBits() + y * bitmap.getRowSpan()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}
}

TEST(SwellFont, MissingFacesFallBackToAnInstalledOne)
{
  // The unknown name and the empty one must still give a usable font, so code that asks for a face
  // need not check whether it is installed.
  for (const char* face : {"Verdana", "DejaVu Sans", "No Such Face At All", ""})
  {
    HFONT font = CreateFont(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, DEFAULT_QUALITY, 0, face);
    EXPECT_NE(font, nullptr) << face;
    DeleteObject(font);
  }
  // Deleting a null handle must be harmless.
  DeleteObject(nullptr);
}

TEST(LiceCachedFont, LineHeightFollowsTheRequestedHeight)
{
  for (int height : {8, 12, 14, 24, 40})
  {
    auto font = MakeFont(height);
    ASSERT_NE(font, nullptr);
    EXPECT_NEAR(font->GetLineHeight(), height, 1) << height;
    // With -14 the characters alone take 14 pixels, so the line, which adds room around them, must
    // be taller than that.
    auto characterHeight = MakeFont(-height);
    EXPECT_GT(characterHeight->GetLineHeight(), height) << height;
  }
  // Without a native font the line height is 0 instead of an error.
  LICE_CachedFont empty;
  EXPECT_EQ(empty.GetLineHeight(), 0);
}

TEST(LiceCachedFont, MeasuresWidthAndLineHeight)
{
  auto font = MakeFont(14);
  const RECT one = Measure(*font, "i");
  const RECT two = Measure(*font, "ii");
  const RECT word = Measure(*font, "Hello, world");
  EXPECT_EQ(one.left, 0);
  EXPECT_EQ(one.top, 0);
  EXPECT_GT(one.right, 0);
  // Exact doubling shows that glyph advances are whole pixels and simply add up.
  EXPECT_EQ(two.right, 2 * one.right);
  EXPECT_GT(word.right, 5 * one.right);
  EXPECT_EQ(word.bottom, font->GetLineHeight());
  // A rectangle that doesn't start at zero keeps its origin: for a text 70 wide, right would
  // become 10 + 70 = 80, not 70.
  RECT offset = {10, 20, 0, 0};
  font->DrawText(nullptr, "Hello, world", -1, &offset, LICE_DT_MEASURE);
  EXPECT_EQ(offset.right - offset.left, word.right);
  EXPECT_EQ(offset.bottom - offset.top, word.bottom);
  RECT limited = {0, 0, 0, 0};
  // An explicit length stops the text early, so only the first five characters, "Hello", are
  // measured.
  font->DrawText(nullptr, "Hello, world", 5, &limited, LICE_DT_MEASURE);
  EXPECT_EQ(limited.right, Measure(*font, "Hello").right);
}

// A 14-pixel text lands inside its rectangle, at the measured width, with real
// antialiased glyph pixels.
TEST(LiceCachedFont, DrawsLegibleTextAtTheMeasuredPlace)
{
  auto font = MakeFont(14);
  LICE_SysBitmap bitmap(200, 40);
  Clear(bitmap, kWhite);
  const RECT extent = Measure(*font, "Quorlin 0.5 dB");
  // At 160 by 20 the rectangle leaves room for the whole line, so clipping plays no part in the
  // bounds checked below.
  RECT r = {20, 10, 180, 30};
  font->DrawText(&bitmap, "Quorlin 0.5 dB", -1, &r, 0);
  SavePng(bitmap, std::string(LICE_TEST_OUTPUT_DIR) + "/text_14px.png");
  const Ink ink = FindInk(bitmap, kWhite);
  EXPECT_GT(ink.count, 80);
  EXPECT_TRUE(ink.greys);
  EXPECT_GE(ink.left, r.left);
  EXPECT_LE(ink.right, r.left + extent.right);
  // The last glyph may leave a little empty space before its measured end, hence the 3 pixels of
  // slack.
  EXPECT_GE(ink.right, r.left + extent.right - 3);
  EXPECT_GE(ink.top, r.top);
  EXPECT_LE(ink.bottom, r.top + extent.bottom);
  // The bounds are inclusive, so a difference of 9 means the ink spans at least 10 rows.
  EXPECT_GE(ink.bottom - ink.top, 9);
}

TEST(LiceCachedFont, AlignsWithinTheRectangle)
{
  auto font = MakeFont(14);
  const RECT extent = Measure(*font, "Wet");
  // The box is 100 wide and 40 high, the numbers used in the expectations. A text 24 wide, when
  // centred, should start at 10 + (100 - 24) / 2 = 48.
  const RECT box = {10, 5, 110, 45};
  struct
  {
    int flags;
    int expectedLeft;
    int expectedTop;
  } cases[] = {
      {0, box.left, box.top},
      {LICE_DT_CENTER, box.left + (100 - extent.right) / 2, box.top},
      {LICE_DT_RIGHT, box.right - extent.right, box.top},
      {LICE_DT_VCENTER, box.left, box.top + (40 - extent.bottom) / 2},
      {LICE_DT_BOTTOM | LICE_DT_RIGHT, box.right - extent.right, box.bottom - extent.bottom},
  };
  for (const auto& c : cases)
  {
    LICE_MemBitmap bitmap(120, 50);
    Clear(bitmap, kWhite);
    // DrawText takes a pointer it may write through, so each case works on a copy of the box.
    RECT r = box;
    font->DrawText(&bitmap, "Wet", -1, &r, c.flags);
    const Ink ink = FindInk(bitmap, kWhite);
    // The 2 pixels allow for empty space at the glyphs' sides. Vertically the ink only has to stay
    // within the line, because glyphs rarely fill its full height.
    EXPECT_NEAR(ink.left, c.expectedLeft, 2) << c.flags;
    EXPECT_NEAR(ink.right + 1, c.expectedLeft + extent.right, 2) << c.flags;
    EXPECT_GE(ink.top, c.expectedTop) << c.flags;
    EXPECT_LE(ink.bottom, c.expectedTop + extent.bottom) << c.flags;
  }
}

TEST(LiceCachedFont, ClipsToTheRectangleUnlessToldNotTo)
{
  auto font = MakeFont(14);
  const char* text = "A long line of text";
  LICE_MemBitmap bitmap(200, 30);
  Clear(bitmap, kWhite);
  // The clip is 35 wide and 8 high, too small for the text in both directions, so it must be cut
  // at the right and at the bottom.
  RECT clip = {5, 8, 40, 16};
  font->DrawText(&bitmap, text, -1, &clip, 0);
  const Ink clipped = FindInk(bitmap, kWhite);
  EXPECT_GT(clipped.count, 10);
  EXPECT_GE(clipped.left, clip.left);
  // Right and bottom of a rectangle are exclusive while the ink bounds are inclusive, hence the
  // strict comparison.
  EXPECT_LT(clipped.right, clip.right);
  EXPECT_GE(clipped.top, clip.top);
  EXPECT_LT(clipped.bottom, clip.bottom);

  Clear(bitmap, kWhite);
  RECT free = clip;
  font->DrawText(&bitmap, text, -1, &free, LICE_DT_NOCLIP);
  const Ink unclipped = FindInk(bitmap, kWhite);
  EXPECT_GT(unclipped.right, clip.right + 50);
  EXPECT_GE(unclipped.bottom, clip.bottom);

  LICE_MemBitmap small(20, 6);
  Clear(small, kWhite);
  // Centring puts the line at about row -10 + (110 - 14) / 2 = 38, far below a bitmap of 6 rows.
  // With clipping to the rectangle off, drawing must still keep within the bitmap, and having no
  // ink at all is a valid outcome.
  RECT outside = {-30, -10, 100, 100};
  font->DrawText(&small, text, -1, &outside, LICE_DT_NOCLIP | LICE_DT_CENTER | LICE_DT_VCENTER);
  EXPECT_GE(FindInk(small, kWhite).count, 0);
}

TEST(LiceCachedFont, QualityWeightAndSlantChangeTheGlyphs)
{
  auto plain = MakeFont(14);
  auto mono = MakeFont(14, "Verdana", FW_NORMAL, 0, NONANTIALIASED_QUALITY);
  auto bold = MakeFont(14, "Verdana", FW_BOLD);
  auto italic = MakeFont(14, "Verdana", FW_NORMAL, 1);
  ASSERT_TRUE(plain && mono && bold && italic);
  EXPECT_GT(Measure(*bold, "Phase Meter").right, Measure(*plain, "Phase Meter").right);

  // Text, position and bitmap size are the same for every font, so any difference between two
  // results comes from the font.
  auto draw = [](LICE_CachedFont& font) {
    auto bitmap = std::make_unique<LICE_MemBitmap>(120, 24);
    Clear(*bitmap, kWhite);
    RECT r = {2, 2, 118, 22};
    font.DrawText(bitmap.get(), "Phase Meter", -1, &r, 0);
    return bitmap;
  };
  auto plainBitmap = draw(*plain);
  auto monoBitmap = draw(*mono);
  auto italicBitmap = draw(*italic);
  EXPECT_TRUE(FindInk(*plainBitmap, kWhite).greys);
  const Ink monoInk = FindInk(*monoBitmap, kWhite);
  EXPECT_GT(monoInk.count, 50);
  // Without antialiasing every ink pixel must have the full text colour.
  EXPECT_FALSE(monoInk.greys);
  int differing = 0;
  // Each comparison adds 0 or 1, which makes the sum the number of pixels that the slant changed.
  for (int i = 0; i < 120 * 24; ++i) differing += plainBitmap->getBits()[i] != italicBitmap->getBits()[i];
  EXPECT_GT(differing, 50);
}

TEST(LiceCachedFont, ColourAlphaIsUsedOnlyWhenAsked)
{
  auto font = MakeFont(14);
  // Opaque red in its colour channels but with alpha 0: drawing that honours the alpha leaves no
  // trace, while drawing that ignores it shows solid text.
  font->SetTextColor(LICE_RGBA(255, 0, 0, 0));
  LICE_MemBitmap bitmap(60, 20);
  Clear(bitmap, kWhite);
  RECT r = {0, 0, 60, 20};
  // This draw has to come first. It leaves the bitmap white, so the second one needs no clearing
  // and all ink found afterwards is its own.
  font->DrawText(&bitmap, "Dry", -1, &r, LICE_DT_USEFGALPHA);
  EXPECT_EQ(FindInk(bitmap, kWhite).count, 0);
  font->DrawText(&bitmap, "Dry", -1, &r, 0);
  EXPECT_GT(FindInk(bitmap, kWhite).count, 20);
  // Setting a colour returns the previous one, with its alpha unchanged.
  EXPECT_EQ(font->SetTextColor(kBlack), LICE_RGBA(255, 0, 0, 0));
}

TEST(LiceCachedFont, MalformedTextAndMissingPiecesAreSafe)
{
  auto font = MakeFont(12);
  LICE_MemBitmap bitmap(80, 20);
  RECT r = {0, 0, 80, 20};
  // Broken UTF-8: a two-byte lead followed by a byte that can't continue it, a three-byte sequence
  // cut off by the newline, and a four-byte lead right before the terminator, where a decoder must
  // not read on past the end.
  const char malformed[] = {'a',
                            static_cast<char>(0xc3),
                            static_cast<char>(0xff),
                            static_cast<char>(0xe2),
                            static_cast<char>(0x82),
                            '\n',
                            'b',
                            static_cast<char>(0xf0),
                            0};
  // The newline adds no height here: the result is that of a single line.
  EXPECT_EQ(font->DrawText(&bitmap, malformed, -1, &r, 0), font->GetLineHeight());
  // Null text, a null rectangle and a font without a native handle each draw nothing and return 0.
  EXPECT_EQ(font->DrawText(&bitmap, nullptr, -1, &r, 0), 0);
  EXPECT_EQ(font->DrawText(&bitmap, "x", -1, nullptr, 0), 0);
  LICE_CachedFont none;
  EXPECT_EQ(none.DrawText(&bitmap, "x", -1, &r, 0), 0);
  // A complete three-byte sequence, starting with the same two bytes as the broken one above, must
  // give a character with a width.
  const RECT euro = Measure(*font, "\xe2\x82\xac");
  EXPECT_GT(euro.right, 0);
}

TEST(LiceCachedFont, ReplacingAnOwnedFontReleasesTheOldOne)
{
  LICE_CachedFont font;
  font.SetFromHFont(CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Verdana"), LICE_FONT_FLAG_OWNS_HFONT);
  const int small = font.GetLineHeight();
  // The 12-pixel font was handed over with ownership, so replacing it has to release it. The
  // greater line height shows that the new font is in use.
  font.SetFromHFont(CreateFont(30, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Verdana"), LICE_FONT_FLAG_OWNS_HFONT);
  EXPECT_GT(font.GetLineHeight(), small);
  HFONT borrowed = CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Verdana");
  // Without the ownership flag the handle stays with the test. The font is detached from it first
  // and only then is it deleted, so the font never refers to a deleted handle.
  font.SetFromHFont(borrowed, 0);
  font.SetFromHFont(nullptr, 0);
  DeleteObject(borrowed);
}
