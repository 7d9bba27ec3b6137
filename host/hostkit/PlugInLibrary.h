#pragma once
// The plug-in bundle as a host sees it: the module inside the bundle is opened with
// dlopen and its library entry points are looked up by name, nothing is linked. Loading
// calls the library's load entry (which makes the plug-in group); destruction unloads
// the group and closes the module. The library keeps one group per process, so a
// process holds at most one loaded PlugInLibrary at a time.
#include "DigiHostApi.h"

#include <string>

struct DigiEntryPoints
{
  decltype(&DigiErrorText) errorText = nullptr;
  decltype(&DigiLoad) load = nullptr;
  decltype(&DigiUnload) unload = nullptr;
  decltype(&DigiDescribe) describe = nullptr;
  decltype(&DigiGetEffectType) getEffectType = nullptr;
  decltype(&DigiCreateInstance) createInstance = nullptr;
  decltype(&DigiFreeInstance) freeInstance = nullptr;
  decltype(&DigiGetMaxBlockSize) getMaxBlockSize = nullptr;
  decltype(&DigiRender) render = nullptr;
  decltype(&DigiGetControlCount) getControlCount = nullptr;
  decltype(&DigiGetControlInfo) getControlInfo = nullptr;
  decltype(&DigiGetControlListText) getControlListText = nullptr;
  decltype(&DigiGetControlDisplay) getControlDisplay = nullptr;
  decltype(&DigiSetControlValue) setControlValue = nullptr;
  decltype(&DigiGetControlValue) getControlValue = nullptr;
  decltype(&DigiControlValueFromNumber) controlValueFromNumber = nullptr;
  decltype(&DigiNumberFromControlValue) numberFromControlValue = nullptr;
  decltype(&DigiTouchControl) touchControl = nullptr;
  decltype(&DigiReleaseControl) releaseControl = nullptr;
  decltype(&DigiGetNumChunks) getNumChunks = nullptr;
  decltype(&DigiGetIndexedChunkId) getIndexedChunkId = nullptr;
  decltype(&DigiGetChunkSize) getChunkSize = nullptr;
  decltype(&DigiGetChunk) getChunk = nullptr;
  decltype(&DigiSetChunk) setChunk = nullptr;
  decltype(&DigiCompareChunk) compareChunk = nullptr;
  decltype(&DigiGetChangeCount) getChangeCount = nullptr;
  decltype(&DigiIdle) idle = nullptr;
  decltype(&DigiGetViewRect) getViewRect = nullptr;
  decltype(&DigiSetViewPort) setViewPort = nullptr;
  decltype(&DigiDrawView) drawView = nullptr;
  decltype(&DigiGetMeterReading) getMeterReading = nullptr;
};

class PlugInLibrary
{
public:
  PlugInLibrary() = default;
  ~PlugInLibrary();
  PlugInLibrary(const PlugInLibrary&) = delete;
  PlugInLibrary& operator=(const PlugInLibrary&) = delete;

  // bundlePath is the bundle folder (Quorlin.dpm) or the module file itself.
  bool load(const std::string& bundlePath, std::string& error);
  bool isLoaded() const { return loaded; }

  const DigiEntryPoints& entry() const { return entryPoints; }
  // A text for a library result code, with the code.
  std::string describe(int32_t code) const;

  // The module inside a bundle folder; a path that is not a folder is taken as the module.
  static std::string modulePath(const std::string& bundlePath);

private:
  bool findEntryPoints(std::string& error);
  void close();

  void* module = nullptr;
  bool loaded = false;
  DigiEntryPoints entryPoints;
};
