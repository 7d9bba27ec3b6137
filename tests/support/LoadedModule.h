#pragma once
// A module opened with dlopen, closed when its owner goes, and its entry points found by
// name with the type of the routine they stand for.
#include <dlfcn.h>

#include <memory>

struct ModuleCloser
{
  void operator()(void* module) const { dlclose(module); }
};

using LoadedModule = std::unique_ptr<void, ModuleCloser>;

template <class Function>
Function* EntryPoint(void* module, const char* name)
{
  return reinterpret_cast<Function*>(dlsym(module, name));
}
