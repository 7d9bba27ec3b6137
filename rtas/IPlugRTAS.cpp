/*
 * Joins the plug-in core to its host process. Audio blocks and host parameter changes take the
 * same instance mutex, so a host change is never applied in the middle of a block. Editor changes
 * travel the other way: the stored value is converted to a control value and sent to the process.
 * Until Created links the process, the queries fall back to fixed answers or leave their outputs
 * alone, and parameter notifications do nothing.
 */
#include "IPlugRTAS.h"

#include "IGraphics.h"
#include "IPlugProcess.h"

namespace
{
constexpr int kTraceLine = 39;
}  // namespace

IPlugRTAS::IPlugRTAS(IPlugInstanceInfo, int hostParamCount, int nParams, const char* channelIOStr, int nPresets,
                     const char* effectName, const char* productName, const char* mfrName, int version, int uniqueID,
                     int mfrID, int latency, bool reservedFlag1, bool reservedFlag2, bool reservedFlag3,
                     int sideChainChannels)
  : IPlugBase(nParams, channelIOStr, nPresets, effectName, productName, mfrName, version, uniqueID, mfrID, latency,
              reservedFlag1, reservedFlag2, reservedFlag3, kAPIRTAS),
    hostParamCount(hostParamCount)
{
  Trace("IPlugRTAS", kTraceLine, "%s", effectName);
  // Without inputs there is nothing to delay, so no delay line is made.
  if (NInChannels() > 0) delay = std::make_unique<NChanDelayLine>(NInChannels(), NOutChannels(), latency);
  // Every channel counts as connected until SetIO fits the records to the host's real counts.
  SetInputChannelConnections(0, NInChannels(), true);
  SetOutputChannelConnections(0, NOutChannels(), true);
  doesSideChain = sideChainChannels > 0;
  SetBlockSize(kDefaultBlockSize);
}

IPlugRTAS::~IPlugRTAS() = default;

// The process is stored first, because the block size is read from it and the getters reach the
// host only through it. OnHostIdentified runs last, when the link and the block size are in place.
void IPlugRTAS::Created(IPlugProcess* hostProcess)
{
  process = hostProcess;
  PruneUninitializedPresets();
  SetBlockSize(static_cast<int>(process->GetBlockSize()));
  OnHostIdentified();
}

void IPlugRTAS::AttachHostBuffers(float** inputs, float** outputs, int nFrames)
{
  AttachInputBuffers(0, NInChannels(), inputs, nFrames);
  AttachOutputBuffers(0, NOutChannels(), outputs);
}

void IPlugRTAS::ProcessAudio(float** inputs, float** outputs, int nFrames)
{
  WDL_MutexLock lock(&mutex);
  AttachHostBuffers(inputs, outputs, nFrames);
  isBypassed = false;
  ProcessBuffers(0.0f, nFrames);
}

void IPlugRTAS::ProcessAudioBypassed(float** inputs, float** outputs, int nFrames)
{
  WDL_MutexLock lock(&mutex);
  AttachHostBuffers(inputs, outputs, nFrames);
  isBypassed = true;
  PassThroughBuffers(0.0f, nFrames);
}

void IPlugRTAS::SetParameter(int controlIdx)
{
  if (!process || !process->IsValidControlIndex(controlIdx)) return;
  const int paramIdx = controlIdx - kFirstParamControl;
  IParam* param = GetParam(paramIdx);
  if (!param) return;
  const CPluginControl* control = process->GetControl(controlIdx);
  double value = 0.0;
  if (param->type == kTypeDouble)
  {
    // A kTypeDouble parameter needs a linear control and the other types a discrete one; a
    // mismatch leaves the parameter untouched.
    const auto* linear = dynamic_cast<const CPluginControl_Linear*>(control);
    if (!linear) return;
    value = linear->GetContinuous();
  }
  else
  {
    const auto* discrete = dynamic_cast<const CPluginControl_Discrete*>(control);
    if (!discrete || param->type == kTypeNone) return;
    value = discrete->GetDiscrete();
  }

  // Held from the comparison to the end of OnParamChange, so that an audio block runs either
  // before or after the whole change.
  WDL_MutexLock lock(&mutex);
  // A control value stands for a small range of parameter values. When the parameter already
  // holds one of them (a restored state or an editor change echoed back by the host), it keeps
  // its exact value, so that a restored state saves again unchanged.
  long currentControlValue = 0;
  if (ControlValueOfParam(paramIdx, &currentControlValue) && currentControlValue == control->GetValue())
    value = param->value;
  if (IGraphics* gui = GetGUI()) gui->SetParameterFromPlug(paramIdx, value, false);
  if (value < param->min) value = param->min;
  if (value > param->max) value = param->max;
  param->value = value;
  OnParamChange(paramIdx);
}

