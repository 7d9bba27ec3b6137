#include "lice_draw.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "lice_mix.h"

namespace
{
constexpr int kFullWeight = 256;
constexpr long long kLibraryFillPixels = 64;  // from this width on, fills go through the C library

int WeightToFixed(float weight)
{
  if (!(weight > 0.0f)) return 0;
  if (weight >= 1.0f) return kFullWeight;
  return static_cast<int>(weight * kFullWeight + 0.5f);
}

// Eight pixels a step, straight-line, so that the compiler stores them in wide stores.
void FillRow(LICE_pixel* d, long long count, LICE_pixel color)
{
  long long i = 0;
  for (; i + 8 <= count; i += 8)
  {
    d[i] = color;
    d[i + 1] = color;
    d[i + 2] = color;
    d[i + 3] = color;
    d[i + 4] = color;
    d[i + 5] = color;
    d[i + 6] = color;
    d[i + 7] = color;
  }
  for (; i < count; ++i) d[i] = color;
}

// The C library's wide-character fill stores whole words with the machine's widest stores;
// where wchar_t is not a pixel's size the plain loop does it.
void FillWords(LICE_pixel* d, long long count, LICE_pixel color)
{
  if (sizeof(wchar_t) == sizeof(LICE_pixel))
    wmemset(reinterpret_cast<wchar_t*>(d), static_cast<wchar_t>(color), static_cast<size_t>(count));
  else
    FillRow(d, count, color);
}

inline int Mix(int under, int over, int w)
{
  return (over * w + under * (kFullWeight - w)) >> 8;
}

template <int Op>
inline int Channel(int d, int s, int w)
{
  if (Op == LICE_BLIT_MODE_ADD) return std::min(255, d + ((s * w) >> 8));
  if (Op == LICE_BLIT_MODE_DODGE) return Mix(d, std::min(255, d * 256 / (256 - s)), w);
  return Mix(d, s, w);
}

// One destination pixel under the operation Op at fixed-point weight w (0..256).
// With the source alpha in use, the result's alpha is composed "over" the old one.
template <int Op, bool UseAlpha>
inline LICE_pixel Blend(LICE_pixel d, LICE_pixel s, int w)
{
  const int da = LICE_GETA(d);
  const int a = UseAlpha ? da + (((255 - da) * w) >> 8) : Channel<Op>(da, LICE_GETA(s), w);
  return LICE_RGBA(Channel<Op>(LICE_GETR(d), LICE_GETR(s), w), Channel<Op>(LICE_GETG(d), LICE_GETG(s), w),
                   Channel<Op>(LICE_GETB(d), LICE_GETB(s), w), a);
}

LICE_pixel BlendPixel(LICE_pixel d, LICE_pixel s, int w, int op, bool useAlpha)
{
  switch (op)
  {
  case LICE_BLIT_MODE_ADD:
    return useAlpha ? Blend<LICE_BLIT_MODE_ADD, true>(d, s, w) : Blend<LICE_BLIT_MODE_ADD, false>(d, s, w);
  case LICE_BLIT_MODE_DODGE:
    return useAlpha ? Blend<LICE_BLIT_MODE_DODGE, true>(d, s, w) : Blend<LICE_BLIT_MODE_DODGE, false>(d, s, w);
  default: return useAlpha ? Blend<LICE_BLIT_MODE_COPY, true>(d, s, w) : Blend<LICE_BLIT_MODE_COPY, false>(d, s, w);
  }
}

int AlphaWeighted(int w, LICE_pixel s)
{
  return (w * LICE_GETA(s) + 127) / 255;
}

// A span [start, start + length) clipped to [0, limit); false when nothing is left.
bool ClipSpan(long long& start, long long& length, long long limit)
{
  if (start < 0)
  {
    length += start;
    start = 0;
  }
  length = std::min(length, limit - start);
  return length > 0;
}

bool Usable(LICE_IBitmap* bitmap)
{
  return bitmap && bitmap->getBits() && bitmap->getWidth() > 0 && bitmap->getHeight() > 0;
}

template <int Op, bool UseAlpha>
void BlendRowWith(LICE_pixel* dest, const LICE_pixel* src, int count, int step, int w)
{
  if (Op == LICE_BLIT_MODE_COPY && UseAlpha && step == 1) return LICE_MixRowByAlpha(dest, src, count, w);
  for (int i = 0; i < count; ++i)
  {
    const LICE_pixel s = src[static_cast<ptrdiff_t>(i) * step];
    LICE_pixel& d = dest[static_cast<ptrdiff_t>(i) * step];
    // At full weight a clear source pixel leaves the destination, an opaque one replaces it.
    if (UseAlpha && Op == LICE_BLIT_MODE_COPY && w == kFullWeight)
    {
      const int a = LICE_GETA(s);
      if (a == 0) continue;
      if (a == 255)
      {
        d = s;
        continue;
      }
    }
    const int pw = UseAlpha ? AlphaWeighted(w, s) : w;
    if (pw <= 0) continue;
    // An opaque source pixel copied at full weight is the exact result.
    if (Op == LICE_BLIT_MODE_COPY && pw == kFullWeight && (!UseAlpha || LICE_GETA(s) == 255))
      d = s;
    else
      d = Blend<Op, UseAlpha>(d, s, pw);
  }
}

void BlendRow(LICE_pixel* dest, const LICE_pixel* src, int count, int step, int w, int op, bool useAlpha)
{
  switch (op)
  {
  case LICE_BLIT_MODE_ADD:
    if (useAlpha)
      BlendRowWith<LICE_BLIT_MODE_ADD, true>(dest, src, count, step, w);
    else
      BlendRowWith<LICE_BLIT_MODE_ADD, false>(dest, src, count, step, w);
    break;
  case LICE_BLIT_MODE_DODGE:
    if (useAlpha)
      BlendRowWith<LICE_BLIT_MODE_DODGE, true>(dest, src, count, step, w);
    else
      BlendRowWith<LICE_BLIT_MODE_DODGE, false>(dest, src, count, step, w);
    break;
  default:
    if (useAlpha)
      BlendRowWith<LICE_BLIT_MODE_COPY, true>(dest, src, count, step, w);
    else
      BlendRowWith<LICE_BLIT_MODE_COPY, false>(dest, src, count, step, w);
  }
}

void PlotPixel(LICE_IBitmap* dest, long long x, long long y, LICE_pixel color, int w, int op, bool useAlpha)
{
  if (x < 0 || y < 0 || x >= dest->getWidth() || y >= dest->getHeight() || w <= 0) return;
  LICE_pixel& d = dest->getBits()[y * dest->getRowSpan() + x];
  d = BlendPixel(d, color, w, op, useAlpha);
}

struct PixelOp
{
  int weight;
  int op;
  bool useAlpha;
};

PixelOp MakeOp(float weight, int mode, LICE_pixel color)
{
  const bool useAlpha = (mode & LICE_BLIT_USE_ALPHA) != 0;
  int w = WeightToFixed(weight);
  if (useAlpha) w = AlphaWeighted(w, color);
  return {w, mode & LICE_BLIT_MODE_MASK, useAlpha};
}

// Plots a line along its major axis: for every major coordinate inside the bitmap the
// minor coordinate is exact (dy / dx of the distance), rounded or split by coverage.
void MajorAxisLine(LICE_IBitmap* dest, long long a1, long long b1, long long a2, long long b2, bool xMajor,
                   LICE_pixel color, const PixelOp& op, bool antialias)
{
  const long long limit = xMajor ? dest->getWidth() : dest->getHeight();
  const long long da = a2 - a1;
  const long long db = b2 - b1;
  const long long from = std::max(std::min(a1, a2), 0LL);
  const long long to = std::min(std::max(a1, a2), limit - 1);
  for (long long a = from; a <= to; ++a)
  {
    const double b =
        da ? static_cast<double>(b1) + static_cast<double>(db) * static_cast<double>(a - a1) / static_cast<double>(da)
           : static_cast<double>(b1);
    auto plot = [&](long long minor, int w) {
      if (xMajor)
        PlotPixel(dest, a, minor, color, w, op.op, op.useAlpha);
      else
        PlotPixel(dest, minor, a, color, w, op.op, op.useAlpha);
    };
    if (!antialias)
    {
      plot(static_cast<long long>(std::floor(b + 0.5)), op.weight);
      continue;
    }
    const double lower = std::floor(b);
    const int upperWeight = static_cast<int>((b - lower) * op.weight + 0.5);
    plot(static_cast<long long>(lower), op.weight - upperWeight);
    plot(static_cast<long long>(lower) + 1, upperWeight);
  }
}
}

