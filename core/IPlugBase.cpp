/*
 * Builds a plug-in's parameters, presets and channel records, and carries audio between the host's
 * float buffers and the plug-in's double buffers. The channel records point into two shared slot
 * arrays, which are what the processing receives. For a block, the connections are set first, then
 * the attach methods fill the slots; ProcessBuffers or PassThroughBuffers then writes the output
 * slots and converts the connected ones back to float. SetBlockSize must come before all this, as
 * it sizes the scratch buffers behind the slots.
 */
#include "IPlugBase.h"

#include "OwnedList.h"
#include "SampleConversion.h"
#include "TextField.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace
{
constexpr const char* kEmptyPresetWord = "empty";
constexpr const char* kArchName = "x32";
constexpr int kVersionTextSize = 32;

// Indexed by the EAPI codes 0 to 5, so the order must follow that enum.
const char* const kAPINames[] = {"VST2", "VST3", "AU", "RTAS", "AAX", "App"};
constexpr int kNAPINames = static_cast<int>(sizeof kAPINames / sizeof kAPINames[0]);

void Zero(WDL_TypedBuf<double>& buffer)
{
  std::fill_n(buffer.Get(), buffer.GetSize(), 0.0);
}

// Sizes every record's scratch buffer to frames; false when one of them cannot grow.
template <class Channel>
bool ResizeScratch(WDL_PtrList<Channel>& channels, int frames)
{
  // A null result counts as failure only when frames were asked for, since an empty buffer has no
  // storage to return. The loop goes on after a failure, so the remaining records are resized too.
  bool resized = true;
  for (int i = 0; i < channels.GetSize(); ++i)
    if (!channels.Get(i)->scratch.Resize(frames) && frames > 0) resized = false;
  return resized;
}
}  // namespace

IPlugBase::IPlugBase(int nParams, const char* channelIOStr, int nPresets, const char* effectNameArg,
                     const char* productNameArg, const char* mfrNameArg, int versionArg, int uniqueIDArg, int mfrIDArg,
                     int latencyArg, bool reservedFlag1, bool reservedFlag2, bool reservedFlag3, EAPI apiArg)
  : uniqueID(uniqueIDArg), mfrID(mfrIDArg), version(versionArg),
    api(apiArg), reservedFlags{reservedFlag1, reservedFlag2, reservedFlag3}, latency(latencyArg)
{
  Trace("IPlugBase", __LINE__, "%s:%s", effectNameArg, CurrentTime());

  // These records have no kind or range yet; the plug-in's constructor sets them up through
  // GetParam and an Init method.
  for (int i = 0; i < nParams; ++i) AddOwned(params);

  for (int i = 0; i < nPresets; ++i)
  {
    IPreset* preset = AddOwned(presets);
    std::snprintf(preset->name, sizeof preset->name, "%s %d", kEmptyPresetWord, i);
  }

  CopyTextField(effectName, effectNameArg);
  CopyTextField(productName, productNameArg);
  CopyTextField(mfrName, mfrNameArg);

  int maxIn = 0;
  int maxOut = 0;
  // A null string leaves both counts at zero, and the instance then has no channel records.
  if (channelIOStr) ParseChannelIO(channelIOStr, &maxIn, &maxOut);
  CreateChannelRecords(maxIn, maxOut);
}

void IPlugBase::ParseChannelIO(const char* channelIOStr, int* maxIn, int* maxOut)
{
  // Tokens are separated by a space. The two maxima are taken independently: "1-2 2-1" stores two
  // configurations and yields 2 inputs and 2 outputs, a pair that neither token names.
  for (const char* token = channelIOStr; token;)
  {
    IOConfig config;
    // A count that cannot be read keeps its default of 0.
    std::sscanf(token, "%d-%d", &config.nIn, &config.nOut);
    AddOwned(ioConfigs, config);
    *maxIn = std::max(*maxIn, static_cast<int>(config.nIn));
    *maxOut = std::max(*maxOut, static_cast<int>(config.nOut));
    token = std::strchr(token, ' ');
    if (token) ++token;
  }
}

