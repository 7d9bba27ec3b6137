#pragma once
// The host process of one plug-in instance: makes and owns the plug-in, defines the host
// controls (1 the master bypass, i + 2 parameter i), converts host control values to
// parameter values, offers the settings chunk and answers the library's view, idle and
// side-chain calls. The transport queries come from the RTAS process below.
#include "CEffectProcess.h"
#include "EditorInterface.h"
#include "ProcessInterface.h"

#include <memory>

class CPlugInView;
class IGraphics;
class IPlugBase;
class IPlugRTAS;

// The plug-in factory, defined by the plug-in: builds one plug-in object.
IPlugBase* MakePlug();

class IPlugProcess : public virtual CEffectProcess, private ProcessInterface
{
public:
  // Host main thread: makes the plug-in through MakePlug; throws when it gives none.
  explicit IPlugProcess(unsigned long plugId);
  ~IPlugProcess() override;

  // The process interface the plug-in calls (host or editor thread).
  ComponentResult SetControlValue(long control, long value) override;
  ComponentResult GetControlValue(long control, long* value) override;
  ComponentResult GetControlDefaultValue(long control, long* value) override;
  bool GetControlDisplay(long control, long value, std::string& text, std::string& unit) const override;
  void SetEditor(void* editor) override;
  void ProcessTouchControl(long control) override;
  void ProcessReleaseControl(long control) override;
  void ProcessDoIdle() override;
  void* ProcessGetModuleHandle() override { return moduleHandle; }
  short ProcessUseResourceFile() override;
  void ProcessRestoreResourceFile(short previous) override;

  // The library's calls, inside the group critical section.
  // Host UI thread: the host gives the port of its window (the editor opens there, at
  // the offset fixed by the first port whose bounds' left and top are both 0 or less) or
  // takes it away (null: the editor closes and the adapter's view is disabled).
  void SetViewPort(CGrafPtr port) override;
  // The editor's size (top 0, left 0, bottom its height, right its width); makes the
  // editor bridge when there is none. Untouched without a plug-in.
  void GetViewRect(Rect* rect) override;
  void DoTokenIdle() override;
  // The view tree the library owns: a root of the editor's size holding the adapter's
  // view, bound to the editor bridge (made when there is none). Null without a plug-in
  // or when anything fails, with the bridge then deleted.
  CPlugInView* CreateCPlugInView() override;
  ComponentResult SetControlHighliteInfo(long, short, short) override { return kNoErr; }
  // The control of the parameter last clicked for automation in the editor (0 for none);
  // the editor forgets it.
  ComponentResult ChooseControl(Point where, long* control) override;
  ComponentResult GetIndexedChunkID(long index, unsigned long* chunkId) override;
  ComponentResult GetNumChunks(long* count) override;
  ComponentResult GetChunkSize(unsigned long chunkId, long* size) override;
  ComponentResult SetChunk(unsigned long chunkId, SFicPlugInChunk* chunk) override;
  ComponentResult GetChunk(unsigned long chunkId, SFicPlugInChunk* chunk) override;
  ComponentResult CompareActiveChunk(SFicPlugInChunk* chunk, unsigned char* isEqual) override;
  ComponentResult UpdateControlValueInAlgorithm(long control) override;
  virtual IPlugBase* GetPlug() const;
  // The plug-in's editor surface; null without one.
  virtual IGraphics* GetGraphics() const;
  // The host's change counter goes up by one.
  virtual void DirtyState() { IncrementChangeCounter(); }
  // The largest block the host renders.
  virtual long GetBlockSize() = 0;
  virtual double GetTempo() = 0;
  virtual void GetTimeSig(int* numerator, int* denominator) = 0;
  virtual int GetSamplePos() = 0;
  virtual void GetTime(double* samplePos, double* tempo, double* ppqPos, double* lastBar, int32_t* numerator,
                       int32_t* denominator, double* cycleStart, double* cycleEnd, bool* transportRunning,
                       bool* loopEnabled) = 0;
  // The host engine's version, packed as major * 65536 + minor * 256 + revision.
  virtual int GetHostVersion();
  void EffectInit() override;
  void ConnectSidechain() override;
  void DisconnectSidechain() override;

  // Closes the editor, tells the plug-in and asks the host for the new window size.
  void ResizeGraphics(int width, int height, int n);

  CPlugInView* GetView() const { return view; }
  EditorInterface* GetCustomUI() const { return customUI.get(); }

protected:
  IPlugRTAS* RTASPlug() const { return plug.get(); }

private:
  void MakeCustomUI();
  void FillViewRect();
  void OpenEditorInPortWindow();
  void AddBypassControl();
  void AddParamControl(int paramIdx);
  // The stored value of every parameter sent back to its host control.
  void SendParamsToControls();

  CGrafPtr port = nullptr;
  std::unique_ptr<EditorInterface> customUI;
  Rect viewRect{};
  int16_t offsetX = 0;
  int16_t offsetY = 0;
  CPlugInView* view = nullptr;
  std::unique_ptr<IPlugRTAS> plug;
  void* moduleHandle = nullptr;
  void* midiClient = nullptr;
  unsigned long plugId;
};
