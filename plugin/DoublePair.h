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

typedef double DoublePair __attribute__((vector_size(2 * sizeof(double))));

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