void IPlugBase::CreateChannelRecords(int maxIn, int maxOut)
{
  // Both arrays get their final size before any record takes an address in them; a later resize
  // could move the storage and leave src and dest dangling.
  double** inputs = inputSlots.Resize(maxIn);
  double** outputs = outputSlots.Resize(maxOut);
  if ((maxIn > 0 && !inputs) || (maxOut > 0 && !outputs)) throw std::bad_alloc();
  std::fill_n(inputs, maxIn, nullptr);
  std::fill_n(outputs, maxOut, nullptr);
  for (int i = 0; i < maxIn; ++i)
  {
    InChannel* channel = AddOwned(inChannels);
    channel->src = inputSlots.Get() + i;
  }
  for (int i = 0; i < maxOut; ++i)
  {
    OutChannel* channel = AddOwned(outChannels);
    channel->dest = outputSlots.Get() + i;
  }
}

IPlugBase::~IPlugBase()
{
  // The editor surface goes first, because its controls read parameter values for drawing and must
  // not outlive the parameters.
  graphics.reset();
  // Empty(true) deletes the objects and clears the list, so the list's own destructor finds
  // nothing left to delete.
  params.Empty(true);
  presets.Empty(true);
  inChannels.Empty(true);
  outChannels.Empty(true);
  ioConfigs.Empty(true);
  delay.reset();
}

void IPlugBase::Reset()
{
  // The default has no work of its own; taking the mutex only makes the caller wait until another
  // thread has released it.
  WDL_MutexLock lock(&mutex);
}

void IPlugBase::OnParamChange(int)
{
  WDL_MutexLock lock(&mutex);
}

void IPlugBase::ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames)
{
  CopyInputsToOutputs(inputs, outputs, nFrames);
}

void IPlugBase::OnActivate(bool)
{
  WDL_MutexLock lock(&mutex);
}

void IPlugBase::ProcessMidiMsg(IMidiMsg* msg)
{
  SendMidiMsg(msg);
}

bool IPlugBase::MidiNoteName(int, char* name)
{
  if (name) name[0] = '\0';
  return false;
}

int IPlugBase::GetHost()
{
  return host;
}

void IPlugBase::SetHost(const char* name, int hostVersionArg)
{
  host = LookUpHost(name);
  hostVersion = hostVersionArg;
  // The version is packed as major, minor and patch: 0x00050103 prints as v5.1.3. The unsigned
  // type keeps the right shift from spreading a sign bit.
  const unsigned packed = static_cast<unsigned>(hostVersionArg);
  char versionText[kVersionTextSize];
  std::snprintf(versionText, sizeof versionText, "v%u.%u.%u", packed >> 16, (packed >> 8) & 0xff, packed & 0xff);
  Trace("SetHost", __LINE__, "host_%sknown:%s:%s", host == kHostUnknown ? "un" : "", name, versionText);
}

const char* IPlugBase::GetAPIString()
{
  // GetAPI can be overridden, so its result is checked before it is used as an index.
  const int code = GetAPI();
  return code >= 0 && code < kNAPINames ? kAPINames[code] : "";
}

const char* IPlugBase::GetArchString() const
{
  return kArchName;
}

// Channels and audio buffers.

void IPlugBase::SetBlockSize(int newBlockSize)
{
  // An unchanged size returns early, which also means that the scratch buffers are not zeroed.
  if (newBlockSize == blockSize) return;
  // A resize may move a scratch buffer, so slots filled earlier are stale until the connections
  // are set and the buffers attached again.
  const bool inResized = ResizeScratch(inChannels, newBlockSize);
  const bool outResized = ResizeScratch(outChannels, newBlockSize);
  if (inResized && outResized)
    blockSize = newBlockSize;
  else
  {
    // A block size the scratch buffers cannot hold is refused, so that no block writes past them;
    // shrinking back to the old size always succeeds.
    ResizeScratch(inChannels, blockSize);
    ResizeScratch(outChannels, blockSize);
  }
  ZeroScratchBuffers();
}

