#pragma once
// Autorelease pools: a stack per thread. alloc()->init() pushes a pool; release (or drain)
// releases every object handed to it, then pops it (and any pool above it still open).
// An object autoreleased with no pool open is never released (counted:
// macos::AutoreleasedWithoutPoolCount). Any thread.
#include "Foundation/NSObject.h"

#include <vector>

class NSAutoreleasePool : public NSObject
{
public:
  static NSAutoreleasePool* alloc();
  NSAutoreleasePool* init();
  void drain() { release(); }
  static void addObject(NSObject* object);

protected:
  void dealloc() override;

private:
  std::vector<NSObject*> objects;
  friend class NSObject;
};
