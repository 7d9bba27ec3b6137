#pragma once
// A minimal host flavour of the core for the tests: it records what the core asks of
// the host and of the plug-in, and exposes the core's members.
#include "TestHostPlug.h"
#include "fourcc.h"

#include <atomic>
#include <string>
#include <vector>

class TestPlug : public TestHostPlug
{
public:
  explicit TestPlug(int nParams = 14, const char* channelIO = "2-2", int nPresets = 2, const char* effect = "Quorlin",
                    const char* product = "", const char* maker = "KEVO", int latencyArg = 0, EAPI apiArg = kAPIRTAS)
    : TestHostPlug(nParams, channelIO, nPresets, effect, product, maker, 65539, FourCC("KV04"), FourCC("Kevo"),
                   latencyArg, false, false, false, apiArg)
  {}

  using IPlugBase::api;
  using IPlugBase::blockSize;
  using IPlugBase::currentPresetIdx;
  using IPlugBase::delay;
  using IPlugBase::effectName;
  using IPlugBase::host;
  using IPlugBase::hostVersion;
  using IPlugBase::inChannels;
  using IPlugBase::inputSlots;
  using IPlugBase::ioConfigs;
  using IPlugBase::isBypassed;
  using IPlugBase::latency;
  using IPlugBase::mfrID;
  using IPlugBase::mfrName;
  using IPlugBase::mutex;
  using IPlugBase::outChannels;
  using IPlugBase::outputSlots;
  using IPlugBase::params;
  using IPlugBase::presets;
  using IPlugBase::productName;
  using IPlugBase::sampleRate;
  using IPlugBase::uniqueID;
  using IPlugBase::version;
  using IPlugBase::xmlParamState;
  using IPlugBase::xmlPluginName;
  using IPlugBase::xmlPluginVendor;
  using IPlugBase::xmlPluginVersion;

  // The plug-in's hooks: counted, and the mutex taken again as the plug-in does.
  void OnParamChange(int paramIdx) override
  {
    WDL_MutexLock lock(&mutex);
    IPlugBase::OnParamChange(paramIdx);
    paramChanges.push_back(paramIdx);
  }
  void ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames) override
  {
    ++processCalls;
    lastProcessFrames = nFrames;
    IPlugBase::ProcessDoubleReplacing(inputs, outputs, nFrames);
  }

  void BeginInformHostOfParamChange(int) override {}
  void InformHostOfParamChange(int, double) override {}
  void EndInformHostOfParamChange(int) override {}
  bool ResizeGraphics(int, int, int) override { return false; }
  bool SendMidiMsg(IMidiMsg* msg) override
  {
    sentMidi.push_back(msg);
    return false;
  }

  // Enables the bypass delay line as the host adapter's constructor does.
  void CreateDelayLine() { delay = std::make_unique<NChanDelayLine>(NInChannels(), NOutChannels(), latency); }

  std::vector<int> paramChanges;
  std::vector<IMidiMsg*> sentMidi;
  std::atomic<int> processCalls{0};
  int lastProcessFrames = -1;
};
