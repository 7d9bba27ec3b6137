#pragma once
// The host-neutral root of every plug-in instance: parameters, in-memory presets,
// channel records and scratch buffers, bypass delay line, state serialisation, and the
// virtual operations through which the plug-in class, the host adapter and the editor
// cooperate. One recursive mutex orders the audio thread, host automation, editor
// changes and state transfer against each other.
#include "ByteChunk.h"
#include "EAPI.h"
#include "EHostId.h"
#include "IOConfig.h"
#include "IParam.h"
#include "IPreset.h"
#include "ITimeInfo.h"
#include "NChanDelayLine.h"
#include "Trace.h"
#include "heapbuf.h"
#include "mutex.h"
#include "ptrlist.h"
#include "wdlstring.h"

#include <cstdarg>
#include <memory>

class IGraphics;
struct IMidiMsg;
struct ISysEx;

class IPlugBase
{
public:
  static constexpr int kNameSize = 128;
  static constexpr double kDefaultSampleRate = 44100.0;

  struct InChannel
  {
    bool connected = false;
    double** src = nullptr;
    WDL_TypedBuf<double> scratch;
    double** Slot() const { return src; }
  };

  struct OutChannel
  {
    bool connected = false;
    double** dest = nullptr;
    float* hostDest = nullptr;
    WDL_TypedBuf<double> scratch;
    double** Slot() const { return dest; }
  };

  // Host main thread. The names are copied bounded into their 128-byte fields.
  IPlugBase(int nParams, const char* channelIOStr, int nPresets, const char* effectName, const char* productName,
            const char* mfrName, int version, int uniqueID, int mfrID, int latency, bool reservedFlag1,
            bool reservedFlag2, bool reservedFlag3, EAPI api);
  IPlugBase(const IPlugBase&) = delete;
  IPlugBase& operator=(const IPlugBase&) = delete;

  // The virtual operations, in the order of the table of virtual functions.

  // Host main thread; takes no lock.
  virtual ~IPlugBase();

