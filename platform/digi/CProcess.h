#pragma once
// One instance of the plug-in as the library sees it: its host controls (numbered from 1,
// owned), master bypass, channel counts, sample rate, largest block, change counter,
// side-chain flag and the host's token channel. The library's own behaviour is in the
// virtual operations' default bodies; the plug-in's process overrides them.
#include "CPluginControl.h"
#include "FicTypes.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class CPlugInView;
class CProcessGroup;

// What the library knows of an instance before its process exists.
struct ProcessSetup
{
  static constexpr long kDefaultQuantum = 32;
  static constexpr long kMaxQuantum = DIGI_MAX_BLOCK_SIZE;

  int32_t sampleRate = 44100;
  long maxQuantum = 0;  // below 1: none given
  long numInputs = 0;
  long numOutputs = 0;
  bool tokenChannel = false;
};

class CProcess
{
public:
  // Host main thread, under the group critical section: takes the group's set-up for the
  // instance being made. Throws when no group exists.
  CProcess();
  virtual ~CProcess();
  CProcess(const CProcess&) = delete;
  CProcess& operator=(const CProcess&) = delete;

  // Controls. AddControl takes ownership and numbers controls 1, 2, ... in order; only
  // during initialisation. The look-ups are safe from any thread afterwards.
  long AddControl(CPluginControl* control);
  CPluginControl* GetControl(long index) const;
  bool IsValidControlIndex(long index) const;
  long GetNumControls() const { return static_cast<long>(controls.size()); }

  // The plug-in's change of a control: stored, then sent to the host as a token between
  // a touch and a release (delivered at DoTokenIdle) or, without a token channel,
  // applied at once through UpdateControlValue. Host or editor thread.
  virtual ComponentResult SetControlValue(long index, long value);
  virtual ComponentResult GetControlValue(long index, long* value);
  virtual ComponentResult GetControlDefaultValue(long index, long* value);
  virtual ComponentResult IsControlAutomatable(long index, short* automatable);
  // The control holds a new value the algorithm is to follow. Host thread.
  virtual ComponentResult UpdateControlValueInAlgorithm(long) { return kNoErr; }
  virtual ComponentResult ChooseControl(Point, long* control);
  virtual ComponentResult SetControlHighliteInfo(long, short, short) { return kNoErr; }

  // The host's automation of a control: store it, then UpdateControlValue. Host thread.
  ComponentResult HostSetControlValue(long index, long value);
  // Follows the master bypass, then UpdateControlValueInAlgorithm.
  void UpdateControlValue(long index);
  ComponentResult TouchControl(long index);
  ComponentResult ReleaseControl(long index);

  // Host idle: delivers the queued control tokens.
  virtual void DoTokenIdle();
  // General idle without a host event.
  void DoIdle(void* event);

  // Views: the editor's size and the view tree the library owns.
  virtual void GetViewRect(Rect*) {}
  virtual CPlugInView* CreateCPlugInView();
  // The host gives the port of the window the views show in, or takes it away (null):
  // the view tree is bound to it. Host UI thread.
  virtual void SetViewPort(CGrafPtr port);
  CGrafPtr GetViewPort() const { return viewPort; }
  // The tree made by CreateCPlugInView, which the library owns (null to forget it).
  void AttachViewTree(CPlugInView* root);
  // The host's draw request for an area of the window: the view tree draws it. False
  // when no port is given. Host UI thread.
  bool DrawViews(Rect* area);

  // Settings chunks; the library offers none of its own.
  virtual ComponentResult GetNumChunks(long* count);
  virtual ComponentResult GetIndexedChunkID(long index, unsigned long* chunkId);
  virtual ComponentResult GetChunkSize(unsigned long chunkId, long* size);
  virtual ComponentResult GetChunk(unsigned long chunkId, SFicPlugInChunk* chunk);
  virtual ComponentResult SetChunk(unsigned long chunkId, SFicPlugInChunk* chunk);
  virtual ComponentResult CompareActiveChunk(SFicPlugInChunk* chunk, unsigned char* isEqual);

  virtual ComponentResult GetDelaySamplesLong(long* samples);

  // Current channel counts: set by the render worker before each block.
  long GetNumInputs() const { return numInputs.load(std::memory_order_relaxed); }
  long GetNumOutputs() const { return numOutputs.load(std::memory_order_relaxed); }
  void SetCurrentChannelCounts(long inputs, long outputs)
  {
    numInputs.store(inputs, std::memory_order_relaxed);
    numOutputs.store(outputs, std::memory_order_relaxed);
  }

  int32_t GetSampleRate() const { return setup.sampleRate; }
  // The channel counts of the instance's effect type: the most the host can connect.
  long GetTypeInputCount() const { return setup.numInputs; }
  long GetTypeOutputCount() const { return setup.numOutputs; }
  // The largest block the host renders; 32 when it gave none.
  long GetMaximumRTASQuantum() const { return setup.maxQuantum < 1 ? ProcessSetup::kDefaultQuantum : setup.maxQuantum; }

  void DefineMasterBypassControlIndex(long index) { masterBypassIndex = index; }
  long GetMasterBypassControlIndex() const { return masterBypassIndex; }
  // Set while the master bypass control is above 0; read once per block.
  bool IsRTASBypassed() const { return rtasBypassed.load(std::memory_order_acquire); }

  void SetSideChainFlag(bool connected) { sideChain.store(connected, std::memory_order_release); }
  bool IsSideChainConnected() const { return sideChain.load(std::memory_order_acquire); }

  void IncrementChangeCounter() { changeCounter.fetch_add(1, std::memory_order_relaxed); }
  int32_t GetChangeCounter() const { return changeCounter.load(std::memory_order_relaxed); }

  // The name identifier the host knows this process by.
  int32_t GetHostNameId() const { return hostNameId; }
  CProcessGroup* GetProcessGroup() const { return group; }

private:
  struct ControlToken
  {
    long index;
    int32_t value;
  };

  CProcessGroup* group;
  ProcessSetup setup;
  int32_t hostNameId;
  std::atomic<long> numInputs;
  std::atomic<long> numOutputs;
  std::vector<std::unique_ptr<CPluginControl>> controls;
  long masterBypassIndex = kNoControl;
  std::atomic<bool> rtasBypassed{false};
  std::atomic<bool> sideChain{false};
  std::atomic<int32_t> changeCounter{0};
  std::mutex tokenMutex;
  std::vector<ControlToken> tokens;
  CPlugInView* viewTree = nullptr;  // not owned
  CGrafPtr viewPort = nullptr;
};
