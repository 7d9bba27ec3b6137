#pragma once
// Two doubles worked on side by side in one register (left and right channel): the same
// correctly rounded IEEE operations lane by lane, so results are those of scalar code, at
// half the instruction count where the processor has paired instructions (square roots
// and divisions among them).
#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__aarch64__)
#include <arm_neon.h>
#else
#include <cmath>
#endif


#include <cstdint>

typedef double DoublePair __attribute__((vector_size(2 * sizeof(double))));
// A comparison's result: all bits set in a lane where it holds.
typedef int64_t LaneMask __attribute__((vector_size(2 * sizeof(int64_t))));

inline DoublePair Abs(DoublePair x)
{
  const LaneMask magnitudeBits = {INT64_MAX, INT64_MAX};
  return reinterpret_cast<DoublePair>(reinterpret_cast<LaneMask>(x) & magnitudeBits);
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
