#pragma once
// Cached fonts: glyphs of a SWELL font rendered once and drawn into LICE bitmaps
// with alignment, clipping and measuring.
// Threads: a font and its glyph cache belong to the editor's UI thread.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "lice_bitmap.h"
#include "swell.h"

// SetFromHFont flags.
constexpr int LICE_FONT_FLAG_OWNS_HFONT = 0x200;
constexpr int LICE_FONT_FLAG_FORCE_NATIVE = 0x400;

// DrawText flags.
constexpr int LICE_DT_MEASURE = 0x1;
constexpr int LICE_DT_VCENTER = 0x2;
constexpr int LICE_DT_CENTER = 0x4;
constexpr int LICE_DT_BOTTOM = 0x10;
constexpr int LICE_DT_RIGHT = 0x20;
constexpr int LICE_DT_NOCLIP = 0x100;
constexpr int LICE_DT_USEFGALPHA = 0x40000000;

class LICE_IFont
{
public:
  virtual ~LICE_IFont() = default;

  virtual void SetFromHFont(HFONT font, int flags) = 0;
  virtual LICE_pixel SetTextColor(LICE_pixel color) = 0;
  virtual int GetLineHeight() = 0;
  // Draws text (len bytes, or up to its terminator when len < 0) aligned in rect, or
  // with LICE_DT_MEASURE sets rect to (left, top, left + width, top + height).
  // Returns the height of the text.
  virtual int DrawText(LICE_IBitmap* bitmap, const char* text, int len, RECT* rect, int flags) = 0;
};

class LICE_CachedFont : public LICE_IFont
{
public:
  LICE_CachedFont();
  ~LICE_CachedFont() override;
  LICE_CachedFont(const LICE_CachedFont&) = delete;
  LICE_CachedFont& operator=(const LICE_CachedFont&) = delete;

  // UI thread. Replaces the font (deleting an owned one) and forgets rendered glyphs.
  void SetFromHFont(HFONT font, int flags) override;
  LICE_pixel SetTextColor(LICE_pixel color) override;
  int GetLineHeight() override;
  int DrawText(LICE_IBitmap* bitmap, const char* text, int len, RECT* rect, int flags) override;

private:
  struct Glyph;
  struct Extent;

  // Code points below this are found without hashing.
  static constexpr uint32_t kDirectGlyphs = 128;

  static void PadCoverage(Glyph& glyph);
  const Glyph* GlyphFor(uint32_t codePoint);
  Extent Measure(const std::vector<uint32_t>& codePoints);
  void DrawGlyphs(LICE_IBitmap* bitmap, const std::vector<uint32_t>& codePoints, int x, int y, const RECT& clip,
                  int opacity);
  void ReleaseFont();

  HFONT font = nullptr;
  bool ownsFont = false;
  LICE_pixel color = LICE_RGBA(0, 0, 0, 255);
  std::unordered_map<uint32_t, std::unique_ptr<Glyph>> glyphs;
  std::array<const Glyph*, kDirectGlyphs> direct{};
};