void LICE_Blit(LICE_IBitmap* dest, LICE_IBitmap* src, int dstx, int dsty, int srcx, int srcy, int w, int h,
               float weight, int mode)
{
  const int fixedWeight = WeightToFixed(weight);
  if (!Usable(dest) || !Usable(src) || fixedWeight <= 0) return;
  long long dx = dstx, dy = dsty, sx = srcx, sy = srcy, cw = w, ch = h;
  // Clip the source, then the destination, moving the other origin by the same amount.
  long long before = sx;
  if (!ClipSpan(sx, cw, src->getWidth())) return;
  dx += sx - before;
  before = dx;
  if (!ClipSpan(dx, cw, dest->getWidth())) return;
  sx += dx - before;
  before = sy;
  if (!ClipSpan(sy, ch, src->getHeight())) return;
  dy += sy - before;
  before = dy;
  if (!ClipSpan(dy, ch, dest->getHeight())) return;
  sy += dy - before;

  const int op = mode & LICE_BLIT_MODE_MASK;
  const bool useAlpha = (mode & LICE_BLIT_USE_ALPHA) != 0;
  const bool plainCopy = op == LICE_BLIT_MODE_COPY && !useAlpha && fixedWeight == kFullWeight;
  // Within one bitmap, walk away from the overlap so no source pixel is read after it was written.
  const bool backwardsRows = dest == src && dy > sy;
  const bool backwardsColumns = dest == src && dy == sy && dx > sx;
  LICE_pixel* const destBits = dest->getBits();
  const LICE_pixel* const srcBits = src->getBits();
  const long long destSpan = dest->getRowSpan();
  const long long srcSpan = src->getRowSpan();
  for (long long i = 0; i < ch; ++i)
  {
    const long long row = backwardsRows ? ch - 1 - i : i;
    LICE_pixel* d = destBits + (dy + row) * destSpan + dx;
    const LICE_pixel* s = srcBits + (sy + row) * srcSpan + sx;
    if (plainCopy)
      std::memmove(d, s, static_cast<size_t>(cw) * sizeof(LICE_pixel));
    else if (backwardsColumns)
      BlendRow(d + cw - 1, s + cw - 1, static_cast<int>(cw), -1, fixedWeight, op, useAlpha);
    else
      BlendRow(d, s, static_cast<int>(cw), 1, fixedWeight, op, useAlpha);
  }
}

