#pragma once
// The small value records the editor passes between the surface, the controls, the
// drawing operations and the platform views. They are copied by value; an IText and an
// IBitmap only point into the process-wide caches, which own the fonts and images.
#include "TextField.h"

#include <cstdint>

class LICE_IBitmap;
class LICE_IFont;

// A rectangle in editor pixels from the top-left corner. Right and bottom are exclusive
// for hit tests, fills, copies and invalidated areas. All four zero means empty.
struct IRECT
{
  int left = 0, top = 0, right = 0, bottom = 0;

  constexpr IRECT() = default;
  constexpr IRECT(int left, int top, int right, int bottom) : left(left), top(top), right(right), bottom(bottom) {}

  constexpr bool Empty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  constexpr int W() const { return right - left; }
  constexpr int H() const { return bottom - top; }
  // Middles in single precision; where an integer is needed they are truncated.
  constexpr float MW() const { return static_cast<float>(left + right) * 0.5f; }
  constexpr float MH() const { return static_cast<float>(top + bottom) * 0.5f; }

  // The hit rule: a non-empty rectangle holds columns left .. right - 1, rows top .. bottom - 1.
  constexpr bool Contains(int x, int y) const { return !Empty() && x >= left && x < right && y >= top && y < bottom; }

  // The repaint rule, with this rectangle as the paint area: a control's rectangle is met
  // also when its left edge equals the paint area's right edge (or its top the bottom).
  constexpr bool Meets(const IRECT& control) const
  {
    return !Empty() && !control.Empty() && left < control.right && right >= control.left && top < control.bottom &&
           bottom >= control.top;
  }

  // The part of this rectangle inside the clip rectangle; empty when they do not overlap.
  constexpr IRECT Intersect(const IRECT& clip) const
  {
    if (Empty() || clip.Empty() || right < clip.left || left >= clip.right || bottom < clip.top || top >= clip.bottom)
      return IRECT();
    return IRECT(left > clip.left ? left : clip.left, top > clip.top ? top : clip.top,
                 right < clip.right ? right : clip.right, bottom < clip.bottom ? bottom : clip.bottom);
  }

  // The smallest rectangle holding both; an empty side yields the other.
  constexpr IRECT Union(const IRECT& other) const
  {
    if (Empty()) return other;
    if (other.Empty()) return *this;
    return IRECT(left < other.left ? left : other.left, top < other.top ? top : other.top,
                 right > other.right ? right : other.right, bottom > other.bottom ? bottom : other.bottom);
  }

  constexpr bool operator==(const IRECT& o) const
  {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  constexpr bool operator!=(const IRECT& o) const { return !(*this == o); }
};

// A colour, each component 0 .. 255.
struct IColor
{
  int alpha = 255, red = 0, green = 0, blue = 0;

  constexpr IColor() = default;
  constexpr IColor(int alpha, int red, int green, int blue) : alpha(alpha), red(red), green(green), blue(blue) {}

  // The drawing kit's pixel word: bytes alpha, red, green, blue in memory.
  constexpr uint32_t PixelWord() const
  {
    return (static_cast<uint32_t>(alpha) & 0xff) | (static_cast<uint32_t>(red) & 0xff) << 8 |
           (static_cast<uint32_t>(green) & 0xff) << 16 | (static_cast<uint32_t>(blue) & 0xff) << 24;
  }

  constexpr bool operator==(const IColor& o) const
  {
    return alpha == o.alpha && red == o.red && green == o.green && blue == o.blue;
  }
  constexpr bool operator!=(const IColor& o) const { return !(*this == o); }
};

constexpr IColor COLOR_TRANSPARENT(0, 0, 0, 0);
constexpr IColor COLOR_BLACK(255, 0, 0, 0);
constexpr IColor COLOR_GRAY(255, 127, 127, 127);
constexpr IColor COLOR_WHITE(255, 255, 255, 255);
constexpr IColor COLOR_RED(255, 255, 0, 0);
constexpr IColor COLOR_GREEN(255, 0, 255, 0);
constexpr IColor COLOR_BLUE(255, 0, 0, 255);
constexpr IColor COLOR_YELLOW(255, 255, 255, 0);
constexpr IColor COLOR_ORANGE(255, 255, 127, 0);
constexpr IColor DEFAULT_TEXT_COLOR = COLOR_BLACK;
constexpr IColor DEFAULT_TEXT_ENTRY_BGCOLOR = COLOR_WHITE;
constexpr IColor DEFAULT_TEXT_ENTRY_FGCOLOR = COLOR_BLACK;

enum EBlendMode
{
  kBlendAlpha = 0,  // copy weighted by the source pixel's alpha
  kBlendCopy = 1,   // plain copy, source alpha ignored
  kBlendAdd = 2,
  kBlendColorDodge = 3
};

// How a control's bitmaps and fills are combined with the back buffer.
struct IChannelBlend
{
  int mode = kBlendAlpha;
  float weight = 1.0f;