bool IPlugRTAS::HasControl(int paramIdx) const
{
  return process && process->IsValidControlIndex(paramIdx + kFirstParamControl);
}

// Reverse of SetParameter's conversion, and used there to recognise an unchanged value. On false,
// controlValue is left as the caller set it.
bool IPlugRTAS::ControlValueOfParam(int paramIdx, long* controlValue) const
{
  const IParam* param = GetParam(paramIdx);
  if (!param || !HasControl(paramIdx)) return false;
  const CPluginControl* control = process->GetControl(paramIdx + kFirstParamControl);
  const double value = param->value;
  if (param->type == kTypeDouble)
  {
    const auto* linear = dynamic_cast<const CPluginControl_Linear*>(control);
    if (!linear) return false;
    *controlValue = linear->ConvertContinuousToControl(value);
    return true;
  }
  const auto* discrete = dynamic_cast<const CPluginControl_Discrete*>(control);
  if (!discrete || param->type == kTypeNone) return false;
  // Truncated and clamped in double precision: any double the parameter holds converts.
  *controlValue = discrete->ControlFromNumber(value);
  return true;
}

void IPlugRTAS::BeginInformHostOfParamChange(int paramIdx)
{
  if (HasControl(paramIdx)) process->ProcessTouchControl(paramIdx + kFirstParamControl);
}

// The new value must already be stored in the parameter, since that is what is converted and sent.
void IPlugRTAS::InformHostOfParamChange(int paramIdx, double)
{
  long controlValue = 0;
  if (ControlValueOfParam(paramIdx, &controlValue))
  {
    process->SetControlValue(paramIdx + kFirstParamControl, controlValue);
  }
}

void IPlugRTAS::EndInformHostOfParamChange(int paramIdx)
{
  if (HasControl(paramIdx)) process->ProcessReleaseControl(paramIdx + kFirstParamControl);
}

// Each parameter gets its own touch, value and release, as if moved in the editor; those without a
// control are skipped by the calls themselves.
void IPlugRTAS::InformHostOfProgramChange()
{
  for (int i = 0; i < hostParamCount; ++i)
  {
    BeginInformHostOfParamChange(i);
    InformHostOfParamChange(i, 0.0);
    EndInformHostOfParamChange(i);
  }
}

void IPlugRTAS::SetSideChainConnected(bool connected)
{
  WDL_MutexLock lock(&mutex);
  if (connected == IsSideChainConnected()) return;
  // Zeroed before the flag is published: SetIO reads the flag without the mutex, and the release
  // store paired with its acquire load makes the cleared buffers visible to a thread that sees the
  // new state. With the flag set, two host inputs count as three.
  ZeroScratchBuffers();
  sideChainConnected.store(connected, std::memory_order_release);
}

int IPlugRTAS::GetSamplePos()
{
  return process ? process->GetSamplePos() : 0;
}

double IPlugRTAS::GetTempo()
{
  return process ? process->GetTempo() : 0.0;
}

void IPlugRTAS::GetTimeSig(int* numerator, int* denominator)
{
  if (process) process->GetTimeSig(numerator, denominator);
}

void IPlugRTAS::GetTime(ITimeInfo* timeInfo)
{
  if (!process) return;
  process->GetTime(&timeInfo->samplePos, &timeInfo->tempo, &timeInfo->ppqPos, &timeInfo->lastBar, &timeInfo->numerator,
                   &timeInfo->denominator, &timeInfo->cycleStart, &timeInfo->cycleEnd, &timeInfo->transportIsRunning,
                   &timeInfo->transportLoopEnabled);
}

int IPlugRTAS::GetHost()
{
  // Only an unset host is identified, so a call made before Created passes the constant 10 instead
  // of the process's version.
  if (host == kHostUninit) SetHost("ProTools", process ? process->GetHostVersion() : kHostVersionWithoutProcess);
  return host;
}

bool IPlugRTAS::ResizeGraphics(int width, int height, int n)
{
  if (process) process->ResizeGraphics(width, height, n);
  return true;
}

bool IPlugRTAS::SendMidiMsg(IMidiMsg*)
{
  return false;
}

void IPlugRTAS::DirtyPTCompareState()
{
  if (process) process->DirtyState();
}
