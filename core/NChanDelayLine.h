#pragma once
// Delays every input channel by a fixed number of frames: one ring per input channel,
// all sharing one write position. Channels from nOutChans on are neither stored nor
// delayed. Used for the bypassed signal while the plug-in has latency.
#include "heapbuf.h"

class NChanDelayLine
{
public:
  NChanDelayLine(int nInChans, int nOutChans, int delaySamples = 0);
  NChanDelayLine(const NChanDelayLine&) = delete;
  NChanDelayLine& operator=(const NChanDelayLine&) = delete;

  // Sets the delay, resizes the rings, rewinds and zeroes them. Host main thread.
  void SetDelay(int delaySamples);

  // Audio thread. Output ch gets input ch delayed; outputs may be null (feed only).
  // Only called while the delay is not 0.
  void ProcessBlock(double** inputs, double** outputs, int nFrames);

  int DelaySamples() const { return delaySamples; }
  int WritePos() const { return writePos; }
  int NInChans() const { return nInChans; }
  int NOutChans() const { return nOutChans; }

private:
  WDL_TypedBuf<double> buffer;
  int writePos = 0;
  int nInChans;
  int nOutChans;
  int delaySamples = 0;
};