  // Host main thread, once after SetSampleRate.
  virtual void Reset();
  // Any thread that holds the mutex (editor, automation, restore).
  virtual void OnParamChange(int paramIdx);
  // Audio thread, under the mutex. The default copies inputs to outputs and zeroes the rest.
  virtual void ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames);
  virtual void OnGUIOpen() {}
  virtual void OnGUIClose() {}
  virtual void OnIdle() {}
  virtual void OnGUIIdle() {}
  virtual void OnPlugIdle() {}
  virtual void OnActivate(bool active);
  virtual void ProcessMidiMsg(IMidiMsg* msg);
  virtual void ProcessSysEx(ISysEx*) {}
  virtual bool MidiNoteName(int noteNumber, char* name);

  // XML state text. No lock; SerializeParams and UnserializeParams hold the mutex.
  virtual bool SerializePresetParam2XMLString(const double* values, ByteChunk* chunk);
  virtual bool SerializeParams2XMLString(ByteChunk* chunk);
  // Returns the position behind the text read, or 0 on any failure.
  virtual int UnSerializeXMLString2Params(ByteChunk* chunk, int startPos, bool onlyFlagged);

  // State body: host main thread.
  virtual bool SerializeState(ByteChunk* chunk);
  virtual int UnserializeState(ByteChunk* chunk, int startPos);
  virtual int UnserializeState_New(ByteChunk* chunk, int startPos, bool onlyFlagged);
  // Compares the parameters with stored doubles starting at data + 8 x startPos. No lock.
  virtual bool CompareState(const unsigned char* data, int startPos);
  virtual bool isPlugDoesChunks() { return false; }

  virtual void OnWindowResize(int) {}
  virtual void OnWindowNewGraphics() {}
  virtual bool HostRequestingAboutBox() { return false; }
  virtual void OnHostIdentified() {}
  virtual void PopupHostContextMenuForParam(int, int, int) {}
  virtual double IGetGainReductionValueInDb() { return 0.0; }

  // A user change from the editor (UI thread): under the mutex the parameter takes the
  // value, the host is told, then OnParamChange runs.
  virtual void SetParameterFromGUI(int paramIdx, double normalizedValue);
  // The same change, normalised or in the parameter's units, without OnParamChange.
  virtual void SetParameterFromGUI1(int paramIdx, double value, bool isNormalized);

  // Host notifications and transport queries, implemented by the host adapter.
  virtual void BeginInformHostOfParamChange(int paramIdx) = 0;
  virtual void InformHostOfParamChange(int paramIdx, double normalizedValue) = 0;
  virtual void EndInformHostOfParamChange(int paramIdx) = 0;
  virtual void InformHostOfProgramChange() = 0;
  virtual bool IsRenderingOffline() { return false; }
  virtual int GetSamplePos() = 0;
  virtual double GetTempo() = 0;
  virtual void GetTimeSig(int* numerator, int* denominator) = 0;
  virtual void GetTime(ITimeInfo* timeInfo) = 0;
  virtual int GetHost();
  virtual EAPI GetAPI() { return api; }
  virtual bool ResizeGraphics(int width, int height, int n) = 0;

  // XML preset files at folder + subfolder + fileName. No lock.
  virtual bool SavePresetXML(WDL_String vendor, WDL_String pluginName, WDL_String pluginVersion, WDL_String folder,
                             WDL_String subfolder, WDL_String fileName, WDL_String presetName, bool onlyFlagged);
  virtual bool CheckPresetXML(WDL_String vendor, WDL_String pluginName, WDL_String pluginVersion, WDL_String folder,
                              WDL_String subfolder, WDL_String fileName);
  virtual bool LoadPresetXML(WDL_String vendor, WDL_String pluginName, WDL_String pluginVersion, WDL_String folder,
                             WDL_String subfolder, WDL_String fileName, WDL_String* presetName, bool onlyFlagged);
  virtual bool CreatePresetXML(WDL_String vendor, WDL_String pluginName, WDL_String pluginVersion, IPreset* preset,
                               WDL_String folder, WDL_String subfolder, WDL_String fileName, bool onlyFlagged);

  virtual void HostSpecificInit() {}
  // Host main thread, in the plug-in's constructor: takes ownership of the editor surface
  // and, under the mutex, pushes every parameter's value into its controls.
  virtual void AttachGraphics(IGraphics* pGraphics);
  // Host main thread; no lock.
  virtual void SetLatency(int latency);
  virtual bool SendMidiMsg(IMidiMsg* msg) = 0;
  virtual bool SendSysEx(ISysEx*) { return false; }

  // Preset builders, host main thread, no lock. Values follow as variable arguments: an
  // int for a parameter of kind bool, int or enum, a double for any other kind. Names
  // are copied bounded into the 256-byte field.
  virtual void MakePreset(const char* name, ...);
  // Named values: nParamsNamed pairs of a parameter index (int) and a value.
  virtual void MakePresetFromNamedParams(const char* name, int nParamsNamed, ...);
  virtual void MakePresetFromDefaultParam(const char* name);
  virtual void InitPresetFromNamedParams(int presetIdx, const char* name, int nParamsNamed, ...);
  virtual void InitPresetFromNamedParams1(IPreset* preset, const char* name, int nParamsNamed, ...);
  virtual void InitPresetFromDefaultParam(IPreset* preset, const char* name);
  virtual void MakePresetFromNamedParams_New(const char* name, int nParamsNamed, ...);

  // Pushes every parameter's current value to the editor's controls; no lock.
  virtual void RedrawParamControls();
  virtual void DirtyPTCompareState() {}
  virtual void PresetsChangedByHost() {}
  // Host main thread, before rendering starts; no lock.
  virtual void SetBlockSize(int blockSize);

  // The end of the virtual operations.

  // Host main thread; no lock, does not call Reset.
  void SetSampleRate(double rate) { sampleRate = rate; }

  // Channel connections: audio thread at the start of a block, or host main thread
  // before rendering. No lock.
  // Inline: the host adapter sets them at the start of every block, and the plug-in's
  // processing asks them inside it.
  void SetInputChannelConnections(int idx, int n, bool connected) { SetConnections(inChannels, idx, n, connected); }
  void SetOutputChannelConnections(int idx, int n, bool connected) { SetConnections(outChannels, idx, n, connected); }
  bool IsInChannelConnected(int chIdx) const { return IsConnected(inChannels, chIdx); }
  bool IsOutChannelConnected(int chIdx) const { return IsConnected(outChannels, chIdx); }
  // No lock: a caller while blocks run must hold the mutex around it.
  void ZeroScratchBuffers();

  // Per block, audio thread, under the mutex. nFrames must not exceed the block size.
  void AttachInputBuffers(int idx, int n, float** ppData, int nFrames);
  // Inline: it only stores pointers.
  void AttachOutputBuffers(int idx, int n, float** ppData)
  {
    OutChannel* const* records = outChannels.GetList();
    const int end = RangeEnd(idx, n, NOutChannels());
    for (int i = idx; i < end; ++i)
    {
      OutChannel* channel = records[i];
      if (!channel->connected) continue;
      *channel->dest = channel->scratch.Get();
      channel->hostDest = *ppData++;
    }
  }
  void ProcessBuffers(float, int nFrames);
  void PassThroughBuffers(float, int nFrames);
  void PassThroughBuffers(double, int nFrames);

  // Raw state body: one little-endian double per parameter. Both hold the mutex.
  bool SerializeParams(ByteChunk* chunk);
  // Returns the position behind the last value read, -1 when the body ended first, or
  // startPos when nothing was read.
  int UnserializeParams(ByteChunk* chunk, int startPos, bool onlyFlagged);

  // Host main thread, no lock: drops the presets no builder has filled.
  void PruneUninitializedPresets();

  // Host identification and names.
  void SetHost(const char* name, int version);
  const char* GetAPIString();
  const char* GetArchString() const;

  // The attached editor surface, or null.
  IGraphics* GetGUI() const { return graphics.get(); }
  // Reads a number in which the first k (else K) stands for the decimal point and a
  // factor of 1000: 1k5 is 1500.
  static double atof_k(const char* text);

  // Look-ups. GetParam is null for an index outside the list.
  IParam* GetParam(int idx) const { return params.Get(idx); }
  int NParams() const { return params.GetSize(); }
  IPreset* GetPreset(int idx) const { return presets.Get(idx); }
  int NPresets() const { return presets.GetSize(); }
  int NInChannels() const { return inChannels.GetSize(); }
  int NOutChannels() const { return outChannels.GetSize(); }
  WDL_Mutex* GetMutex() { return &mutex; }
  double GetSampleRate() const { return sampleRate; }
  int GetBlockSize() const { return blockSize; }
  int GetLatency() const { return latency; }
  bool IsBypassed() const { return isBypassed; }
  int GetHostVersion() const { return hostVersion; }

