#include "AppKit/NSApplication.h"

#include "internal/Objects.h"

#include <atomic>
#include <mutex>

namespace
{

std::atomic<long>& LoadCalls()
{
  static std::atomic<long> calls{0};
  return calls;
}

std::atomic<NSApplication*>& Shared()
{
  static std::atomic<NSApplication*> application{nullptr};
  return application;
}

}  // namespace

NSApplication* NSApplication::sharedApplication()
{
  static std::once_flag made;
  std::call_once(made, [] {
    // The application lives as long as the process and is not counted as a leak.
    Shared() = new NSApplication();
    macos::internal::CountObject(macos::ObjectKind::Foundation, -1);
  });
  return Shared();
}

BOOL NSApplicationLoad()
{
  ++LoadCalls();
  NSApplication::sharedApplication();
  return YES;
}

NSApplication* NSAppInstance()
{
  return Shared();
}

namespace macos
{

long NSApplicationLoadCount()
{
  return LoadCalls();
}

}  // namespace macos
