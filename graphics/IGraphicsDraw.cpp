// Images, drawing into the back buffer and fonts: the UI thread (the plug-in's
// constructor and the paint handler).
#include <cstring>

#include "IGraphics.h"
#include "IGraphicsCaches.h"
#include "TextField.h"
#include "lice_bitmap.h"
#include "lice_draw.h"
#include "lice_text.h"
#include "swell.h"

namespace
{

constexpr int kMinFontHeight = 2;
constexpr int kEscapementPerDegree = 10;
constexpr int kCachedFontFlags = LICE_FONT_FLAG_FORCE_NATIVE | LICE_FONT_FLAG_OWNS_HFONT;

struct KitBlend
{
  int mode;
  float weight;
};

// The drawing kit's mode and weight for a control's blend; no blend copies by source alpha.
KitBlend ToKitBlend(const IChannelBlend* blend)
{
  if (!blend) return {LICE_BLIT_USE_ALPHA | LICE_BLIT_MODE_COPY, 1.0f};
  switch (blend->mode)
  {
  case kBlendCopy: return {LICE_BLIT_MODE_COPY, blend->weight};
  case kBlendAdd: return {LICE_BLIT_USE_ALPHA | LICE_BLIT_MODE_ADD, blend->weight};
  case kBlendColorDodge: return {LICE_BLIT_USE_ALPHA | LICE_BLIT_MODE_DODGE, blend->weight};
  default: return {LICE_BLIT_USE_ALPHA | LICE_BLIT_MODE_COPY, blend->weight};
  }
}

int FontQualityCode(int quality)
{
  if (quality == kQualityDefault) return DEFAULT_QUALITY;
  if (quality == kQualityAntiAliased || quality == kQualityClearType) return ANTIALIASED_QUALITY;
  return NONANTIALIASED_QUALITY;
}

int AlignFlags(const IText* text)
{
  int flags = 0;
  if (text->align == kAlignCenter)
    flags |= LICE_DT_CENTER;
  else if (text->align != kAlignNear)
    flags |= LICE_DT_RIGHT;
  if (text->verticalAlign == kVAlignMiddle)
    flags |= LICE_DT_VCENTER;
  else if (text->verticalAlign == kVAlignBottom)
    flags |= LICE_DT_BOTTOM;
  return flags;
}

// Creates the platform font of the given height and hands it to the cached font.
bool SetPlatformFont(LICE_CachedFont* font, const IText* text, const char* face, int height)
{
  const int escapement = text->orientation * kEscapementPerDegree;
  HFONT platformFont = CreateFont(height, 0, escapement, escapement, text->style == kStyleBold ? FW_BOLD : FW_NORMAL,
                                  text->style == kStyleItalic, 0, 0, 0, 0, 0, FontQualityCode(text->quality), 0, face);
  if (!platformFont) return false;
  font->SetFromHFont(platformFont, kCachedFontFlags);
  return true;
}

}  // namespace

// The image for id, loaded through the platform on first use. Without an image the
// bitmap is empty (no data, zero size), and drawing it copies nothing.
IBitmap IGraphics::LoadIBitmap(int id, const char* name, int nStates, bool framesAreHorizontal)
{
  LICE_IBitmap* image = s_bitmapCache.Find(id);
  if (!image)
  {
    image = OSLoadBitmap(id, name);
    s_bitmapCache.Add(image, id);
  }
  if (!image) return IBitmap(nullptr, 0, 0, nStates, framesAreHorizontal, id, bitmapScaleX, bitmapScaleY);
  return IBitmap(image, image->getWidth(), image->getHeight(), nStates, framesAreHorizontal, id, bitmapScaleX,
                 bitmapScaleY);
}

// Copies the image area at (srcX, srcY) onto dest, clipped to the area being repainted.
bool IGraphics::DrawBitmap(IBitmap* bitmap, IRECT* dest, int srcX, int srcY, const IChannelBlend* blend)
{
  if (!bitmap->data || !drawBitmap) return false;
  const IRECT r = dest->Intersect(drawRect);
  if (r.Empty()) return true;
  const KitBlend kit = ToKitBlend(blend);
  LICE_Blit(drawBitmap.get(), bitmap->data, r.left, r.top, srcX + r.left - dest->left, srcY + r.top - dest->top, r.W(),
            r.H(), kit.weight, kit.mode);
  return true;
}

