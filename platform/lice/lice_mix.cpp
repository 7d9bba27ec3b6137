#include "lice_mix.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
constexpr int kFullWeight = 256;
constexpr LICE_pixel kAlphaByte = 0xff;

#if defined(__SSE2__)
constexpr int kStep = LICE_MIX_STEP;

// Each pixel's weight (in the low 16 bits of its 32-bit lane, the rest zero) spread over
// the four channels of the pixel: pixels 0 and 1 in lo, 2 and 3 in hi.
inline void SpreadWeights(__m128i weights, __m128i& lo, __m128i& hi)
{
  const __m128i pairs = _mm_or_si128(weights, _mm_slli_epi32(weights, 16));
  lo = _mm_unpacklo_epi32(pairs, pairs);
  hi = _mm_unpackhi_epi32(pairs, pairs);
}

// (s * w + d * (256 - w)) >> 8 on every channel; every term fits 16 bits unsigned.
inline __m128i MixHalf(__m128i d, __m128i s, __m128i w)
{
  const __m128i full = _mm_set1_epi16(kFullWeight);
  const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(s, w), _mm_mullo_epi16(d, _mm_sub_epi16(full, w)));
  return _mm_srli_epi16(sum, 8);
}

inline __m128i MixPixels(__m128i under, __m128i over, __m128i weights)
{
  const __m128i zero = _mm_setzero_si128();
  __m128i wlo, whi;
  SpreadWeights(weights, wlo, whi);
  over = _mm_or_si128(over, _mm_set1_epi32(kAlphaByte));
  const __m128i lo = MixHalf(_mm_unpacklo_epi8(under, zero), _mm_unpacklo_epi8(over, zero), wlo);
  const __m128i hi = MixHalf(_mm_unpackhi_epi8(under, zero), _mm_unpackhi_epi8(over, zero), whi);
  return _mm_packus_epi16(lo, hi);
}

// x / 255 for 0 <= x < 65536 in 16-bit lanes.
inline __m128i DivideBy255(__m128i x)
{
  return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(-32639)), 7);
}

// (weight * alpha + 127) / 255 per pixel; weight * 255 + 127 stays below 65536.
inline __m128i AlphaWeights(__m128i src, __m128i weight)
{
  const __m128i alpha = _mm_and_si128(src, _mm_set1_epi32(kAlphaByte));
  return DivideBy255(_mm_add_epi16(_mm_mullo_epi16(alpha, weight), _mm_set1_epi32(127)));
}

inline __m128i Load(const void* p)
{
  return _mm_loadu_si128(static_cast<const __m128i*>(p));
}
inline void Store(void* p, __m128i v)
{
  _mm_storeu_si128(static_cast<__m128i*>(p), v);
}

// Four pixels copied "over" by source alpha at a weight of 0..256 in every 32-bit lane.
inline void MixFourByAlpha(LICE_pixel* dest, const LICE_pixel* src, __m128i weight, bool fullWeight)
{
  const __m128i alphaBytes = _mm_set1_epi32(kAlphaByte);
  const __m128i s = Load(src);
  const __m128i alpha = _mm_and_si128(s, alphaBytes);
  // Four clear source pixels leave the destination as it is; four opaque ones at full
  // weight replace it.
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xffff) return;
  if (fullWeight && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBytes)) == 0xffff) return Store(dest, s);
  Store(dest, MixPixels(Load(dest), s, AlphaWeights(s, weight)));
}

// Four pixels covered by the colour; the four coverage bytes in the low 32 bits.
inline void CoverFour(LICE_pixel* dest, uint32_t coverage, __m128i colors, __m128i opacity)
{
  if (coverage == 0) return;
  const __m128i zero = _mm_setzero_si128();
  const __m128i c = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(coverage)), zero), zero);
  const __m128i scaled = DivideBy255(_mm_mullo_epi16(c, opacity));
  Store(dest, MixPixels(Load(dest), colors, _mm_add_epi16(scaled, _mm_srli_epi16(scaled, 7))));
}

// The last 1..3 pixels of a row go through a four-pixel copy whose extra pixels have a
// clear source or no coverage, so that they come out as they went in.
inline void CopyPixels(LICE_pixel* to, const LICE_pixel* from, int count)
{
  for (int i = 0; i < count; ++i) to[i] = from[i];
}
#else
// The source's alpha is taken as 255: mixing 255 into the old alpha at weight w is the old
// alpha composed "over" (a + (255 - a) * w / 256).
inline LICE_pixel MixPixel(LICE_pixel under, LICE_pixel over, int w)
{
  over |= kAlphaByte;
  LICE_pixel mixed = 0;
  for (int shift = 0; shift < 32; shift += 8)
  {
    const int d = static_cast<int>(under >> shift & 0xff);
    const int s = static_cast<int>(over >> shift & 0xff);
    mixed |= static_cast<LICE_pixel>((s * w + d * (kFullWeight - w)) >> 8) << shift;
  }
  return mixed;
}

inline int AlphaWeight(int weight, LICE_pixel s)
{
  return (weight * static_cast<int>(s & kAlphaByte) + 127) / 255;
}

inline int CoverWeight(int coverage, int opacity)
{
  const int c = coverage * opacity / 255;
  return c + (c >> 7);
}
#endif
}

void LICE_MixRowByAlpha(LICE_pixel* dest, const LICE_pixel* src, int count, int weight)
{
#if defined(__SSE2__)
  const __m128i weights = _mm_set1_epi32(weight);
  const bool fullWeight = weight == kFullWeight;
  int i = 0;
  for (; i + kStep <= count; i += kStep) MixFourByAlpha(dest + i, src + i, weights, fullWeight);
  const int rest = count - i;
  if (rest == 0) return;
  LICE_pixel pixels[kStep] = {}, sources[kStep] = {};
  CopyPixels(pixels, dest + i, rest);
  CopyPixels(sources, src + i, rest);
  MixFourByAlpha(pixels, sources, weights, fullWeight);
  CopyPixels(dest + i, pixels, rest);
#else
  for (int i = 0; i < count; ++i) dest[i] = MixPixel(dest[i], src[i], AlphaWeight(weight, src[i]));
#endif
}

void LICE_CoverBox(LICE_pixel* dest, int destSpan, const uint8_t* coverage, int coverageSpan, int width, int rows,
                   LICE_pixel color, int opacity)
{
#if defined(__SSE2__)
  const __m128i colors = _mm_set1_epi32(static_cast<int>(color));
  const __m128i opacities = _mm_set1_epi32(opacity);
#endif
  for (int row = 0; row < rows; ++row, dest += destSpan, coverage += coverageSpan)
  {
#if defined(__SSE2__)
    int i = 0;
    for (; i + kStep <= width; i += kStep)
    {
      uint32_t four;
      std::memcpy(&four, coverage + i, sizeof four);
      CoverFour(dest + i, four, colors, opacities);
    }
    const int rest = width - i;
    uint32_t four = 0;
    for (int k = rest - 1; k >= 0; --k) four = four << 8 | coverage[i + k];
    if (four == 0) continue;
    LICE_pixel pixels[kStep] = {};
    CopyPixels(pixels, dest + i, rest);
    CoverFour(pixels, four, colors, opacities);
    CopyPixels(dest + i, pixels, rest);
#else
    for (int i = 0; i < width; ++i)
      if (coverage[i]) dest[i] = MixPixel(dest[i], color, CoverWeight(coverage[i], opacity));
#endif
  }
}
