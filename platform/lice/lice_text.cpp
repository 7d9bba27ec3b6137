/*
 * Decodes UTF-8 text to code points, finds or renders a glyph for each and blends its coverage
 * into a bitmap in the current colour. DrawText measures the decoded text first, which also fills
 * the glyph cache, then either reports the size or aligns the text and passes DrawGlyphs a clip
 * that lies inside the bitmap. Cached glyphs belong to the current font, so ReleaseFont drops them
 * together with it.
 */
#include "lice_text.h"

#include <algorithm>

#include "lice_mix.h"
#include "swell_font.h"

struct LICE_CachedFont::Glyph
{
  SWELL_GlyphImage image;  // the metrics; its coverage is kept only in padded
  // The coverage with every row padded by clear columns to whole mixing steps, so that a
  // row can be laid over in whole steps where the bitmap has room.
  std::vector<uint8_t> padded;
  int paddedWidth = 0;
};

struct LICE_CachedFont::Extent
{
  int width;
  int height;
};

namespace
{
constexpr uint32_t kReplacement = 0xfffd;

// Decodes UTF-8 up to len bytes (or the terminator when len < 0); malformed bytes
// become the replacement character, control characters are dropped.
std::vector<uint32_t> DecodeUtf8(const char* text, int len)
{
  std::vector<uint32_t> codePoints;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  // A zero byte ends the text even when len is larger, so nothing behind a terminator is read.
  size_t remaining = 0;
  while ((len < 0 || static_cast<int>(remaining) < len) && p[remaining]) ++remaining;
  const unsigned char* end = p + remaining;
  codePoints.reserve(remaining);  // at most one code point per byte
  while (p < end)
  {
    const unsigned char lead = *p++;
    int extra = lead < 0x80             ? 0
                : (lead & 0xe0) == 0xc0 ? 1
                : (lead & 0xf0) == 0xe0 ? 2
                : (lead & 0xf8) == 0xf0 ? 3
                                        : -1;
    // The lead byte gives the top bits and each continuation byte six more: C3 A9 starts with 3,
    // then 3 << 6 | 0x29 makes 0xE9.
    uint32_t codePoint = extra == 0 ? lead : extra == 1 ? lead & 0x1f : extra == 2 ? lead & 0x0f : lead & 0x07;
    // A sequence cut short by the end of the text counts as malformed, which also keeps the loop
    // below from reading past end.
    if (extra < 0 || end - p < extra) extra = -1;
    for (int i = 0; i < extra; ++i)
    {
      if ((p[i] & 0xc0) != 0x80)
      {
        extra = -1;
        break;
      }
      codePoint = codePoint << 6 | (p[i] & 0x3f);
    }
    // Only the lead byte has been consumed here, so the bytes after it are decoded afresh: E2 82
    // 41 gives two replacement characters and then "A".
    if (extra < 0)
    {
      codePoints.push_back(kReplacement);
      continue;
    }
    p += extra;
    if (codePoint >= 0x20 && codePoint != 0x7f) codePoints.push_back(codePoint);
  }
  return codePoints;
}

// Rounds up to a multiple of LICE_MIX_STEP: 5 becomes (5 + 3) / 4 * 4 = 8, while 0 and 8 stay as
// they are.
int WholeSteps(int width)
{
  return (width + LICE_MIX_STEP - 1) / LICE_MIX_STEP * LICE_MIX_STEP;
}

// Rectangles that do not meet give one with left >= right or top >= bottom, so the result must be
// tested before use.
RECT Intersect(const RECT& a, const RECT& b)
{
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}
}

void LICE_CachedFont::PadCoverage(Glyph& glyph)
{
  const SWELL_GlyphImage& image = glyph.image;
  glyph.paddedWidth = WholeSteps(image.width);
  glyph.padded.assign(static_cast<size_t>(glyph.paddedWidth) * image.rows, 0);
  for (int row = 0; row < image.rows; ++row)
    std::copy_n(image.coverage.begin() + static_cast<ptrdiff_t>(row) * image.width, image.width,
                glyph.padded.begin() + static_cast<ptrdiff_t>(row) * glyph.paddedWidth);
  // Swapping with an empty vector gives the memory back, which clear() would not promise.
  std::vector<uint8_t>().swap(glyph.image.coverage);  // the padded copy is the one drawn
}

LICE_CachedFont::LICE_CachedFont() = default;

LICE_CachedFont::~LICE_CachedFont()
{
  ReleaseFont();
}

// Both the native and the kit's drawing go through the same glyph renderer here, so
// only the ownership flag changes anything.
void LICE_CachedFont::SetFromHFont(HFONT newFont, int flags)
{
  ReleaseFont();
  font = newFont;
  ownsFont = (flags & LICE_FONT_FLAG_OWNS_HFONT) != 0;
}

// The direct table points into glyphs, so both are emptied together. Resetting font and ownsFont
// keeps a later call from deleting the same font twice.
void LICE_CachedFont::ReleaseFont()
{
  glyphs.clear();
  direct.fill(nullptr);
  if (ownsFont) DeleteObject(font);
  font = nullptr;
  ownsFont = false;
}

LICE_pixel LICE_CachedFont::SetTextColor(LICE_pixel newColor)
{
  const LICE_pixel old = color;
  color = newColor;
  return old;
}

