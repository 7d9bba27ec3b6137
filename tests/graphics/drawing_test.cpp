/*
 * Tests drawing into the back buffer by reading single pixels back: shapes, film-strip frames,
 * clipping, blending, and the caches for images and fonts. The fixture makes the back buffer,
 * paints it black and points the surface at a temporary folder, into which tests write the images
 * they load. Strip pixels encode their own row and column, so one pixel tells which part of the
 * source was copied. Both caches outlive a test, so their sizes are compared with an earlier
 * reading and not with fixed numbers.
 */
#include <gtest/gtest.h>

#include "IGraphicsCaches.h"
#include "TestGraphics.h"
#include "TestImages.h"
#include "TestPlug.h"
#include "lice_bitmap.h"
#include "lice_text.h"

namespace
{

constexpr uint32_t kBlack = COLOR_BLACK.PixelWord();

// Image identifiers are process-wide: every test uses its own.
enum ImageIds
{
  kStripId = 9001,
  kClipId,
  kReuseId,
  kMissingId,
  kBlendId,
  kHorizontalId
};

// A strip whose pixel (x, y) encodes its row: red = y, green = x, opaque.
uint32_t RowCoded(int x, int y)
{
  return IColor(255, y, x, 0).PixelWord();
}

class DrawingTest : public ::testing::Test
{
protected:
  DrawingTest()
  {
    // The back buffer has to exist before Clear fills it or a pixel is read.
    g.PrepDraw();
    Clear();
    g.SetImageFolder(folder.Path());
  }

  void Clear()
  {
    IRECT all(0, 0, g.Width(), g.Height());
    // Fills ignore the repainted area, so this clears the whole buffer whatever area a test has
    // set.
    g.FillIRect(&COLOR_BLACK, &all, nullptr);
  }

  // Columns (or rows) of line `at` whose pixels differ from black, from..to inclusive.
  std::vector<int> ColouredColumns(int y, int from, int to) const
  {
    std::vector<int> xs;
    for (int x = from; x <= to; ++x)
      if (g.PixelAt(x, y) != kBlack) xs.push_back(x);
    return xs;
  }

  IBitmap LoadStrip(int id, const char* name, int width, int height, int frames, bool horizontal = false)
  {
    EXPECT_TRUE(WriteTestPng(folder.File(name), width, height, RowCoded));
    // The file is decoded just when the identifier is not cached yet; reusing one from another
    // test would return that test's image.
    return g.LoadIBitmap(id, name, frames, horizontal);
  }

