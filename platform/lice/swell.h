#pragma once
// The few Win32-style calls of SWELL that the editor uses: fonts created by face
// name, height, weight, italic and quality. Faces are found with fontconfig; a face
// the machine lacks falls back to the closest installed one.
// Threads: fonts may be created on any thread (face look-ups are serialised); one font
// is drawn with on one thread at a time.

struct RECT
{
  int left, top, right, bottom;
};

struct SWELL_Font;
typedef SWELL_Font* HFONT;

constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

constexpr int DEFAULT_QUALITY = 0;
constexpr int NONANTIALIASED_QUALITY = 3;
constexpr int ANTIALIASED_QUALITY = 4;

// height > 0: cell height (ascent + descent) in pixels; height < 0: character height;
// 0: a default of 12 pixels. Width, the escapement and orientation (tenths of a
// degree), the character set and precision arguments are accepted but not used:
// text is drawn horizontally. Quality 3 gives one-bit glyphs, every other quality
// antialiased ones. Returns null when no face can be found or loaded.
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, int italic, int underline,
                 int strikeOut, int charSet, int outPrecision, int clipPrecision, int quality, int pitchAndFamily,
                 const char* face);

// Frees a font made by CreateFont; null is ignored.
void DeleteObject(HFONT font);
