/*
 * Checks bitmaps, blits, fills and lines on images of a few pixels, where each result can be
 * worked out by hand. A test typically fills a bitmap with a known colour, makes one drawing call
 * and then looks at single pixels, counts a colour or checks the padding at the row ends. Results
 * that involve rounding are compared within a tolerance, plain copies exactly.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "lice_draw.h"

namespace
{
const LICE_pixel kBlack = LICE_RGBA(0, 0, 0, 255);
const LICE_pixel kWhite = LICE_RGBA(255, 255, 255, 255);
const LICE_pixel kRed = LICE_RGBA(255, 0, 0, 255);

// Steps by row span and not by width, as rows may be padded. x may therefore reach into the
// padding. Nothing is checked, so the bitmap must have bits and the position must lie in it.
LICE_pixel& At(LICE_IBitmap& bitmap, int x, int y)
{
  return bitmap.getBits()[y * bitmap.getRowSpan() + x];
}

// Goes on to the row span, so the padding gets the colour as well; PaddingUntouched relies on
// that.
void Fill(LICE_IBitmap& bitmap, LICE_pixel color)
{
  for (int y = 0; y < bitmap.getHeight(); ++y)
    for (int x = 0; x < bitmap.getRowSpan(); ++x) At(bitmap, x, y) = color;
}

// Pixels equal channel by channel within a tolerance.
::testing::AssertionResult Near(LICE_pixel actual, LICE_pixel expected, int tolerance)
{
  // The channels are compared one by one, because a difference between whole pixel words would mix
  // them up.
  const int channels[4][2] = {{LICE_GETA(actual), LICE_GETA(expected)},
                              {LICE_GETR(actual), LICE_GETR(expected)},
                              {LICE_GETG(actual), LICE_GETG(expected)},
                              {LICE_GETB(actual), LICE_GETB(expected)}};
  for (const auto& c : channels)
    if (std::abs(c[0] - c[1]) > tolerance)
      return ::testing::AssertionFailure() << std::hex << "pixel 0x" << actual << " expected 0x" << expected;
  return ::testing::AssertionSuccess();
}

// Counts exact matches, alpha included, in the visible columns only.
int CountPixels(LICE_IBitmap& bitmap, LICE_pixel color)
{
  int count = 0;
  for (int y = 0; y < bitmap.getHeight(); ++y)
    for (int x = 0; x < bitmap.getWidth(); ++x) count += At(bitmap, x, y) == color;
  return count;
}

// Padding columns past the width must never be written.
bool PaddingUntouched(LICE_IBitmap& bitmap, LICE_pixel padding)
{
  // A bitmap 5 wide has rows of 8, so columns 5 to 7 are looked at. Where the width is a multiple
  // of four there is no padding and the answer is true.
  for (int y = 0; y < bitmap.getHeight(); ++y)
    for (int x = bitmap.getWidth(); x < bitmap.getRowSpan(); ++x)
      if (At(bitmap, x, y) != padding) return false;
  return true;
}
}

TEST(LiceBitmap, RowSpansAreRoundedUpToFourPixels)
{
  // Pairs of width and expected row span: 5 becomes 8, while 312, already a multiple of four,
  // stays as it is.
  const int cases[][2] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {312, 312}, {313, 316}};
  for (const auto& c : cases)
  {
    LICE_SysBitmap sys(c[0], 3);
    LICE_MemBitmap mem(c[0], 3, 4);
    EXPECT_EQ(sys.getRowSpan(), c[1]) << c[0];
    EXPECT_EQ(mem.getRowSpan(), c[1]) << c[0];
    EXPECT_EQ(sys.getWidth(), c[0]);
    EXPECT_EQ(sys.getHeight(), 3);
  }
}

TEST(LiceBitmap, StartsTransparentAndAnEmptyBitmapHasNoBits)
{
  LICE_MemBitmap bitmap(3, 2);
  EXPECT_EQ(CountPixels(bitmap, 0), 6);
  LICE_MemBitmap empty(0, 0, 4);
  EXPECT_EQ(empty.getBits(), nullptr);
  // A negative width counts as zero, which leaves no pixels whatever the height.
  LICE_MemBitmap negative(-4, 7);
  EXPECT_EQ(negative.getWidth(), 0);
  EXPECT_EQ(negative.getBits(), nullptr);
}

TEST(LiceBitmap, ASizeBeyondMemoryLeavesAnEmptyBitmap)
{
  LICE_MemBitmap bitmap(4, 4);
  // INT_MAX rounded up to a multiple of four no longer fits an int. The failed resize gives up the
  // old 4 by 4 pixels too, yet the bitmap can be resized again afterwards.
  EXPECT_FALSE(bitmap.resize(INT_MAX, INT_MAX));
  EXPECT_EQ(bitmap.getWidth(), 0);
  EXPECT_EQ(bitmap.getBits(), nullptr);
  EXPECT_TRUE(bitmap.resize(2, 2));
  EXPECT_EQ(bitmap.getRowSpan(), 4);
}

// Fixes the order in memory as alpha, red, green, blue. Code that masks or shifts whole pixel
// words depends on it.
TEST(LiceBitmap, PixelWordHasAlphaInTheFirstByte)
{
  LICE_MemBitmap bitmap(1, 1);
  At(bitmap, 0, 0) = LICE_RGBA(0x11, 0x22, 0x33, 0x44);
  const auto* bytes = reinterpret_cast<const unsigned char*>(bitmap.getBits());
  EXPECT_EQ(bytes[0], 0x44);
  EXPECT_EQ(bytes[1], 0x11);
  EXPECT_EQ(bytes[2], 0x22);
  EXPECT_EQ(bytes[3], 0x33);
}

// One destination pixel, one source pixel and the result expected from a blit and from a fill
// alike.
struct BlendCase
{
  const char* name;
  LICE_pixel dest;
  LICE_pixel src;
  float weight;
  int mode;
  LICE_pixel expected;
};

TEST(LiceBlit, BlendsWithModesAndWeights)
{
  const int alpha = LICE_BLIT_USE_ALPHA;
  // Worked examples: a quarter of black over white leaves 255 * 0.75 = 191. Adding 200 to 100
  // stops at 255. Dodge divides by what the source leaves: 100 * 255 / (255 - 128) is about 200.
  // Dodge at half weight goes halfway from 100 to that 200, which is 150; halving the source first
  // would give about 134.
  const BlendCase cases[] = {
      {"copy full", kBlack, LICE_RGBA(10, 20, 30, 40), 1.0f, LICE_BLIT_MODE_COPY, LICE_RGBA(10, 20, 30, 40)},
      {"copy none", kBlack, kWhite, 0.0f, LICE_BLIT_MODE_COPY, kBlack},
      {"copy half", kBlack, kWhite, 0.5f, LICE_BLIT_MODE_COPY, LICE_RGBA(128, 128, 128, 255)},
      {"copy quarter", kWhite, kBlack, 0.25f, LICE_BLIT_MODE_COPY, LICE_RGBA(191, 191, 191, 255)},
      {"alpha opaque source", kBlack, kRed, 1.0f, alpha, kRed},
      {"alpha clear source", kBlack, LICE_RGBA(255, 255, 255, 0), 1.0f, alpha, kBlack},
      {"alpha half source", kBlack, LICE_RGBA(255, 255, 255, 128), 1.0f, alpha, LICE_RGBA(128, 128, 128, 255)},
      {"alpha half source half weight", kBlack, LICE_RGBA(255, 255, 255, 128), 0.5f, alpha, LICE_RGBA(64, 64, 64, 255)},
      {"alpha over clear destination", 0, LICE_RGBA(200, 0, 0, 128), 1.0f, alpha, LICE_RGBA(100, 0, 0, 128)},
      {"add", LICE_RGBA(100, 100, 100, 255), LICE_RGBA(200, 50, 0, 255), 1.0f, alpha | LICE_BLIT_MODE_ADD,
       LICE_RGBA(255, 150, 100, 255)},
      {"add half", LICE_RGBA(100, 100, 100, 255), LICE_RGBA(200, 50, 0, 255), 0.5f, alpha | LICE_BLIT_MODE_ADD,
       LICE_RGBA(200, 125, 100, 255)},
      {"add clear source", LICE_RGBA(100, 100, 100, 255), LICE_RGBA(200, 50, 0, 0), 1.0f, alpha | LICE_BLIT_MODE_ADD,
       LICE_RGBA(100, 100, 100, 255)},
      {"dodge", LICE_RGBA(100, 100, 100, 255), LICE_RGBA(128, 0, 255, 255), 1.0f, alpha | LICE_BLIT_MODE_DODGE,
       LICE_RGBA(200, 100, 255, 255)},
      {"dodge half", LICE_RGBA(100, 100, 100, 255), LICE_RGBA(128, 0, 0, 255), 0.5f, alpha | LICE_BLIT_MODE_DODGE,
       LICE_RGBA(150, 100, 100, 255)},
  };
  for (const BlendCase& c : cases)
  {
    LICE_MemBitmap dest(1, 1), src(1, 1);
    At(dest, 0, 0) = c.dest;
    At(src, 0, 0) = c.src;
    LICE_Blit(&dest, &src, 0, 0, 0, 0, 1, 1, c.weight, c.mode);
    EXPECT_TRUE(Near(At(dest, 0, 0), c.expected, 1)) << c.name;

    LICE_MemBitmap filled(1, 1);
    At(filled, 0, 0) = c.dest;
    // A fill treats its colour like a source pixel, so the same table must hold for it.
    LICE_FillRect(&filled, 0, 0, 1, 1, c.src, c.weight, c.mode);
    EXPECT_TRUE(Near(At(filled, 0, 0), c.expected, 1)) << "fill " << c.name;
  }
}

// At full weight a copy must not round: pixels are compared exactly, and their alpha, which starts
// at 0, is copied like the other channels.
TEST(LiceBlit, CopiesAtFullWeightExactly)
{
  LICE_MemBitmap src(3, 3), dest(3, 3);
  for (int i = 0; i < 9; ++i) At(src, i % 3, i / 3) = LICE_RGBA(i * 25, 255 - i, i * 3, i * 28);
  LICE_Blit(&dest, &src, 0, 0, 0, 0, 3, 3, 1.0f, LICE_BLIT_MODE_COPY);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(At(dest, i % 3, i / 3), At(src, i % 3, i / 3));
}

// Destination corner, source corner and size of a blit.
struct ClipCase
{
  int dx, dy, sx, sy, w, h;
};

// Every destination pixel of a clipped blit comes from the matching source pixel;
// nothing outside the two bitmaps is read or written.
TEST(LiceBlit, ClipsToBothBitmaps)
{
  // The areas overhang the destination at the top left and bottom right, start before the source,
  // run past its end, miss one of the bitmaps altogether or have a negative width. With the source
  // corner at -2, -1, source pixel 0, 0 must land on 2, 1 and not on 0, 0.
  const ClipCase cases[] = {{-1, -1, 0, 0, 4, 4}, {3, 2, 0, 0, 4, 4}, {0, 0, -2, -1, 5, 5}, {1, 1, 2, 2, 9, 9},
                            {5, 0, 0, 0, 2, 2},   {0, 0, 4, 4, 2, 2}, {0, 0, 0, 0, -3, 2},  {-100, -100, 0, 0, 2, 2}};
  const LICE_pixel padding = LICE_RGBA(1, 2, 3, 4);
  for (const ClipCase& c : cases)
  {
    LICE_MemBitmap src(4, 4), dest(5, 3);
    // Red and green hold the pixel's own column and row plus one, so a wrong source position shows
    // in the colour.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) At(src, x, y) = LICE_RGBA(x + 1, y + 1, 9, 255);
    Fill(dest, padding);
    LICE_Blit(&dest, &src, c.dx, c.dy, c.sx, c.sy, c.w, c.h, 1.0f, LICE_BLIT_MODE_COPY);
    for (int y = 0; y < dest.getHeight(); ++y)
      for (int x = 0; x < dest.getWidth(); ++x)
      {
        // Works backwards from the destination pixel to its source. The pixel is covered only if
        // it lies in the requested area and that source exists.
        const int sx = x - c.dx + c.sx, sy = y - c.dy + c.sy;
        const bool covered =
            x >= c.dx && y >= c.dy && x < c.dx + c.w && y < c.dy + c.h && sx >= 0 && sy >= 0 && sx < 4 && sy < 4;
        EXPECT_EQ(At(dest, x, y), covered ? At(src, sx, sy) : padding) << x << "," << y << " case " << c.dx;
      }
    EXPECT_TRUE(PaddingUntouched(dest, padding));
  }
}

// Moves a 2 by 2 block by one pixel in four directions within one bitmap. Copying in a fixed order
// would, for some directions, read pixels it had already overwritten.
TEST(LiceBlit, OverlappingCopyWithinOneBitmapKeepsTheSource)
{
  const int shifts[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const auto& shift : shifts)
  {
    // The pixels are opaque, so blending by alpha must give the same result as copying.
    for (int mode : {LICE_BLIT_MODE_COPY, LICE_BLIT_USE_ALPHA})
    {
      LICE_MemBitmap bitmap(4, 4), original(4, 4);
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) At(bitmap, x, y) = At(original, x, y) = LICE_RGBA(x * 50, y * 50, 7, 255);
      LICE_Blit(&bitmap, &bitmap, 1 + shift[0], 1 + shift[1], 1, 1, 2, 2, 1.0f, mode);
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
          EXPECT_EQ(At(bitmap, 1 + shift[0] + x, 1 + shift[1] + y), At(original, 1 + x, 1 + y));
    }
  }
}

TEST(LiceFillRect, FillsTheAreaAndClipsAtTheEdges)
{
  const LICE_pixel padding = LICE_RGBA(9, 9, 9, 9);
  // The area at -2, -2 of size 3 by 3 leaves just pixel 0, 0. The last one, with values near the
  // limits of int, ends at 100000000 and so covers the 15 pixels.
  struct
  {
    int x, y, w, h, expectedCount;
  } cases[] = {{0, 0, 5, 3, 15},  {1, 1, 2, 1, 2},  {-2, -2, 3, 3, 1},
               {4, 2, 10, 10, 1}, {5, 0, 1, 1, 0},  {0, 3, 1, 1, 0},
               {0, 0, 0, 3, 0},   {0, 0, -4, 3, 0}, {-2000000000, -2000000000, 2100000000, 2100000000, 15}};
  for (const auto& c : cases)
  {
    LICE_MemBitmap bitmap(5, 3);
    Fill(bitmap, padding);
    LICE_FillRect(&bitmap, c.x, c.y, c.w, c.h, kRed, 1.0f, LICE_BLIT_MODE_COPY);
    EXPECT_EQ(CountPixels(bitmap, kRed), c.expectedCount) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    EXPECT_TRUE(PaddingUntouched(bitmap, padding));
  }
}

// The same clear red is drawn twice: with the alpha mode it changes nothing, without it the colour
// is stored as it is, zero alpha included.
TEST(LiceFillRect, ColourAlphaScalesTheWeightOnlyWithTheAlphaMode)
{
  LICE_MemBitmap bitmap(2, 1);
  Fill(bitmap, kBlack);
  const LICE_pixel clearRed = LICE_RGBA(255, 0, 0, 0);
  LICE_FillRect(&bitmap, 0, 0, 1, 1, clearRed, 1.0f, LICE_BLIT_USE_ALPHA);
  LICE_FillRect(&bitmap, 1, 0, 1, 1, clearRed, 1.0f, LICE_BLIT_MODE_COPY);
  EXPECT_EQ(At(bitmap, 0, 0), kBlack);
  EXPECT_EQ(At(bitmap, 1, 0), clearRed);
}

TEST(LiceLine, IncludesBothEndPointsAndReplacesThePixels)
{
  LICE_MemBitmap bitmap(8, 8);
  Fill(bitmap, kWhite);
  const LICE_pixel halfClear = LICE_RGBA(10, 20, 30, 128);
  LICE_Line(&bitmap, 1, 2, 5, 2, halfClear, 1.0f, LICE_BLIT_MODE_COPY, false);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(At(bitmap, x, 2), x >= 1 && x <= 5 ? halfClear : kWhite) << x;
  // Drawn from the lower end upwards: the order of the end points must not matter. Rows 3 to 7
  // make five pixels, and five more come from the line above, which gives the 10 below.
  LICE_Line(&bitmap, 6, 7, 6, 3, kRed, 1.0f, LICE_BLIT_MODE_COPY, false);
  for (int y = 0; y < 8; ++y) EXPECT_EQ(At(bitmap, 6, y), y >= 3 ? kRed : kWhite) << y;
  EXPECT_EQ(CountPixels(bitmap, halfClear) + CountPixels(bitmap, kRed), 10);
}

TEST(LiceLine, DiagonalsAndSinglePoints)
{
  LICE_MemBitmap bitmap(8, 8);
  LICE_Line(&bitmap, 0, 0, 7, 7, kRed, 1.0f, 0, false);
  // A line whose ends coincide is one pixel, not none.
  LICE_Line(&bitmap, 7, 0, 7, 0, kWhite, 1.0f, 0, false);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(At(bitmap, i, i), kRed);
  EXPECT_EQ(At(bitmap, 7, 0), kWhite);
  EXPECT_EQ(CountPixels(bitmap, kRed), 8);
  EXPECT_EQ(CountPixels(bitmap, kWhite), 1);
}

TEST(LiceLine, ClipsToTheBitmap)
{
  const LICE_pixel padding = LICE_RGBA(5, 5, 5, 5);
  // The line at column 6 lies outside the 5 visible columns but inside the 8 of the row, so
  // drawing it would damage the padding. The last line is 4000000000 pixels long, more than an int
  // can hold.
  struct
  {
    int x1, y1, x2, y2, expectedCount;
  } cases[] = {{-10, -10, 20, 20, 5}, {-3, 2, 100, 2, 5}, {2, -1000000, 2, 1000000, 5},      {-5, -5, -1, -1, 0},
               {0, 9, 4, 9, 0},       {6, 0, 6, 4, 0},    {-2000000000, 1, 2000000000, 1, 5}};
  for (const auto& c : cases)
  {
    LICE_MemBitmap bitmap(5, 5);
    Fill(bitmap, padding);
    LICE_Line(&bitmap, c.x1, c.y1, c.x2, c.y2, kRed, 1.0f, 0, false);
    EXPECT_EQ(CountPixels(bitmap, kRed), c.expectedCount) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    EXPECT_TRUE(PaddingUntouched(bitmap, padding));
  }
}

TEST(LiceLine, AntialiasedLineSplitsCoverageBetweenNeighbours)
{
  LICE_MemBitmap bitmap(9, 5);
  Fill(bitmap, kBlack);
  // The row rises by 1/8 for each column. Only the ends fall exactly on a row, so they take the
  // full colour.
  LICE_Line(&bitmap, 0, 1, 8, 2, kWhite, 1.0f, 0, true);
  // Halfway along, the exact row is 1.5: both rows get half the colour.
  EXPECT_TRUE(Near(At(bitmap, 4, 1), LICE_RGBA(128, 128, 128, 255), 2));
  EXPECT_TRUE(Near(At(bitmap, 4, 2), LICE_RGBA(128, 128, 128, 255), 2));
  EXPECT_EQ(At(bitmap, 0, 1), kWhite);
  EXPECT_EQ(At(bitmap, 8, 2), kWhite);
  EXPECT_EQ(At(bitmap, 4, 0), kBlack);
  EXPECT_EQ(At(bitmap, 4, 3), kBlack);
}

TEST(LiceDraw, NullOrEmptyBitmapsAreIgnored)
{
  LICE_MemBitmap empty(0, 0), one(1, 1);
  LICE_Blit(nullptr, &one, 0, 0, 0, 0, 1, 1, 1.0f, 0);
  LICE_Blit(&one, nullptr, 0, 0, 0, 0, 1, 1, 1.0f, 0);
  LICE_Blit(&one, &empty, 0, 0, 0, 0, 1, 1, 1.0f, 0);
  LICE_FillRect(&empty, 0, 0, 1, 1, kRed, 1.0f, 0);
  LICE_Line(&empty, 0, 0, 1, 1, kRed, 1.0f, 0, true);
  // The blits with a null or empty source left the pixel as it was created, fully transparent. For
  // the other calls, returning without a crash is the check.
  EXPECT_EQ(At(one, 0, 0), 0u);
}