// Draws the 1-based frame of a strip; frames before the second draw frame 1.
bool IGraphics::DrawBitmap(IBitmap* bitmap, IRECT* dest, int frame, const IChannelBlend* blend)
{
  const int n = bitmap->frames;
  int srcX = 0, srcY = 0;
  if (n >= 2 && frame >= 2)
  {
    if (bitmap->framesAreHorizontal)
      srcX = static_cast<int>(static_cast<double>(frame - 1) * bitmap->width / n + 0.5);
    else
      srcY = static_cast<int>(static_cast<double>(frame - 1) * bitmap->height / n + 0.5);
  }
  return DrawBitmap(bitmap, dest, srcX, srcY, blend);
}

// Clipped to the back buffer only, not to the area being repainted.
bool IGraphics::FillIRect(const IColor* color, IRECT* rect, const IChannelBlend* blend)
{
  if (!drawBitmap) return false;
  const KitBlend kit = ToKitBlend(blend);
  LICE_FillRect(drawBitmap.get(), rect->left, rect->top, rect->W(), rect->H(), color->PixelWord(), kit.weight,
                kit.mode);
  return true;
}

// Lines on columns left and right and rows top and bottom: one pixel beyond a fill.
bool IGraphics::DrawRect(const IColor* color, IRECT* rect)
{
  if (!drawBitmap) return false;
  const LICE_pixel word = color->PixelWord();
  LICE_SysBitmap* dest = drawBitmap.get();
  LICE_Line(dest, rect->left, rect->top, rect->right, rect->top, word, 1.0f, LICE_BLIT_MODE_COPY, false);
  LICE_Line(dest, rect->left, rect->bottom, rect->right, rect->bottom, word, 1.0f, LICE_BLIT_MODE_COPY, false);
  LICE_Line(dest, rect->left, rect->top, rect->left, rect->bottom, word, 1.0f, LICE_BLIT_MODE_COPY, false);
  LICE_Line(dest, rect->right, rect->top, rect->right, rect->bottom, word, 1.0f, LICE_BLIT_MODE_COPY, false);
  return true;
}

bool IGraphics::DrawHorizontalLine(const IColor* color, int y, int x1, int x2)
{
  if (!drawBitmap) return false;
  LICE_Line(drawBitmap.get(), x1, y, x2, y, color->PixelWord(), 1.0f, LICE_BLIT_MODE_COPY, false);
  return true;
}

// Draws str in rect, or with measure only moves rect to the text's extent. False when
// no font can be had.
bool IGraphics::DrawIText(IText* text, char* str, IRECT* rect, bool measure)
{
  if (!str || !*str) return true;
  LICE_IFont* font = text->cachedFont ? text->cachedFont : CacheFont(text);
  if (!font) return false;
  font->SetTextColor(text->color.PixelWord());
  int flags = LICE_DT_NOCLIP | AlignFlags(text);
  if (text->color.alpha != 255) flags |= LICE_DT_USEFGALPHA;
  if (!measure)
  {
    if (!drawBitmap) return false;
    RECT r = {rect->left, rect->top, rect->right, rect->bottom};
    font->DrawText(drawBitmap.get(), str, -1, &r, flags);
    return true;
  }
  RECT extent = {0, 0, 0, 0};
  font->DrawText(drawBitmap.get(), str, -1, &extent, flags | LICE_DT_MEASURE);
  const int w = extent.right - extent.left;
  const int h = extent.bottom - extent.top;
  if (text->align == kAlignCenter)
  {
    rect->left = static_cast<int>(static_cast<double>(rect->left + rect->right) * 0.5) - w / 2;
    rect->right = rect->left + w;
  }
  else if (text->align == kAlignNear)
    rect->right = rect->left + w;
  else
    rect->left = rect->right - w;
  rect->bottom = rect->top + h;
  return true;
}

// Finds or creates the font for a style. Styles that differ only in colour, alignment
// or quality share one font. The font is refitted once so that its line height comes
// close to the style's size.
LICE_IFont* IGraphics::CacheFont(IText* text)
{
  LICE_IFont* cached = s_fontCache.Find(text);
  if (cached)
  {
    text->cachedFont = cached;
    return cached;
  }
  char face[kFontNameSize];
  CopyTextField(face, text->fontName);

  auto font = std::make_unique<LICE_CachedFont>();
  int h = text->size < kMinFontHeight ? kMinFontHeight : text->size;
  if (!SetPlatformFont(font.get(), text, face, h)) return nullptr;
  const int lineHeight = font->GetLineHeight();
  if (lineHeight != h && lineHeight > 0)
  {
    h = static_cast<int>(static_cast<double>(h * h) / lineHeight + 0.5);
    if (h < kMinFontHeight) h = kMinFontHeight;
    if (!SetPlatformFont(font.get(), text, face, h)) return nullptr;
  }
  LICE_IFont* made = font.release();
  s_fontCache.Add(made, text);
  text->cachedFont = made;
  return made;
}
