#pragma once
// The plug-in base object for the RTAS host: links the plug-in to its host process, fits
// the channel records to the host's counts, runs each audio block under the instance
// mutex, and carries parameter changes between the core and the host controls (control
// 1 is the master bypass, parameter i is control i + 2).
#include "IPlugBase.h"

#include <atomic>

class IPlugProcess;

// Passed by the plug-in factory to the constructor; carries nothing.
struct IPlugInstanceInfo
{};

class IPlugRTAS : public IPlugBase
{
public:
  static constexpr int kBypassControl = 1;
  static constexpr int kFirstParamControl = 2;

  // Host main thread, inside the plug-in factory.
  IPlugRTAS(IPlugInstanceInfo instanceInfo, int hostParamCount, int nParams, const char* channelIOStr, int nPresets,
            const char* effectName, const char* productName, const char* mfrName, int version, int uniqueID, int mfrID,
            int latency, bool reservedFlag1, bool reservedFlag2, bool reservedFlag3, int sideChainChannels);
  ~IPlugRTAS() override;

  // Editor (UI thread) or, for the program change, host main thread.
  void BeginInformHostOfParamChange(int paramIdx) override;
  // Sends the parameter's stored value; the value argument is not used.
  void InformHostOfParamChange(int paramIdx, double value) override;
  void EndInformHostOfParamChange(int paramIdx) override;
  void InformHostOfProgramChange() override;
  int GetSamplePos() override;
  double GetTempo() override;
  void GetTimeSig(int* numerator, int* denominator) override;
  void GetTime(ITimeInfo* timeInfo) override;
  int GetHost() override;
  bool ResizeGraphics(int width, int height, int n) override;
  bool SendMidiMsg(IMidiMsg* msg) override;
  void DirtyPTCompareState() override;

  // The plug-in's current meter reading for the host; 0 without a meter. Any thread.
  virtual double GetMeterReading() const { return 0.0; }

  // Host main thread, once, at the end of the process's construction.
  void Created(IPlugProcess* hostProcess);
  // Audio thread at the start of every block, or host main thread before rendering.
  // Inline, as the per-block connection setters are.
  void SetIO(int nIn, int nOut)
  {
    const int connectedInputs = nIn + (IsSideChainConnected() ? 1 : 0);
    SetInputChannelConnections(0, connectedInputs, true);
    SetInputChannelConnections(connectedInputs, NInChannels() - connectedInputs, false);
    SetOutputChannelConnections(0, nOut, true);
    SetOutputChannelConnections(nOut, NOutChannels() - nOut, false);
  }
  // Audio thread: one block under the instance mutex.
  void ProcessAudio(float** inputs, float** outputs, int nFrames);
  void ProcessAudioBypassed(float** inputs, float** outputs, int nFrames);
  // Host automation thread: applies the host control's value to its parameter.
  void SetParameter(int controlIdx);
  // Host thread; the scratch buffers are zeroed under the instance mutex, between blocks.
  void SetSideChainConnected(bool connected);

  // The host control value of a parameter's stored value; false for a parameter without
  // control or without a process.
  bool ControlValueOfParam(int paramIdx, long* controlValue) const;

  IPlugProcess* GetProcess() const { return process; }
  bool IsSideChainConnected() const { return sideChainConnected.load(std::memory_order_acquire); }

private:
  static constexpr int kDefaultBlockSize = 1024;
  static constexpr int kHostVersionWithoutProcess = 10;

  // The parameter's control, when a process is linked and knows it.
  bool HasControl(int paramIdx) const;
  void AttachHostBuffers(float** inputs, float** outputs, int nFrames);

  bool doesSideChain;  // given side-chain channels; nothing reads it
  std::atomic<bool> sideChainConnected{false};
  IPlugProcess* process = nullptr;
  int hostParamCount;
};
