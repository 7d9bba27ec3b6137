/*
 * Finds a font file through fontconfig, opens it with FreeType at one pixel size and renders its
 * glyphs as 8-bit coverage. CreateFont compares the style asked for with the face found and sets
 * flags for what is lacking; Render applies them to each glyph before rasterising. Every font made
 * here has its own FreeType library and face, while the fontconfig configuration is shared and
 * used under a mutex.
 */
#include "swell_font.h"

#include FT_SYNTHESIS_H
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <string>

namespace
{
constexpr int kDefaultCellHeight = 12;
constexpr int kBoldThreshold = 600;
constexpr const char* kDefaultFace = "sans-serif";

// The process's own fontconfig configuration, loaded on first use and freed with the
// program's static objects.
class FontConfig
{
public:
  static FontConfig& Instance()
  {
    static FontConfig instance;
    return instance;
  }
  ~FontConfig()
  {
    if (config) FcConfigDestroy(config);
  }

  // The defaults stand for whatever the matched pattern does not state.
  struct Match
  {
    std::string file;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
  };

  bool Find(const char* family, int weight, bool italic, Match& found)
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!config) return false;
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
    if (!pattern) return false;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions have to run before the match: they apply the configured aliases and fill
    // in the properties left open.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(FcFontMatch(config, pattern.get(), &result),
                                                                  FcPatternDestroy);
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return false;
    // The string belongs to the matched pattern, so it is copied before that pattern is destroyed
    // on return.
    found.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &found.index);
    FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &found.weight);
    FcPatternGetInteger(match.get(), FC_SLANT, 0, &found.slant);
    return true;
  }

private:
  FontConfig() : config(FcInitLoadConfigAndFonts()) {}

  std::mutex mutex;
  FcConfig* config;
};

// Character size in 26.6 pixels for a Win32-style height: positive heights are cell
// heights (ascent + descent), negative ones character heights.
FT_F26Dot6 CharSizeFor(FT_Face face, int height)
{
  if (height == 0) height = kDefaultCellHeight;
  if (height < 0 || !FT_IS_SCALABLE(face) || face->ascender - face->descender <= 0)
    return static_cast<FT_F26Dot6>(std::abs(height)) * 64;
  // Scales the em so that ascent plus descent fill the cell: height 12 with 1000 units per em,
  // ascender 900 and descender -300 gives 12 * 1000 / 1200 = 10 pixels, or 640 in 26.6.
  const double em = static_cast<double>(height) * face->units_per_EM / (face->ascender - face->descender);
  return static_cast<FT_F26Dot6>(std::lround(em * 64.0));
}

void CopyCoverage(const FT_Bitmap& bitmap, SWELL_GlyphImage& glyph)
{
  glyph.width = static_cast<int>(bitmap.width);
  glyph.rows = static_cast<int>(bitmap.rows);
  glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.rows, 0);
  const int pitch = bitmap.pitch;
  for (int y = 0; y < glyph.rows; ++y)
  {
    // With a negative pitch the rows are read from the far end: with 3 rows and a pitch of -4, row
    // 0 starts at byte 8.
    const unsigned char* row = pitch >= 0 ? bitmap.buffer + static_cast<ptrdiff_t>(y) * pitch
                                          : bitmap.buffer + static_cast<ptrdiff_t>(glyph.rows - 1 - y) * -pitch;
    uint8_t* out = glyph.coverage.data() + static_cast<size_t>(y) * glyph.width;
    for (int x = 0; x < glyph.width; ++x)
    {
      // One-bit rows hold their leftmost pixel in the highest bit: x = 10 is byte 1, mask 0x20.
      // Grey levels are stretched so that the highest becomes 255.
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
        out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      else if (bitmap.num_grays > 1)
        out[x] = static_cast<uint8_t>(row[x] * 255 / (bitmap.num_grays - 1));
    }
  }
}
}

// The face goes before the library it came from. Either may be null when CreateFont gave up
// halfway.
SWELL_Font::~SWELL_Font()
{
  if (face) FT_Done_Face(face);
  if (library) FT_Done_FreeType(library);
}

bool SWELL_Font::Render(uint32_t codePoint, SWELL_GlyphImage& glyph) const
{
  const FT_Int32 loadFlags = antialias ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
  if (FT_Load_Char(face, codePoint, FT_LOAD_DEFAULT | loadFlags) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  // Slant and weight change the outline, so they must come before rendering; the advance is read
  // afterwards and includes any widening. On failure glyph is left untouched.
  if (oblique) FT_GlyphSlot_Oblique(slot);
  if (embolden) FT_GlyphSlot_Embolden(slot);
  if (FT_Render_Glyph(slot, antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return false;
  CopyCoverage(slot->bitmap, glyph);
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  // Rounds 26.6 to the nearest pixel: 421 (about 6.6) gives 453 >> 6 = 7.
  glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  return true;
}

// UI thread (font cache).
HFONT CreateFont(int height, int, int, int, int weight, int italic, int, int, int, int, int, int quality, int,
                 const char* face)
{
  if (weight <= 0) weight = FW_NORMAL;
  FontConfig::Match match;
  if (!FontConfig::Instance().Find(face && *face ? face : kDefaultFace, weight, italic != 0, match)) return nullptr;

  // Held by unique_ptr, so each early return below frees whatever FreeType objects exist by then.
  std::unique_ptr<SWELL_Font> font(new SWELL_Font);
  if (FT_Init_FreeType(&font->library) != 0) return nullptr;
  if (FT_New_Face(font->library, match.file.c_str(), match.index, &font->face) != 0) return nullptr;
  // At 72 dpi a point is a pixel, so the size passed is in pixels.
  if (FT_Set_Char_Size(font->face, 0, CharSizeFor(font->face, height), 72, 72) != 0) return nullptr;
  font->antialias = quality != NONANTIALIASED_QUALITY;
  // Imitates bold only when it was asked for and the face found is lighter: 700 matched by a
  // regular face is emboldened, a true bold one is not.
  font->embolden = weight >= kBoldThreshold && match.weight < FcWeightFromOpenType(kBoldThreshold);
  font->oblique = italic && match.slant == FC_SLANT_ROMAN;
  const FT_Size_Metrics& metrics = font->face->size->metrics;
  // Both are rounded up so that the line holds the whole face: an ascender of 601 gives 10 and a
  // descender of -130 gives 3.
  font->ascent = static_cast<int>((metrics.ascender + 63) >> 6);
  font->descent = static_cast<int>((-metrics.descender + 63) >> 6);
  return font.release();
}

void DeleteObject(HFONT font)
{
  delete font;
}
