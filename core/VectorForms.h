#pragma once
// The instruction sets a vector routine comes in, widest first. Each form of a routine is
// the same source built for its set (VECTOR_FORM_AVX512 and VECTOR_FORM_AVX2 mark the
// functions), every form gives the same results, and the widest this processor runs is
// chosen once, when the module loads, so that one build runs on any processor of its
// architecture. kBaselineForm runs everywhere; on other architectures it is the only one.
enum VectorForm
{
  kAvx512Form,
  kAvx2Form,
  kBaselineForm,
  kVectorForms
};

#if defined(__x86_64__)
#define VECTOR_FORM_AVX512 __attribute__((target("avx512f")))
#define VECTOR_FORM_AVX2 __attribute__((target("avx2")))
#else
#define VECTOR_FORM_AVX512
#define VECTOR_FORM_AVX2
#endif

// The widest form this processor runs; the forms from it to kBaselineForm all run. Any thread.
VectorForm WidestVectorForm();
