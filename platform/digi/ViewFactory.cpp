/*
 * Keeps one table of creator functions behind a mutex; AddNewViewProc fills it and Create looks a
 * name up.
 */
#include "ViewFactory.h"

ViewFactory& ViewFactory::Instance()
{
  static ViewFactory factory;
  return factory;
}

void ViewFactory::Register(const std::string& typeName, ViewCreator creator)
{
  std::lock_guard<std::mutex> lock(mutex);
  creators[typeName] = creator;
}

CPlugInView* ViewFactory::Create(const std::string& typeName) const
{
  // Copied under the lock but called after its release, so a creator may itself use the factory
  // without deadlock.
  ViewCreator creator = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = creators.find(typeName);
    if (found != creators.end()) creator = found->second;
  }
  return creator ? creator() : nullptr;
}

void AddNewViewProc(const char* typeName, ViewCreator creator)
{
  if (typeName && creator) ViewFactory::Instance().Register(typeName, creator);
}
