/*
 * Keeps one ring per input channel back to back in a single buffer; SetDelay lays them out and
 * clears them, and ProcessBlock moves one shared position through them.
 */
#include "NChanDelayLine.h"

#include <algorithm>
#include <climits>

NChanDelayLine::NChanDelayLine(int nInChans, int nOutChans, int delaySamples) : nInChans(nInChans), nOutChans(nOutChans)
{
  SetDelay(delaySamples);
}

void NChanDelayLine::SetDelay(int newDelay)
{
  delaySamples = std::max(newDelay, 0);
  writePos = 0;
  // Computed in 64 bits, since the product can exceed an int.
  const long long needed = static_cast<long long>(delaySamples) * std::max(nInChans, 0);
  // Rings that cannot be had shrink the delay to what the buffer holds.
  if (needed > INT_MAX || !buffer.Resize(static_cast<int>(needed)))
    delaySamples = nInChans > 0 ? buffer.GetSize() / nInChans : delaySamples;
  std::fill_n(buffer.Get(), buffer.GetSize(), 0.0);
}

void NChanDelayLine::ProcessBlock(double** inputs, double** outputs, int nFrames)
{
  if (delaySamples <= 0) return;
  const int nChans = std::min(nInChans, nOutChans);
  double* rings = buffer.Get();
  for (int s = 0; s < nFrames; ++s)
  {
    for (int ch = 0; ch < nChans; ++ch)
    {
      // The slot still holds the sample from delaySamples frames ago: with 3, frame 0 comes out at
      // frame 3.
      double* slot = rings + ch * delaySamples + writePos;
      if (outputs) outputs[ch][s] = *slot;
      *slot = inputs[ch][s];
    }
    writePos = (writePos + 1) % delaySamples;
  }
}
