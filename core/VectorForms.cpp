/*
 * Tests the processor's features widest first, so the first match is the answer.
 */
#include "VectorForms.h"

VectorForm WidestVectorForm()
{
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return kAvx512Form;
  if (__builtin_cpu_supports("avx2")) return kAvx2Form;
#endif
  return kBaselineForm;
}
