#pragma once
// Loops over whole batches of kBatchLanes doubles, for the square roots and divisions of a
// run of frames, which no frame's other work depends on. Each such loop comes in every
// vector form (VectorForms.h), and kBatchForm, the widest this processor runs, is the one
// the block loops call: a square root or a division costs about the same per instruction at
// any width, so eight lanes at a time take a quarter of the time of two. Every form gives
// the same correctly rounded results.
#include "VectorForms.h"

#include <algorithm>

constexpr int kBatchLanes = 8;

// Chosen when the module loads; read only while blocks run.
inline const VectorForm kBatchForm = WidestVectorForm();

// The body of a batch loop, inlined into the function of each form and built for its set.
#define BATCH_LOOP_BODY inline __attribute__((always_inline))

// Frames rounded up to whole batches, the values behind them in each array set to 0, so that
// a batch loop reads only values that were written. The arrays must have room for them.
template <class... Arrays>
int PadToBatches(int frames, Arrays*... arrays)
{
  const int padded = (frames + kBatchLanes - 1) / kBatchLanes * kBatchLanes;
  (std::fill(arrays + frames, arrays + padded, 0.0), ...);
  return padded;
}