void IPlugBase::ZeroScratchBuffers()
{
  for (int i = 0; i < NInChannels(); ++i) Zero(inChannels.Get(i)->scratch);
  for (int i = 0; i < NOutChannels(); ++i) Zero(outChannels.Get(i)->scratch);
}

void IPlugBase::SetLatency(int newLatency)
{
  latency = newLatency;
  // The delay line is optional; without one only the stored number changes.
  if (delay) delay->SetDelay(newLatency);
}

void IPlugBase::AttachInputBuffers(int idx, int n, float** ppData, int nFrames)
{
  InChannel* const* records = inChannels.GetList();
  const int end = RangeEnd(idx, n, NInChannels());
  for (int i = idx; i < end; ++i)
  {
    InChannel* channel = records[i];
    // The host's array has entries for connected channels only, so ppData does not advance here.
    // With channel 1 of 0..2 disconnected, ppData[0] feeds channel 0 and ppData[1] feeds channel
    // 2.
    if (!channel->connected) continue;
    const float* hostInput = *ppData++;
    double* scratch = channel->scratch.Get();
    ConvertSamples(hostInput, scratch, nFrames);
    *channel->src = scratch;
  }
}

void IPlugBase::CopyInputsToOutputs(double** inputs, double** outputs, int nFrames)
{
  const int nFramesToCopy = std::max(nFrames, 0);
  for (int i = 0; i < NOutChannels(); ++i)
  {
    if (i < NInChannels())
    {
      // Input and output may be the same buffer; the copy is then needless, and copy_n does not
      // allow a destination that starts inside its source.
      if (outputs[i] != inputs[i]) std::copy_n(inputs[i], nFramesToCopy, outputs[i]);
    }
    else
    {
      std::fill_n(outputs[i], nFramesToCopy, 0.0);
    }
  }
}

void IPlugBase::ConvertOutputsToHost(int nFrames)
{
  OutChannel* const* records = outChannels.GetList();
  const int count = NOutChannels();
  for (int i = 0; i < count; ++i)
  {
    const OutChannel* channel = records[i];
    // AttachOutputBuffers sets hostDest for connected channels only, so a disconnected one has no
    // host buffer for this block.
    if (!channel->connected) continue;
    const double* source = *channel->dest;
    float* hostOutput = channel->hostDest;
    ConvertSamples(source, hostOutput, nFrames);
  }
}

void IPlugBase::ProcessBuffers(float, int nFrames)
{
  // The delay line is fed during normal processing too, with no output requested, so that it holds
  // recent input when bypass begins. It runs first because the processing receives the same input
  // buffers and may write to them.
  if (latency && delay) delay->ProcessBlock(inputSlots.Get(), nullptr, nFrames);
  ProcessDoubleReplacing(inputSlots.Get(), outputSlots.Get(), nFrames);
  ConvertOutputsToHost(nFrames);
}

void IPlugBase::PassThroughBuffers(float, int nFrames)
{
  // The literal must be a double: it selects the other overload, whereas 0.0f would make this
  // method call itself without end.
  PassThroughBuffers(0.0, nFrames);
  ConvertOutputsToHost(nFrames);
}

void IPlugBase::PassThroughBuffers(double, int nFrames)
{
  if (latency && delay)
  {
    // The processing runs in bypass too, so any state it keeps stays up to date. The delay line
    // comes second because it is handed the same output slots; in the other order the processing
    // would write over its result.
    ProcessDoubleReplacing(inputSlots.Get(), outputSlots.Get(), nFrames);
    delay->ProcessBlock(inputSlots.Get(), outputSlots.Get(), nFrames);
  }
  else
  {
    // Without latency there is nothing to align, so the inputs are copied straight through and
    // ProcessDoubleReplacing is not called.
    CopyInputsToOutputs(inputSlots.Get(), outputSlots.Get(), nFrames);
  }
}
