/*
 * Keeps the reference counts of platform objects, tallies the live ones by kind and checks which
 * thread makes window-system calls. An object adds itself to the tally when constructed and leaves
 * it when destroyed; CFRetain and CFRelease reach it through ToObject. The thread check shares one
 * binding: the first checked call claims its thread, and later calls from another thread are
 * counted and reported until UnbindUIThread lets the next call claim anew.
 */
#include "internal/Objects.h"

#include <cstdio>
#include <mutex>
#include <thread>

namespace macos
{
namespace internal
{
namespace
{

constexpr int kKindCount = static_cast<int>(ObjectKind::All);

std::atomic<long>& KindCounter(ObjectKind kind)
{
  // The last slot belongs to All, so every other kind must have a smaller value.
  static std::atomic<long> counters[kKindCount + 1];
  return counters[static_cast<int>(kind)];
}

struct ThreadBinding
{
  std::mutex mutex;
  bool bound = false;
  std::thread::id thread;
  std::function<void(const char*)> handler;
  std::atomic<long> violations{0};
};

ThreadBinding& Binding()
{
  static ThreadBinding binding;
  return binding;
}

void ReportOnStderr(const char* call)
{
  std::fprintf(stderr, "macos: %s called off the user-interface thread\n", call);
}

}  // namespace

void CountObject(ObjectKind kind, long delta)
{
  KindCounter(kind).fetch_add(delta, std::memory_order_relaxed);
  KindCounter(ObjectKind::All).fetch_add(delta, std::memory_order_relaxed);
}

CFObject::CFObject(ObjectKind kind, CFTypeID typeID) : kind(kind), typeID(typeID)
{
  CountObject(kind, 1);
}

CFObject::~CFObject()
{
  // MakeImmortal has already taken an immortal object out of the tally; subtracting again would
  // make it too low.
  if (counted) CountObject(kind, -1);
}

void CFObject::Release()
{
  // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
  // The acquire-release order lets the deleting thread see what other threads wrote before their
  // own releases.
  if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void CFObject::MakeImmortal()
{
  // Retains and releases still change the count, but from 2 to the power 40 they do not bring it
  // to zero in practice. This needs a 64-bit long.
  constexpr long kImmortalReferences = 1L << 40;
  references.store(kImmortalReferences, std::memory_order_relaxed);
  if (counted) CountObject(kind, -1);
  counted = false;
}

CFObject* ToObject(CFTypeRef reference)
{
  return const_cast<CFObject*>(static_cast<const CFObject*>(reference));
}

void CheckUIThread(const char* call)
{
  ThreadBinding& binding = Binding();
  // The handler is copied under the lock and called after it is released: a handler that calls
  // SetThreadViolationHandler or CheckUIThread would otherwise lock the same mutex twice.
  std::function<void(const char*)> handler;
  {
    std::lock_guard<std::mutex> lock(binding.mutex);
    const std::thread::id self = std::this_thread::get_id();
    if (!binding.bound)
    {
      binding.bound = true;
      binding.thread = self;
      return;
    }
    if (binding.thread == self) return;
    binding.violations.fetch_add(1);
    handler = binding.handler;
  }
  if (handler)
    handler(call);
  else
    ReportOnStderr(call);
}

}  // namespace internal

long LiveObjectCount(ObjectKind kind)
{
  return internal::KindCounter(kind).load(std::memory_order_relaxed);
}

void SetThreadViolationHandler(std::function<void(const char* call)> handler)
{
  std::lock_guard<std::mutex> lock(internal::Binding().mutex);
  internal::Binding().handler = std::move(handler);
}

long ThreadViolationCount()
{
  return internal::Binding().violations.load();
}

void UnbindUIThread()
{
  std::lock_guard<std::mutex> lock(internal::Binding().mutex);
  // The handler and the violation count stay as they were.
  internal::Binding().bound = false;
}

}  // namespace macos

using macos::internal::ToObject;

CFTypeRef CFRetain(CFTypeRef object)
{
  if (object) ToObject(object)->Retain();
  return object;
}

void CFRelease(CFTypeRef object)
{
  if (object) ToObject(object)->Release();
}

CFIndex CFGetRetainCount(CFTypeRef object)
{
  return object ? ToObject(object)->References() : 0;
}

CFTypeID CFGetTypeID(CFTypeRef object)
{
  return object ? ToObject(object)->TypeID() : 0;
}

CFTypeID CFStringGetTypeID()
{
  return macos::internal::kTypeString;
}
