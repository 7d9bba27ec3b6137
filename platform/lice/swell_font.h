#pragma once
// The native font behind an HFONT: one FreeType face at a fixed pixel size, with the
// emboldening or slant that fontconfig's closest match lacks. Private to the kit.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <vector>

#include "swell.h"

// A rendered glyph: 8-bit coverage rows, placed relative to the pen on the baseline.
struct SWELL_GlyphImage
{
  int width = 0;
  int rows = 0;
  int left = 0;
  int top = 0;
  int advance = 0;
  std::vector<uint8_t> coverage;
};

struct SWELL_Font
{
  ~SWELL_Font();

  // Renders one code point; false when FreeType cannot (the glyph then stays empty).
  bool Render(uint32_t codePoint, SWELL_GlyphImage& glyph) const;

  FT_Library library = nullptr;
  FT_Face face = nullptr;
  bool antialias = true;
  bool embolden = false;
  bool oblique = false;
  int ascent = 0;
  int descent = 0;
};
