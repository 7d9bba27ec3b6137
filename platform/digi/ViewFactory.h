#pragma once
// The library's view factory: view creators registered by type name, process-wide.
#include <map>
#include <mutex>
#include <string>

class CPlugInView;
using ViewCreator = CPlugInView* (*)();

class ViewFactory
{
public:
  static ViewFactory& Instance();

  // Registers (or replaces) the creator for a type name. Host main thread.
  void Register(const std::string& typeName, ViewCreator creator);
  // A new view of the type, or null when none is registered. Host UI thread.
  CPlugInView* Create(const std::string& typeName) const;

private:
  mutable std::mutex mutex;
  std::map<std::string, ViewCreator> creators;
};

// The library's registration call for a view type.
void AddNewViewProc(const char* typeName, ViewCreator creator);