void LICE_FillRect(LICE_IBitmap* dest, int x, int y, int w, int h, LICE_pixel color, float weight, int mode)
{
  const PixelOp op = MakeOp(weight, mode, color);
  if (!Usable(dest) || op.weight <= 0) return;
  long long fx = x, fy = y, fw = w, fh = h;
  if (!ClipSpan(fx, fw, dest->getWidth()) || !ClipSpan(fy, fh, dest->getHeight())) return;
  const bool replaces = op.op == LICE_BLIT_MODE_COPY && op.weight == kFullWeight;
  const long long span = dest->getRowSpan();
  LICE_pixel* firstRow = dest->getBits() + fy * span + fx;
  if (replaces && fw == 1)  // a column, as vertical lines are
  {
    for (long long row = 0; row < fh; ++row) firstRow[row * span] = color;
    return;
  }
  if (replaces && fw == span)  // whole rows, which lie end to end
    return FillWords(firstRow, fw * fh, color);
  const bool wide = fw >= kLibraryFillPixels;
  for (long long row = 0; row < fh; ++row)
  {
    LICE_pixel* d = firstRow + row * span;
    if (!replaces)
      for (long long i = 0; i < fw; ++i) d[i] = BlendPixel(d[i], color, op.weight, op.op, op.useAlpha);
    else if (wide)
      FillWords(d, fw, color);
    else
      FillRow(d, fw, color);
  }
}

void LICE_Line(LICE_IBitmap* dest, int x1, int y1, int x2, int y2, LICE_pixel color, float weight, int mode,
               bool antialias)
{
  const PixelOp op = MakeOp(weight, mode, color);
  if (!Usable(dest) || op.weight <= 0) return;
  const long long dx = std::llabs(static_cast<long long>(x2) - x1);
  const long long dy = std::llabs(static_cast<long long>(y2) - y1);
  // Rows and columns are one-pixel fills, with the same blending.
  if (dy == 0 && dx < INT_MAX)
    return LICE_FillRect(dest, std::min(x1, x2), y1, static_cast<int>(dx) + 1, 1, color, weight, mode);
  if (dx == 0 && dy < INT_MAX)
    return LICE_FillRect(dest, x1, std::min(y1, y2), 1, static_cast<int>(dy) + 1, color, weight, mode);
  if (dx >= dy)
    MajorAxisLine(dest, x1, y1, x2, y2, true, color, op, antialias && dy != 0);
  else
    MajorAxisLine(dest, y1, x1, y2, x2, false, color, op, antialias && dx != 0);
}
