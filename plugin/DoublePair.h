#pragma once
// Two doubles worked on side by side in one register (left and right channel): the same
// correctly rounded IEEE operations lane by lane, so results are those of scalar code, at
// half the instruction count where the processor has paired instructions (square roots
// and divisions among them).
#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__aarch64__)
#include <arm_neon.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>

typedef double DoublePair __attribute__((vector_size(2 * sizeof(double))));
// A comparison's result: all bits set in a lane where it holds.
typedef int64_t LaneMask __attribute__((vector_size(2 * sizeof(int64_t))));

inline DoublePair Abs(DoublePair x)
{
  const LaneMask magnitudeBits = {INT64_MAX, INT64_MAX};
  return reinterpret_cast<DoublePair>(reinterpret_cast<LaneMask>(x) & magnitudeBits);
}

// std::min(1.0, std::max(0.0, x)), NaN giving 0 as there, in two instructions where the
// processor has scalar minimum and maximum with these operand rules.
inline double ClampToUnit(double x)
{
#if defined(__SSE2__)
  return _mm_cvtsd_f64(_mm_min_sd(_mm_max_sd(_mm_set_sd(x), _mm_setzero_pd()), _mm_set_sd(1.0)));
#else
  return std::min(1.0, std::max(0.0, x));
#endif
}

// Bit 0 set where lane 0 of the comparison holds, bit 1 for lane 1.
inline int LaneBits(LaneMask m)
{
#if defined(__SSE2__)
  return _mm_movemask_pd(reinterpret_cast<__m128d>(m));
#else
  return static_cast<int>(m[0] & 1) | static_cast<int>(m[1] & 2);
#endif
}

// a < b ? a : b lane by lane: b where either is not a number.
inline DoublePair Minimum(DoublePair a, DoublePair b)
{
#if defined(__SSE2__)
  return _mm_min_pd(a, b);
#else
  return a < b ? a : b;
#endif
}

// a > b ? a : b lane by lane: b where either is not a number.
inline DoublePair Maximum(DoublePair a, DoublePair b)
{
#if defined(__SSE2__)
  return _mm_max_pd(a, b);
#else
  return a > b ? a : b;
#endif
}

// a < b lane by lane, as a mask that bitwise operations combine directly.
inline LaneMask Below(DoublePair a, DoublePair b)
{
#if defined(__SSE2__)
  return reinterpret_cast<LaneMask>(_mm_cmplt_pd(a, b));
#else
  return a < b;
#endif
}

// x with its sign flipped in the lanes where the mask holds.
inline DoublePair NegatedWhere(LaneMask m, DoublePair x)
{
  const LaneMask signBits = {INT64_MIN, INT64_MIN};
  return reinterpret_cast<DoublePair>(reinterpret_cast<LaneMask>(x) ^ (m & signBits));
}

// x with +0 in the lanes where the mask holds.
inline DoublePair ZeroWhere(LaneMask m, DoublePair x)
{
#if defined(__SSE2__)
  return _mm_andnot_pd(reinterpret_cast<__m128d>(m), x);
#else
  return reinterpret_cast<DoublePair>(reinterpret_cast<LaneMask>(x) & ~m);
#endif
}

// Bit 0 set where lane 0 has its sign bit set (negative numbers, -0 and negative NaNs), bit 1
// for lane 1.
inline int SignBits(DoublePair x)
{
#if defined(__SSE2__)
  return _mm_movemask_pd(x);
#else
  return (std::signbit(x[0]) ? 1 : 0) | (std::signbit(x[1]) ? 2 : 0);
#endif
}

inline DoublePair SquareRoots(DoublePair x)
{
#if defined(__SSE2__)
  return _mm_sqrt_pd(x);
#elif defined(__aarch64__)
  return vsqrtq_f64(x);
#else
  return DoublePair{std::sqrt(x[0]), std::sqrt(x[1])};
#endif
}
