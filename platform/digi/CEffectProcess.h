#pragma once
// The effect process layers of the library: initialisation, side-chain, meter read-out,
// and the real-time render call of an RTAS process.
#include "CProcess.h"

#include <string>

class CEffectProcess : public virtual CProcess
{
public:
  // Host main thread, once per instance, before rendering: every control is added here.
  virtual void EffectInit() {}
  virtual void ConnectSidechain() { SetSideChainFlag(true); }
  virtual void DisconnectSidechain() { SetSideChainFlag(false); }
  // The plug-in's current meter reading; 0 for a process without a meter. Any thread.
  virtual double GetMeterReading() const { return 0.0; }
  // How the plug-in shows a control value: its text and its unit. False when the plug-in
  // has no text of its own for that control. Host main thread.
  virtual bool GetControlDisplay(long /*control*/, long /*value*/, std::string& /*text*/, std::string& /*unit*/) const
  {
    return false;
  }
};

class CEffectProcessRTAS : public virtual CEffectProcess
{
public:
  // Audio thread: one block of non-interleaved float channels. No library lock is held.
  virtual void RenderAudio(float** inputs, float** outputs, long nFrames) = 0;
};