  // The folder is declared first and so removed last, after the surface that loads from it is
  // gone.
  TempFolder folder;
  TestPlug plug{0};
  TestGraphics g{&plug, 64, 48};
};

TEST_F(DrawingTest, OutlineLiesOnePixelBeyondTheFillOfTheSameRectangle)
{
  IRECT r(10, 10, 20, 20);
  g.DrawRect(&COLOR_WHITE, &r);
  const std::vector<int> outlineTop = ColouredColumns(10, 0, 30);
  // The outline includes both edges, columns 10 to 20, which makes 11; the fill below stops at 19
  // and has 10.
  EXPECT_EQ(11u, outlineTop.size());
  EXPECT_EQ(10, outlineTop.front());
  EXPECT_EQ(20, outlineTop.back());
  // Halfway down, just the two sides are coloured, so the inside stays empty.
  EXPECT_EQ((std::vector<int>{10, 20}), ColouredColumns(15, 0, 30));
  EXPECT_EQ(11u, ColouredColumns(20, 0, 30).size());
  EXPECT_TRUE(ColouredColumns(21, 0, 30).empty());

  Clear();
  g.FillIRect(&COLOR_WHITE, &r);
  const std::vector<int> fillRow = ColouredColumns(10, 0, 30);
  EXPECT_EQ(10u, fillRow.size());
  EXPECT_EQ(19, fillRow.back());
  EXPECT_EQ(10u, ColouredColumns(19, 0, 30).size());
  EXPECT_TRUE(ColouredColumns(20, 0, 30).empty());
  EXPECT_TRUE(ColouredColumns(9, 0, 30).empty());
}

TEST_F(DrawingTest, HorizontalLineCoversBothEnds)
{
  g.DrawHorizontalLine(&COLOR_YELLOW, 5, 3, 8);
  EXPECT_EQ((std::vector<int>{3, 4, 5, 6, 7, 8}), ColouredColumns(5, 0, 20));
  EXPECT_EQ(COLOR_YELLOW.PixelWord(), g.PixelAt(3, 5));
}

TEST_F(DrawingTest, VerticalStripFramesStartAtRoundedRows)
{
  // 3 frames in 10 rows: frame i starts at row (int)((i - 1) * 10 / 3 + 0.5).
  IBitmap strip = LoadStrip(kStripId, "strip.png", 4, 10, 3);
  ASSERT_NE(nullptr, strip.data);
  EXPECT_EQ(4, strip.width);
  EXPECT_EQ(10, strip.height);
  EXPECT_EQ(3, strip.frames);
  EXPECT_EQ(kStripId, strip.resourceId);
  g.SetDrawRect(IRECT(0, 0, 64, 48));
  struct Case
  {
    // Frame 2 starts at (int)(3.33 + 0.5) = 3 and frame 3 at (int)(6.67 + 0.5) = 7. Numbers below
    // 1 are drawn as frame 1.
    int frame, firstRow;
  } cases[] = {{1, 0}, {2, 3}, {3, 7}, {0, 0}, {-4, 0}};
  for (const Case& c : cases)
  {
    // The target is 3 rows high, so its last row shows the source row two below the frame's first.
    IRECT dest(30, 20, 34, 23);
    EXPECT_TRUE(g.DrawBitmap(&strip, &dest, c.frame));
    EXPECT_EQ(RowCoded(0, c.firstRow), g.PixelAt(30, 20)) << c.frame;
    EXPECT_EQ(RowCoded(3, c.firstRow + 2), g.PixelAt(33, 22)) << c.frame;
  }
}

TEST_F(DrawingTest, HorizontalStripFramesStartAtRoundedColumns)
{
  IBitmap strip = LoadStrip(kHorizontalId, "hstrip.png", 8, 2, 2, true);
  g.SetDrawRect(IRECT(0, 0, 64, 48));
  IRECT dest(0, 0, 4, 2);
  g.DrawBitmap(&strip, &dest, 2);
  // Two frames in 8 columns are 4 wide each, so the second begins at source column 4, row 0.
  EXPECT_EQ(RowCoded(4, 0), g.PixelAt(0, 0));
}

TEST_F(DrawingTest, BitmapCopyIsClippedToTheRepaintedArea)
{
  IBitmap strip = LoadStrip(kClipId, "clip.png", 10, 10, 1);
  // The area and the target overlap from 15 to 19 in both directions. The source is shifted by the
  // same 5 pixels, so the picture is cut and not moved.
  g.SetDrawRect(IRECT(15, 15, 40, 40));
  IRECT dest(10, 10, 20, 20);
  g.DrawBitmap(&strip, &dest, 1);
  EXPECT_EQ(kBlack, g.PixelAt(14, 15));
  EXPECT_EQ(kBlack, g.PixelAt(15, 14));
  EXPECT_EQ(RowCoded(5, 5), g.PixelAt(15, 15));  // the matching part of the source
  EXPECT_EQ(RowCoded(9, 9), g.PixelAt(19, 19));

  Clear();
  // With an empty area no bitmap pixel is copied.
  g.SetDrawRect(IRECT());
  g.DrawBitmap(&strip, &dest, 1);
  EXPECT_EQ(kBlack, g.PixelAt(15, 15));
  g.FillIRect(&COLOR_WHITE, &dest);  // fills are not clipped to the area
  EXPECT_EQ(COLOR_WHITE.PixelWord(), g.PixelAt(15, 15));
}

TEST_F(DrawingTest, BlendModesOfTheCopy)
{
  ASSERT_TRUE(
      WriteTestPng(folder.File("half.png"), 2, 2, [](int, int) { return IColor(0, 255, 255, 255).PixelWord(); }));
  IBitmap clear = g.LoadIBitmap(kBlendId, "half.png");
  g.SetDrawRect(IRECT(0, 0, 64, 48));
  IRECT dest(0, 0, 2, 2);
  const IChannelBlend alpha(kBlendAlpha), copy(kBlendCopy);
  g.DrawBitmap(&clear, &dest, 1, &alpha);  // fully transparent source: nothing changes
  EXPECT_EQ(kBlack, g.PixelAt(0, 0));
  g.DrawBitmap(&clear, &dest, 1, &copy);  // plain copy ignores the alpha
  // The copied pixel keeps the source's alpha of 0 along with its white colour.
  EXPECT_EQ(IColor(0, 255, 255, 255).PixelWord(), g.PixelAt(0, 0));
}

TEST_F(DrawingTest, EveryImageIsDecodedOncePerProcess)
{
  ASSERT_TRUE(WriteTestPng(folder.File("knob.png"), 3, 6, RowCoded));
  const int cachedBefore = s_bitmapCache.Size();
  IBitmap first = g.LoadIBitmap(kReuseId, "knob.png", 2);
  TestGraphics other(&plug, 10, 10);
  // The cache is searched by identifier, so the other name is never opened, while the frame count
  // is taken from this call.
  IBitmap again = other.LoadIBitmap(kReuseId, "another-name.png", 3);
  EXPECT_EQ(first.data, again.data);
  EXPECT_EQ(3, again.frames);
  EXPECT_EQ(std::vector<std::string>{"knob.png"}, g.imagesLoaded);
  EXPECT_TRUE(other.imagesLoaded.empty());
  EXPECT_EQ(cachedBefore + 1, s_bitmapCache.Size());
}

TEST_F(DrawingTest, MissingImageGivesAnEmptyBitmapAndIsTriedAgain)
{
  IBitmap missing = g.LoadIBitmap(kMissingId, "missing.png", 4);
  EXPECT_EQ(nullptr, missing.data);
  EXPECT_EQ(0, missing.width);
  EXPECT_EQ(0, missing.height);
  IRECT dest(0, 0, 4, 4);
  g.SetDrawRect(dest);
  // Drawing a bitmap without data reports false and does not fail otherwise.
  EXPECT_FALSE(g.DrawBitmap(&missing, &dest, 2));

  ASSERT_TRUE(WriteTestPng(folder.File("missing.png"), 4, 4, RowCoded));
  // The failed load was not cached, so the file is read now that it exists.
  IBitmap found = g.LoadIBitmap(kMissingId, "missing.png", 4);
  EXPECT_NE(nullptr, found.data);
  EXPECT_EQ(found.data, g.LoadIBitmap(kMissingId, "missing.png", 4).data);
  // The two decodes are the failed one and the first successful one; the third and last request
  // came from the cache.
  EXPECT_EQ(2u, g.imagesLoaded.size());
}

TEST_F(DrawingTest, StylesDifferingOnlyInColourOrQualityShareOneFont)
{
  IText a(17, COLOR_RED, "DejaVu Sans");
  IText b(17, COLOR_BLUE, "DejaVu Sans", kStyleNormal, kAlignNear, 0, kQualityAntiAliased);
  IText bold(17, COLOR_RED, "DejaVu Sans", kStyleBold);
  const int fontsBefore = s_fontCache.Size();
  LICE_IFont* font = g.CacheFont(&a);
  ASSERT_NE(nullptr, font);
  EXPECT_EQ(font, a.cachedFont);
  EXPECT_EQ(font, g.CacheFont(&b));
  EXPECT_NE(font, g.CacheFont(&bold));
  // The two plain styles add one font together and the bold one adds another, hence 2.
  EXPECT_EQ(fontsBefore + 2, s_fontCache.Size());
}

TEST_F(DrawingTest, DrawingTextFrameAfterFrameCreatesNoFurtherFont)
{
  IText style(15, COLOR_WHITE, "DejaVu Sans");
  char text[] = "Phase";
  IRECT r(0, 0, 64, 20);
  ASSERT_TRUE(g.DrawIText(&style, text, &r));
  const int fonts = s_fontCache.Size();
  LICE_IFont* font = style.cachedFont;
  for (int frame = 0; frame < 10; ++frame)
  {
    IText copy = style;
    copy.cachedFont = nullptr;  // a fresh copy of the style finds the cached font
    // Odd frames use the style that already holds its font, even frames a copy that has to look it
    // up; neither way may add to the cache.
    EXPECT_TRUE(g.DrawIText(frame % 2 ? &style : &copy, text, &r));
  }
  EXPECT_EQ(fonts, s_fontCache.Size());
  EXPECT_EQ(font, style.cachedFont);
  EXPECT_FALSE(ColouredColumns(10, 0, 63).empty());
}

TEST_F(DrawingTest, FontIsFittedToTheStylesLineHeight)
{
  for (int size : {11, 14, 23})
  {
    IText style(size, COLOR_WHITE, "DejaVu Sans", kStyleItalic);
    LICE_IFont* font = g.CacheFont(&style);
    ASSERT_NE(nullptr, font);
    // Font sizes do not match a line height exactly, so a difference of one pixel is accepted.
    EXPECT_NEAR(size, font->GetLineHeight(), 1) << size;
  }
}

TEST_F(DrawingTest, TinySizesStillMakeAFont)
{
  IText tiny(1, COLOR_WHITE, "DejaVu Sans");
  EXPECT_NE(nullptr, g.CacheFont(&tiny));
}

TEST_F(DrawingTest, EmptyTextDrawsNothingAlsoWhenMeasuring)
{
  IText style;
  char empty[] = "";
  IRECT r(1, 2, 3, 4);
  EXPECT_TRUE(g.DrawIText(&style, empty, &r));
  EXPECT_TRUE(g.DrawIText(&style, empty, &r, true));
  // A null text is treated like an empty one: the call succeeds, the rectangle keeps its values
  // and no font is made.
  EXPECT_TRUE(g.DrawIText(&style, nullptr, &r));
  EXPECT_EQ(IRECT(1, 2, 3, 4), r);
  EXPECT_EQ(nullptr, style.cachedFont);
}

TEST_F(DrawingTest, MeasuringMovesTheRectangleToTheTextExtent)
{
  char text[] = "Threshold";
  IText right(14, COLOR_BLACK, "DejaVu Sans", kStyleNormal, kAlignFar);
  IRECT r(0, 0, 100, 20);
  ASSERT_TRUE(g.MeasureIText(&right, text, &r));
  const int w = r.W();
  EXPECT_GT(w, 0);
  // Text aligned to the far side keeps the right edge at 100, and the left edge moves in to fit
  // its width.
  EXPECT_EQ(100, r.right);
  EXPECT_EQ(0, r.top);
  EXPECT_GT(r.bottom, 0);

  IText left = right;
  left.align = kAlignNear;
  IRECT l(10, 5, 100, 20);
  g.MeasureIText(&left, text, &l);
  // The first measurement began at row 0, so r.bottom is the text height, here added to the new
  // top of 5.
  EXPECT_EQ(IRECT(10, 5, 10 + w, 5 + r.bottom), l);

  IText centre = right;
  centre.align = kAlignCenter;
  IRECT c(0, 0, 100, 20);
  g.MeasureIText(&centre, text, &c);
  // The middle of 0 to 100 is 50, and half the width is rounded down: a width of 61 would give 20
  // to 81.
  EXPECT_EQ(50 - w / 2, c.left);
  EXPECT_EQ(c.left + w, c.right);
}

}  // namespace
