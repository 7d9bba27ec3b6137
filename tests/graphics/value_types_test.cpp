/*
 * Pins down small value types by example: the edge rules of rectangles, the packing of a colour
 * into one 32-bit word, the default text style and the numbering of key codes. The tests build
 * their own values and share no state, so they run in any order. The rectangle tests are best read
 * together, because one shared edge can satisfy Meets and still give an empty Intersect, while
 * Contains leaves the right and bottom edges out.
 */
#include <gtest/gtest.h>

#include "IGraphicsStructs.h"

namespace
{

TEST(IRECTTest, EmptyRectangleNeitherIntersectsNorWidensAUnion)
{
  const IRECT empty;
  const IRECT r(5, 5, 10, 10);
  EXPECT_TRUE(empty.Empty());
  EXPECT_FALSE(empty.Meets(r));
  EXPECT_FALSE(r.Meets(empty));
  EXPECT_TRUE(r.Intersect(empty).Empty());
  EXPECT_TRUE(empty.Intersect(r).Empty());
  // An empty operand is skipped, not merged: its edges must not pull the result away from r,
  // whichever side it stands on.
  EXPECT_EQ(r, empty.Union(r));
  EXPECT_EQ(r, r.Union(empty));
}

TEST(IRECTTest, PaintAreaMeetsControlTouchingItsRightOrBottomEdgeOnly)
{
  // Meets isn't symmetric at the edges: x = 20 counts when the control starts there, but x = 10
  // doesn't when the control ends there.
  const IRECT paint(10, 10, 20, 20);
  struct Case
  {
    IRECT control;
    bool meets;
  } cases[] = {
      {IRECT(20, 10, 30, 20), true},  // control's left edge on the paint's right edge
      {IRECT(10, 20, 20, 30), true},  // control's top edge on the paint's bottom edge
      {IRECT(0, 10, 10, 20), false},  // control's right edge on the paint's left edge
      {IRECT(10, 0, 20, 10), false},  // control's bottom edge on the paint's top edge
      {IRECT(12, 12, 14, 14), true}, {IRECT(21, 10, 30, 20), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.meets, paint.Meets(c.control)) << c.control.left << "," << c.control.top;
}

TEST(IRECTTest, MiddleAsIntegerTruncates)
{
  const IRECT r(0, 0, 5, 5);
  EXPECT_FLOAT_EQ(2.5f, r.MW());
  EXPECT_EQ(2, static_cast<int>(r.MW()));
  EXPECT_EQ(2, static_cast<int>(r.MH()));
  EXPECT_EQ(5, r.W());
  EXPECT_EQ(5, r.H());
}

TEST(IRECTTest, ContainsTreatsRightAndBottomAsExclusive)
{
  const IRECT r(10, 10, 20, 20);
  EXPECT_TRUE(r.Contains(10, 10));
  EXPECT_TRUE(r.Contains(19, 19));
  EXPECT_FALSE(r.Contains(20, 15));
  EXPECT_FALSE(r.Contains(15, 20));
  EXPECT_FALSE(r.Contains(9, 15));
  EXPECT_FALSE(IRECT().Contains(0, 0));
}

TEST(IRECTTest, IntersectClipsToTheOverlapOrEmpty)
{
  const IRECT clip(0, 0, 100, 50);
  EXPECT_EQ(IRECT(90, 40, 100, 50), IRECT(90, 40, 120, 60).Intersect(clip));
  EXPECT_EQ(IRECT(10, 10, 20, 20), IRECT(10, 10, 20, 20).Intersect(clip));
  EXPECT_TRUE(IRECT(100, 0, 120, 10).Intersect(clip).Empty());  // left on the clip's right
  EXPECT_TRUE(IRECT(0, 50, 10, 60).Intersect(clip).Empty());    // top on the clip's bottom
}

TEST(IRECTTest, UnionTakesTheOuterEdges)
{
  EXPECT_EQ(IRECT(0, 5, 30, 40), IRECT(10, 5, 30, 20).Union(IRECT(0, 10, 20, 40)));
}

TEST(IColorTest, PixelWordPutsAlphaInTheLowByte)
{
  // Alpha fills bits 0-7, then red, green and blue upwards, so opaque orange (255, 127, 0) packs
  // to 0x007fffff.
  EXPECT_EQ(255u | 255u << 8 | 127u << 16 | 0u << 24, COLOR_ORANGE.PixelWord());
  EXPECT_EQ(0u, COLOR_TRANSPARENT.PixelWord());
  EXPECT_EQ(0xffffffffu, COLOR_WHITE.PixelWord());
  // Only the low 8 bits of each component count.
  EXPECT_EQ(IColor(255, 1, 0, 0).PixelWord(), IColor(255, 257, 0, 0).PixelWord());
}

TEST(IColorTest, NamedColours)
{
  EXPECT_EQ(IColor(255, 127, 127, 127), COLOR_GRAY);
  EXPECT_EQ(IColor(255, 255, 255, 0), COLOR_YELLOW);
  EXPECT_EQ(COLOR_BLACK, DEFAULT_TEXT_COLOR);
  EXPECT_EQ(COLOR_WHITE, DEFAULT_TEXT_ENTRY_BGCOLOR);
  EXPECT_EQ(COLOR_BLACK, DEFAULT_TEXT_ENTRY_FGCOLOR);
}

TEST(ITextTest, DefaultStyle)
{
  const IText text;
  EXPECT_STREQ("Verdana", text.fontName);
  EXPECT_EQ(12, text.size);
  EXPECT_EQ(DEFAULT_TEXT_COLOR, text.color);
  EXPECT_EQ(kStyleNormal, text.style);
  EXPECT_EQ(kAlignCenter, text.align);
  EXPECT_EQ(kVAlignTop, text.verticalAlign);
  EXPECT_EQ(0, text.orientation);
  EXPECT_EQ(kQualityDefault, text.quality);
  EXPECT_EQ(nullptr, text.cachedFont);
}

TEST(ITextTest, LongFaceNameIsCutAndTerminated)
{
  IText text;
  text.SetFontName("A face name that is much longer than thirty-one bytes");
  // The length shows both the cut and the terminator, which takes the array's last byte.
  EXPECT_EQ(kFontNameSize - 1, static_cast<int>(std::strlen(text.fontName)));
}

TEST(EKeyCodeTest, DigitsAndLettersFollowTheirBase)
{
  // This fixes the bases: 12 - 7 puts digit 0 at 5, and 27 - 12 puts the letter a at 15, right
  // after digit 9 at 14.
  EXPECT_EQ(12, KEY_DIGIT_0 + 7);
  EXPECT_EQ(27, KEY_ALPHA_A + ('m' - 'a'));
  EXPECT_EQ(KEY_ALPHA_Z, KEY_ALPHA_A + 25);
  EXPECT_EQ(KEY_DIGIT_9, KEY_DIGIT_0 + 9);
}

}  // namespace