protected:
  WDL_PtrList_DeleteOnDestroy<IOConfig> ioConfigs;
  WDL_Mutex mutex;
  char effectName[kNameSize] = {};
  char productName[kNameSize] = {};
  char mfrName[kNameSize] = {};
  int uniqueID;
  int mfrID;
  int version;
  EAPI api;
  int host = kHostUninit;
  int hostVersion = 0;
  bool xmlParamState = false;
  WDL_String xmlPluginVendor;
  WDL_String xmlPluginName;
  WDL_String xmlPluginVersion;
  // Stored as passed; no operation gives them a meaning.
  bool reservedFlags[3];
  bool isBypassed = false;
  int currentPresetIdx = 0;
  double sampleRate = kDefaultSampleRate;
  int blockSize = 0;
  int latency;
  std::unique_ptr<NChanDelayLine> delay;
  // Deletes the surface where its type is complete.
  struct GraphicsDeleter
  {
    void operator()(IGraphics* pGraphics) const;
  };
  std::unique_ptr<IGraphics, GraphicsDeleter> graphics;
  WDL_PtrList_DeleteOnDestroy<IParam> params;
  WDL_PtrList_DeleteOnDestroy<IPreset> presets;
  WDL_TypedBuf<double*> inputSlots;
  WDL_TypedBuf<double*> outputSlots;
  WDL_PtrList_DeleteOnDestroy<InChannel> inChannels;
  WDL_PtrList_DeleteOnDestroy<OutChannel> outChannels;

private:
  // The end of the record range idx .. idx + n - 1, cut at count; idx for an empty range.
  static int RangeEnd(int idx, int n, int count)
  {
    if (n <= 0 || idx >= count) return idx;
    return n > count - idx ? count : idx + n;
  }
  // Records idx .. min(idx + n, records) - 1 take the flag; a disconnected record's slot
  // presents its own scratch buffer.
  template <class Channel>
  static void SetConnections(const WDL_PtrList<Channel>& channels, int idx, int n, bool connected)
  {
    Channel* const* records = channels.GetList();
    const int end = RangeEnd(idx, n, channels.GetSize());
    for (int i = idx; i < end; ++i)
    {
      Channel* channel = records[i];
      channel->connected = connected;
      if (!connected) *channel->Slot() = channel->scratch.Get();
    }
  }
  template <class Channel>
  static bool IsConnected(const WDL_PtrList<Channel>& channels, int chIdx)
  {
    const Channel* channel = channels.Get(chIdx);
    return channel && channel->connected;
  }

  void ParseChannelIO(const char* channelIOStr, int* maxIn, int* maxOut);
  void CreateChannelRecords(int maxIn, int maxOut);
  void ConvertOutputsToHost(int nFrames);
  void CopyInputsToOutputs(double** inputs, double** outputs, int nFrames);
  IPreset* FirstUninitializedPreset() const;
  void StorePresetValues(IPreset* preset, const char* name, const double* values);
  void GatherNamedValues(double* values, int nParamsNamed, va_list* args) const;
  void StoreNamedValues(IPreset* preset, const char* name, int nParamsNamed, va_list* args);
};
