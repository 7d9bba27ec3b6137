#pragma once
// The base of every reference-counted platform object (CF, CG, menus, events), the live
// object counts, and the user-interface thread check.
#include "CoreFoundation/CFBase.h"
#include "Scripted/Screen.h"

#include <atomic>

namespace macos
{
namespace internal
{

enum TypeID : CFTypeID
{
  kTypeString = 7,
  kTypeMenu,
  kTypeColorSpace,
  kTypeDataProvider,
  kTypeImage,
  kTypeContext,
  kTypeEvent
};

// Counts objects alive by kind.
void CountObject(ObjectKind kind, long delta);

class CFObject
{
public:
  CFObject(ObjectKind kind, CFTypeID typeID);
  virtual ~CFObject();
  CFObject(const CFObject&) = delete;
  CFObject& operator=(const CFObject&) = delete;

  void Retain() { references.fetch_add(1, std::memory_order_relaxed); }
  // Destroys the object with the last reference.
  void Release();
  long References() const { return references.load(std::memory_order_relaxed); }
  // For objects that live as long as the process (constant strings): no release destroys
  // them, and they are not counted among the live objects.
  void MakeImmortal();
  CFTypeID TypeID() const { return typeID; }

private:
  std::atomic<long> references{1};
  ObjectKind kind;
  CFTypeID typeID;
  bool counted = true;
};

// The object behind a CF reference (null for null).
CFObject* ToObject(CFTypeRef reference);

// Reports a window-system call made off the user-interface thread (binding the thread on
// the first call).
void CheckUIThread(const char* call);

}  // namespace internal
}  // namespace macos
