/*
 * Passes the host's calls on to the linked plug-in object. Construction hands this process to the
 * plug-in, after which each render call first fits the channel connections to the host's counts
 * and then runs or bypasses one block.
 */
#include "IPlugProcessRTAS.h"

#include "IPlugRTAS.h"

IPlugProcessRTAS::IPlugProcessRTAS(unsigned long plugId) : IPlugProcess(plugId)
{
  RTASPlug()->Created(this);
}

ComponentResult IPlugProcessRTAS::IsControlAutomatable(long control, short* automatable)
{
  if (control == IPlugRTAS::kBypassControl)
  {
    *automatable = 1;
    return kNoErr;
  }
  // Parameter 0 is control 2, so control 5 asks for parameter 3; an index without a parameter is
  // answered as a bad control.
  const IParam* param = GetPlug()->GetParam(static_cast<int>(control) - IPlugRTAS::kFirstParamControl);
  if (!param) return DIGI_ERR_BAD_CONTROL;
  *automatable = param->canAutomate ? 1 : 0;
  return kNoErr;
}

ComponentResult IPlugProcessRTAS::GetDelaySamplesLong(long* samples)
{
  *samples = GetPlug()->GetLatency();
  return kNoErr;
}

void IPlugProcessRTAS::RenderAudio(float** inputs, float** outputs, long nFrames)
{
  IPlugRTAS* plug = RTASPlug();
  plug->SetIO(static_cast<int>(GetNumInputs()), static_cast<int>(GetNumOutputs()));
  const int frames = static_cast<int>(nFrames);
  if (IsRTASBypassed())
  {
    plug->ProcessAudioBypassed(inputs, outputs, frames);
  }
  else
  {
    plug->ProcessAudio(inputs, outputs, frames);
  }
}

double IPlugProcessRTAS::GetMeterReading() const
{
  return RTASPlug()->GetMeterReading();
}
