#pragma once
// The RTAS flavour of the plug-in process: renders the host's blocks through the plug-in,
// answers the transport queries (no MIDI client here, so no transport) and reports
// latency, automation flags and the meter reading.
#include "IPlugProcess.h"

class IPlugProcessRTAS : public IPlugProcess, public CEffectProcessRTAS
{
public:
  // Host main thread, under the group critical section.
  explicit IPlugProcessRTAS(unsigned long plugId);

  long GetBlockSize() override { return GetMaximumRTASQuantum(); }
  double GetTempo() override { return 0.0; }
  void GetTimeSig(int*, int*) override {}
  int GetSamplePos() override { return 0; }
  void GetTime(double*, double*, double*, double*, int32_t*, int32_t*, double*, double*, bool*, bool*) override {}

  ComponentResult IsControlAutomatable(long control, short* automatable) override;
  ComponentResult GetDelaySamplesLong(long* samples) override;
  // Audio thread: sets the connected counts, then one block, bypassed or not. Takes only
  // the instance mutex and allocates nothing.
  void RenderAudio(float** inputs, float** outputs, long nFrames) override;

  // Any thread.
  double GetMeterReading() const override;
};
