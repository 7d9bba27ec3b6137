/*
 * Implements reference counting and the per-thread stack of autorelease pools. An object starts
 * with one reference; autorelease enters it in the innermost pool, which gives that reference back
 * when the pool itself is destroyed. init() puts a pool on the stack and dealloc() takes it off,
 * so pools nest.
 */
#include "Foundation/NSAutoreleasePool.h"

#include "internal/Objects.h"

#include <atomic>

namespace
{

std::atomic<long>& AutoreleasedWithoutPool()
{
  static std::atomic<long> count{0};
  return count;
}

}  // namespace

NSObject* NSObject::alloc()
{
  return new NSObject();
}

NSObject::NSObject()
{
  macos::internal::CountObject(macos::ObjectKind::Foundation, 1);
}

NSObject::~NSObject()
{
  macos::internal::CountObject(macos::ObjectKind::Foundation, -1);
}

NSObject* NSObject::retain()
{
  ++references;
  return this;
}

void NSObject::release()
{
  if (--references == 0) dealloc();
}

NSObject* NSObject::autorelease()
{
  NSAutoreleasePool::addObject(this);
  return this;
}

NSUInteger NSObject::retainCount() const
{
  return references;
}

void NSObject::dealloc()
{
  delete this;
}

namespace
{

std::vector<NSAutoreleasePool*>& PoolStack()
{
  thread_local std::vector<NSAutoreleasePool*> pools;
  return pools;
}

}  // namespace

NSAutoreleasePool* NSAutoreleasePool::alloc()
{
  return new NSAutoreleasePool();
}

NSAutoreleasePool* NSAutoreleasePool::init()
{
  PoolStack().push_back(this);
  return this;
}

void NSAutoreleasePool::addObject(NSObject* object)
{
  if (!object) return;
  if (PoolStack().empty())
  {
    // Without a pool nothing will give the reference back later; the object is merely counted.
    ++AutoreleasedWithoutPool();
    return;
  }
  PoolStack().back()->objects.push_back(object);
}

void NSAutoreleasePool::dealloc()
{
  // Inner pools still open are released first; each one's own dealloc pops it, which moves the
  // loop on.
  auto& stack = PoolStack();
  while (!stack.empty() && stack.back() != this) stack.back()->release();
  if (!stack.empty()) stack.pop_back();
  // Objects released here may autorelease others; those go to the pool below.
  std::vector<NSObject*> drained = std::move(objects);
  // An object autoreleased twice is in the list twice and is released twice.
  for (NSObject* object : drained) object->release();
  NSObject::dealloc();
}

namespace macos
{

long AutoreleasedWithoutPoolCount()
{
  return AutoreleasedWithoutPool();
}

}  // namespace macos