  constexpr IChannelBlend() = default;
  constexpr IChannelBlend(int mode, float weight = 1.0f) : mode(mode), weight(weight) {}
};

constexpr float kGrayedBlendWeight = 0.25f;

enum ETextStyle
{
  kStyleNormal = 0,
  kStyleBold = 1,
  kStyleItalic = 2
};

enum ETextAlign
{
  kAlignNear = 0,
  kAlignCenter = 1,
  kAlignFar = 2
};

// Any value other than bottom and middle means top.
enum ETextVAlign
{
  kVAlignTop = 0,
  kVAlignBottom = 2,
  kVAlignMiddle = 3
};

// 2 and 3 are antialiased; any value other than these and the default is not.
enum ETextQuality
{
  kQualityDefault = 0,
  kQualityNonAntiAliased = 1,
  kQualityAntiAliased = 2,
  kQualityClearType = 3
};

constexpr int kFontNameSize = 32;
constexpr int kDefaultTextSize = 12;

// A text style. cachedFont is set by IGraphics::CacheFont and owned by the font cache.
struct IText
{
  char fontName[kFontNameSize] = "Verdana";
  int size = kDefaultTextSize;
  IColor color = DEFAULT_TEXT_COLOR;
  IColor entryBackground = DEFAULT_TEXT_ENTRY_BGCOLOR;
  IColor entryForeground = DEFAULT_TEXT_ENTRY_FGCOLOR;
  int style = kStyleNormal;
  int align = kAlignCenter;
  int verticalAlign = kVAlignTop;
  int orientation = 0;  // degrees
  int quality = kQualityDefault;
  LICE_IFont* cachedFont = nullptr;

  IText() = default;
  // The face name is cut to fit its field and always zero-terminated.
  IText(int size, const IColor& color, const char* font = nullptr, int style = kStyleNormal, int align = kAlignCenter,
        int orientation = 0, int quality = kQualityDefault, const IColor& entryBackground = DEFAULT_TEXT_ENTRY_BGCOLOR,
        const IColor& entryForeground = DEFAULT_TEXT_ENTRY_FGCOLOR)
    : size(size), color(color), entryBackground(entryBackground), entryForeground(entryForeground), style(style),
      align(align), orientation(orientation), quality(quality)
  {
    if (font) SetFontName(font);
  }

  void SetFontName(const char* font) { CopyTextField(fontName, font); }
};

// An image strip of `frames` frames, stacked vertically unless framesAreHorizontal. The
// image belongs to the bitmap cache; width and height are those of the whole strip.
struct IBitmap
{
  int width = 0, height = 0;
  LICE_IBitmap* data = nullptr;
  int frames = 1;
  bool framesAreHorizontal = false;
  int resourceId = 0;
  double scaleX = 1.0, scaleY = 1.0;

  IBitmap() = default;
  IBitmap(LICE_IBitmap* data, int width, int height, int frames = 1, bool framesAreHorizontal = false,
          int resourceId = 0, double scaleX = 1.0, double scaleY = 1.0)
    : width(width), height(height), data(data), frames(frames), framesAreHorizontal(framesAreHorizontal),
      resourceId(resourceId), scaleX(scaleX), scaleY(scaleY)
  {}
};

// The modifiers of a mouse event; right is also set for a command-click with the left button.
struct IMouseMod
{
  bool left = false, right = false, shift = false, control = false, alt = false, wheel = false;

  constexpr IMouseMod() = default;
  constexpr IMouseMod(bool left, bool right = false, bool shift = false, bool control = false, bool alt = false,
                      bool wheel = false)
    : left(left), right(right), shift(shift), control(control), alt(alt), wheel(wheel)
  {}
};

// The key numbers the platform view passes to IGraphics::OnKeyDown. Letters of either case
// share one number.
enum EKeyCode
{
  KEY_SPACE = 0,
  KEY_UPARROW = 1,
  KEY_DOWNARROW = 2,
  KEY_LEFTARROW = 3,
  KEY_RIGHTARROW = 4,
  KEY_DIGIT_0 = 5,
  KEY_DIGIT_9 = 14,
  KEY_ALPHA_A = 15,
  KEY_ALPHA_Z = 40
};