int LICE_CachedFont::GetLineHeight()
{
  return font ? font->ascent + font->descent : 0;
}

// Tries the direct table, then the map, and renders only on a miss. A glyph that fails to render
// is cached empty with no advance, so it is not tried again. The map holds glyphs by pointer, so
// the addresses handed out survive a rehash. Needs a font to be set.
const LICE_CachedFont::Glyph* LICE_CachedFont::GlyphFor(uint32_t codePoint)
{
  if (codePoint < kDirectGlyphs && direct[codePoint]) return direct[codePoint];
  auto found = glyphs.find(codePoint);
  if (found != glyphs.end()) return found->second.get();
  std::unique_ptr<Glyph> glyph(new Glyph);
  if (!font->Render(codePoint, glyph->image)) glyph->image = SWELL_GlyphImage();
  PadCoverage(*glyph);
  const Glyph* made = glyphs.emplace(codePoint, std::move(glyph)).first->second.get();
  if (codePoint < kDirectGlyphs) direct[codePoint] = made;
  return made;
}

// Adds up advances, not inked widths. Line breaks were dropped in decoding, so text is one line
// high.
LICE_CachedFont::Extent LICE_CachedFont::Measure(const std::vector<uint32_t>& codePoints)
{
  int width = 0;
  for (uint32_t codePoint : codePoints) width += GlyphFor(codePoint)->image.advance;
  return {width, GetLineHeight()};
}

// The clip must lie within the bitmap, as pixel addresses are not checked any further.
void LICE_CachedFont::DrawGlyphs(LICE_IBitmap* bitmap, const std::vector<uint32_t>& codePoints, int x, int y,
                                 const RECT& clip, int opacity)
{
  LICE_pixel* bits = bitmap->getBits();
  const int span = bitmap->getRowSpan();
  const int baseline = y + font->ascent;
  int pen = x;
  for (uint32_t codePoint : codePoints)
  {
    const Glyph& glyph = *GlyphFor(codePoint);
    const SWELL_GlyphImage& image = glyph.image;
    const int gx = pen + image.left;
    const int gy = baseline - image.top;
    // The pen moves before the clip test, so a glyph that is skipped still takes up its space.
    pen += image.advance;
    const int fromY = std::max(0, clip.top - gy), toY = std::min(image.rows, clip.bottom - gy);
    const int fromX = std::max(0, clip.left - gx), toX = std::min(image.width, clip.right - gx);
    if (fromY >= toY || fromX >= toX) continue;
    // The padding's clear columns leave their pixels as they are, so rows may run on into
    // them as far as the clip reaches.
    int width = toX - fromX;
    // For example, a glyph 5 wide padded to 8, at gx 8 with clip.left 10, has fromX 2 and width 3.
    // Four columns from 2 end at 6, inside the padding, so width becomes 4 if clip.right is at
    // least 14.
    const int whole = WholeSteps(width);
    if (fromX + whole <= glyph.paddedWidth && gx + fromX + whole <= clip.right) width = whole;
    LICE_CoverBox(bits + static_cast<ptrdiff_t>(gy + fromY) * span + gx + fromX, span,
                  glyph.padded.data() + static_cast<size_t>(fromY) * glyph.paddedWidth + fromX, glyph.paddedWidth,
                  width, toY - fromY, color, opacity);
  }
}

// UI thread.
int LICE_CachedFont::DrawText(LICE_IBitmap* bitmap, const char* text, int len, RECT* rect, int flags)
{
  if (!font || !text || !rect) return 0;
  const std::vector<uint32_t> codePoints = DecodeUtf8(text, len);
  const Extent extent = Measure(codePoints);
  if (flags & LICE_DT_MEASURE)
  {
    rect->right = rect->left + extent.width;
    rect->bottom = rect->top + extent.height;
    return extent.height;
  }
  if (!bitmap || !bitmap->getBits()) return extent.height;

  int x = rect->left;
  // Centring wins over right alignment. In a rect from 10 to 110, text 40 wide starts at 10 + (100
  // - 40) / 2 = 40; text 140 wide starts at -10 and overhangs both sides equally.
  if (flags & LICE_DT_CENTER)
    x = rect->left + (rect->right - rect->left - extent.width) / 2;
  else if (flags & LICE_DT_RIGHT)
    x = rect->right - extent.width;
  int y = rect->top;
  if (flags & LICE_DT_VCENTER)
    y = rect->top + (rect->bottom - rect->top - extent.height) / 2;
  else if (flags & LICE_DT_BOTTOM)
    y = rect->bottom - extent.height;

  const RECT bounds = {0, 0, bitmap->getWidth(), bitmap->getHeight()};
  // LICE_DT_NOCLIP lifts only the limit of rect; the bitmap's edges still hold.
  const RECT clip = (flags & LICE_DT_NOCLIP) ? bounds : Intersect(*rect, bounds);
  const int opacity = (flags & LICE_DT_USEFGALPHA) ? LICE_GETA(color) : 255;
  if (clip.left < clip.right && clip.top < clip.bottom && opacity > 0)
    DrawGlyphs(bitmap, codePoints, x, y, clip, opacity);
  return extent.height;
}
