#pragma once
// Recursive mutex and its scoped lock.
#include <mutex>

class WDL_Mutex
{
public:
  void Enter() { m.lock(); }
  void Leave() { m.unlock(); }
  // Takes the mutex only when that needs no wait; true when taken.
  bool TryEnter() { return m.try_lock(); }

private:
  std::recursive_mutex m;
};

class WDL_MutexLock
{
public:
  explicit WDL_MutexLock(WDL_Mutex* mutex) : mutex(mutex)
  {
    if (mutex) mutex->Enter();
  }
  ~WDL_MutexLock()
  {
    if (mutex) mutex->Leave();
  }
  WDL_MutexLock(const WDL_MutexLock&) = delete;
  WDL_MutexLock& operator=(const WDL_MutexLock&) = delete;

private:
  WDL_Mutex* mutex;
};
