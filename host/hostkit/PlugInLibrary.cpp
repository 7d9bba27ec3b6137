/*
 * Opens the plug-in module at run time, fills the table of entry points by name and then calls the
 * library's own load entry. The three steps depend on each other in that order, and a failure in
 * any of them goes back to the empty state with a message. close() undoes them in reverse and
 * serves the destructor, failed loads and a repeated load() alike. References from entry() stay
 * valid as long as the object does, but the pointers in the table are null again after close().
 */
#include "PlugInLibrary.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace
{

constexpr const char* kModuleInBundle = "/Contents/MacOS/Quorlin.so";

// The function type is deduced from the table field passed in, so the cast follows the declaration
// in the host API header. The name string is not checked against it and must match by hand.
template <typename Function>
bool lookUp(void* module, const char* name, Function& function, std::string& error)
{
  function = reinterpret_cast<Function>(dlsym(module, name));
  if (!function)
  {
    error = std::string("the plug-in module has no entry point ") + name;
    return false;
  }
  return true;
}

bool isFolder(const std::string& path)
{
  struct stat info
  {};
  // stat follows symbolic links, so a link to a bundle folder counts as a folder. A path that does
  // not exist gives false and is then tried as a module, where dlopen reports the reason.
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

PlugInLibrary::~PlugInLibrary()
{
  close();
}

std::string PlugInLibrary::modulePath(const std::string& bundlePath)
{
  return isFolder(bundlePath) ? bundlePath + kModuleInBundle : bundlePath;
}

bool PlugInLibrary::load(const std::string& bundlePath, std::string& error)
{
  // Lets go of an earlier module first, so load() may be called again on the same object.
  close();
  const std::string path = modulePath(bundlePath);
  // RTLD_NOW makes unresolved symbols fail here, not at a first call in the middle of a render;
  // RTLD_LOCAL keeps the module's symbols from resolving those of libraries loaded later.
  module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module)
  {
    const char* reason = dlerror();
    error = "cannot load the plug-in bundle " + bundlePath + ": " + (reason ? reason : "unknown reason");
    return false;
  }
  if (!findEntryPoints(error))
  {
    close();
    return false;
  }
  const int32_t result = entryPoints.load();
  if (result != DIGI_OK)
  {
    // The text must be fetched before close(), which clears the errorText pointer that describe()
    // uses.
    error = "the plug-in library did not load: " + describe(result);
    close();
    return false;
  }
  loaded = true;
  return true;
}

std::string PlugInLibrary::describe(int32_t code) const
{
  // Also works with an empty table: code 5 then reads "unknown error (5)".
  const char* text = entryPoints.errorText ? entryPoints.errorText(code) : nullptr;
  return std::string(text ? text : "unknown error") + " (" + std::to_string(code) + ")";
}

bool PlugInLibrary::findEntryPoints(std::string& error)
{
  DigiEntryPoints& e = entryPoints;
  // The chain stops at the first missing name, which is the one the error message gives. A new
  // table field needs its own lookup here, or it stays null after a successful load.
  return lookUp(module, "DigiErrorText", e.errorText, error) && lookUp(module, "DigiLoad", e.load, error) &&
         lookUp(module, "DigiUnload", e.unload, error) && lookUp(module, "DigiDescribe", e.describe, error) &&
         lookUp(module, "DigiGetEffectType", e.getEffectType, error) &&
         lookUp(module, "DigiCreateInstance", e.createInstance, error) &&
         lookUp(module, "DigiFreeInstance", e.freeInstance, error) &&
         lookUp(module, "DigiGetMaxBlockSize", e.getMaxBlockSize, error) &&
         lookUp(module, "DigiRender", e.render, error) &&
         lookUp(module, "DigiGetControlCount", e.getControlCount, error) &&
         lookUp(module, "DigiGetControlInfo", e.getControlInfo, error) &&
         lookUp(module, "DigiGetControlListText", e.getControlListText, error) &&
         lookUp(module, "DigiGetControlDisplay", e.getControlDisplay, error) &&
         lookUp(module, "DigiSetControlValue", e.setControlValue, error) &&
         lookUp(module, "DigiGetControlValue", e.getControlValue, error) &&
         lookUp(module, "DigiControlValueFromNumber", e.controlValueFromNumber, error) &&
         lookUp(module, "DigiNumberFromControlValue", e.numberFromControlValue, error) &&
         lookUp(module, "DigiTouchControl", e.touchControl, error) &&
         lookUp(module, "DigiReleaseControl", e.releaseControl, error) &&
         lookUp(module, "DigiGetNumChunks", e.getNumChunks, error) &&
         lookUp(module, "DigiGetIndexedChunkId", e.getIndexedChunkId, error) &&
         lookUp(module, "DigiGetChunkSize", e.getChunkSize, error) &&
         lookUp(module, "DigiGetChunk", e.getChunk, error) && lookUp(module, "DigiSetChunk", e.setChunk, error) &&
         lookUp(module, "DigiCompareChunk", e.compareChunk, error) &&
         lookUp(module, "DigiGetChangeCount", e.getChangeCount, error) && lookUp(module, "DigiIdle", e.idle, error) &&
         lookUp(module, "DigiGetViewRect", e.getViewRect, error) &&
         lookUp(module, "DigiSetViewPort", e.setViewPort, error) && lookUp(module, "DigiDrawView", e.drawView, error) &&
         lookUp(module, "DigiGetMeterReading", e.getMeterReading, error);
}

void PlugInLibrary::close()
{
  // unload is code inside the module, so it has to run before dlclose. It is skipped when the load
  // entry failed or was not reached.
  if (loaded)
  {
    entryPoints.unload();
    loaded = false;
  }
  if (module)
  {
    dlclose(module);
    module = nullptr;
  }
  // The old pointers would lead into a module that is no longer open.
  entryPoints = DigiEntryPoints();
}
