#pragma once
// Loops over whole batches of kBatchLanes doubles, for the square roots and divisions of a
// run of frames, which no frame's other work depends on. On x86-64 such a loop is built for
// each vector width, and the widest the processor has is chosen when the code is loaded:
// a square root or a division costs about the same per instruction at any width, so eight
// lanes at a time take a quarter of the time of two. Every width gives the same correctly
// rounded results.
#include <algorithm>

constexpr int kBatchLanes = 8;

// ThreadSanitizer would instrument the resolver that picks a build, which the loader runs
// before the sanitizer is set up, so a thread-checking build keeps the baseline loop only.
#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define BATCH_LANES_WIDEST __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define BATCH_LANES_WIDEST
#endif

// Frames rounded up to whole batches, the values behind them in each array set to 0, so that
// a batch loop reads only values that were written. The arrays must have room for them.
template <class... Arrays>
int PadToBatches(int frames, Arrays*... arrays)
{
  const int padded = (frames + kBatchLanes - 1) / kBatchLanes * kBatchLanes;
  (std::fill(arrays + frames, arrays + padded, 0.0), ...);
  return padded;
}
