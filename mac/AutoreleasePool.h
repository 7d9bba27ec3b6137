#pragma once
// An autorelease pool for a scope: what the Foundation calls inside hand to it is released
// on every way out.
#include "Foundation/NSAutoreleasePool.h"

class AutoreleasePool
{
public:
  AutoreleasePool() : pool(NSAutoreleasePool::alloc()->init()) {}
  ~AutoreleasePool() { pool->release(); }
  AutoreleasePool(const AutoreleasePool&) = delete;
  AutoreleasePool& operator=(const AutoreleasePool&) = delete;

private:
  NSAutoreleasePool* pool;
};
