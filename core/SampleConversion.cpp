#include "SampleConversion.h"

#include "VectorForms.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace
{
// The frames no vector step covers, one at a time.
void FloatsToDoubles(const float* from, double* to, int s, int nFrames)
{
  for (; s < nFrames; ++s) to[s] = static_cast<double>(from[s]);
}

void DoublesToFloats(const double* from, float* to, int s, int nFrames)
{
  for (; s < nFrames; ++s) to[s] = static_cast<float>(from[s]);
}

#if defined(__x86_64__)
// The vector conversions are the scalar ones side by side (cvtps2pd, cvtpd2ps): the same
// results, under the same rounding and flush modes.

// Eight samples a step (two per paired conversion), each reading its floats or writing its
// doubles directly.
void ToDoubleSse2(const float* from, double* to, int nFrames)
{
  const auto twoFloats = [from](int at) {
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + at)));
  };
  int s = 0;
  for (; s + 8 <= nFrames; s += 8)
  {
    _mm_storeu_pd(to + s, _mm_cvtps_pd(twoFloats(s)));
    _mm_storeu_pd(to + s + 2, _mm_cvtps_pd(twoFloats(s + 2)));
    _mm_storeu_pd(to + s + 4, _mm_cvtps_pd(twoFloats(s + 4)));
    _mm_storeu_pd(to + s + 6, _mm_cvtps_pd(twoFloats(s + 6)));
  }
  FloatsToDoubles(from, to, s, nFrames);
}

void ToFloatSse2(const double* from, float* to, int nFrames)
{
  const auto fourFloats = [from](int at) {
    return _mm_movelh_ps(_mm_cvtpd_ps(_mm_loadu_pd(from + at)), _mm_cvtpd_ps(_mm_loadu_pd(from + at + 2)));
  };
  int s = 0;
  for (; s + 8 <= nFrames; s += 8)
  {
    _mm_storeu_ps(to + s, fourFloats(s));
    _mm_storeu_ps(to + s + 4, fourFloats(s + 4));
  }
  DoublesToFloats(from, to, s, nFrames);
}

// Two vectors a step, as in the SSE2 form: the loop's own work stays small beside the
// conversions.
VECTOR_FORM_AVX2 void ToDoubleAvx2(const float* from, double* to, int nFrames)
{
  int s = 0;
  for (; s + 8 <= nFrames; s += 8)
  {
    _mm256_storeu_pd(to + s, _mm256_cvtps_pd(_mm_loadu_ps(from + s)));
    _mm256_storeu_pd(to + s + 4, _mm256_cvtps_pd(_mm_loadu_ps(from + s + 4)));
  }
  FloatsToDoubles(from, to, s, nFrames);
}

VECTOR_FORM_AVX2 void ToFloatAvx2(const double* from, float* to, int nFrames)
{
  int s = 0;
  for (; s + 8 <= nFrames; s += 8)
  {
    _mm_storeu_ps(to + s, _mm256_cvtpd_ps(_mm256_loadu_pd(from + s)));
    _mm_storeu_ps(to + s + 4, _mm256_cvtpd_ps(_mm256_loadu_pd(from + s + 4)));
  }
  DoublesToFloats(from, to, s, nFrames);
}

// The masked forms with every lane kept: the plain ones trip a false uninitialised-value
// warning in GCC 12's headers.
constexpr __mmask8 kAllLanes = 0xFF;

VECTOR_FORM_AVX512 void ToDoubleAvx512(const float* from, double* to, int nFrames)
{
  int s = 0;
  for (; s + 16 <= nFrames; s += 16)
  {
    _mm512_storeu_pd(to + s, _mm512_maskz_cvtps_pd(kAllLanes, _mm256_loadu_ps(from + s)));
    _mm512_storeu_pd(to + s + 8, _mm512_maskz_cvtps_pd(kAllLanes, _mm256_loadu_ps(from + s + 8)));
  }
  FloatsToDoubles(from, to, s, nFrames);
}

VECTOR_FORM_AVX512 void ToFloatAvx512(const double* from, float* to, int nFrames)
{
  int s = 0;
  for (; s + 16 <= nFrames; s += 16)
  {
    _mm256_storeu_ps(to + s, _mm512_maskz_cvtpd_ps(kAllLanes, _mm512_loadu_pd(from + s)));
    _mm256_storeu_ps(to + s + 8, _mm512_maskz_cvtpd_ps(kAllLanes, _mm512_loadu_pd(from + s + 8)));
  }
  DoublesToFloats(from, to, s, nFrames);
}

// One per vector form, in the forms' order; the last runs on every x86-64 processor.
const SampleConverter kConverters[kVectorForms] = {
    {"avx512", ToDoubleAvx512, ToFloatAvx512},
    {"avx2", ToDoubleAvx2, ToFloatAvx2},
    {"sse2", ToDoubleSse2, ToFloatSse2},
};
constexpr int kNConverters = kVectorForms;

int FirstRunnable()
{
  return WidestVectorForm();
}
#else
void ToDoubleScalar(const float* from, double* to, int nFrames)
{
  FloatsToDoubles(from, to, 0, nFrames);
}

void ToFloatScalar(const double* from, float* to, int nFrames)
{
  DoublesToFloats(from, to, 0, nFrames);
}

const SampleConverter kConverters[] = {{"scalar", ToDoubleScalar, ToFloatScalar}};
constexpr int kNConverters = 1;

int FirstRunnable()
{
  return 0;
}
#endif

// Chosen when the module is loaded, before any block: a block pays a load and an indirect call.
const SampleConverter& chosen = kConverters[FirstRunnable()];
}  // namespace

void ConvertSamples(const float* from, double* to, int nFrames)
{
  chosen.toDouble(from, to, nFrames);
}

void ConvertSamples(const double* from, float* to, int nFrames)
{
  chosen.toFloat(from, to, nFrames);
}

const SampleConverter* RunnableSampleConverters(int* count)
{
  const int first = FirstRunnable();
  *count = kNConverters - first;
  return kConverters + first;
}
