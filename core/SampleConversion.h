#pragma once
// Sample conversion between the host's floats and the core's doubles, each sample as a
// static_cast converts it: exact from float to double, rounded to the nearest float under the
// thread's floating-point mode the other way. The widest vector form the processor runs is
// chosen once, when the module is loaded, so that one build runs on any x86-64 processor.
struct SampleConverter
{
  const char* name;
  void (*toDouble)(const float* from, double* to, int nFrames);
  void (*toFloat)(const double* from, float* to, int nFrames);
};

// Any thread, no lock; nothing happens when nFrames <= 0.
void ConvertSamples(const float* from, double* to, int nFrames);
void ConvertSamples(const double* from, float* to, int nFrames);

// Every form this processor runs, the chosen one first; for tests that hold each to the same
// results. count receives the number of forms.
const SampleConverter* RunnableSampleConverters(int* count);
