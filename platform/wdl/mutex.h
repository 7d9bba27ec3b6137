#pragma once
// Recursive mutex and its scoped lock.
#include <atomic>
#include <mutex>
#include <thread>

// The owner's nested entries are counted here, so that each entry and leave past the
// first costs no atomic read-modify-write: the audio thread takes it on every block.
class WDL_Mutex
{
public:
  void Enter()
  {
    const std::thread::id self = std::this_thread::get_id();
    if (owner.load(std::memory_order_relaxed) == self)
    {
      ++depth;
      return;
    }
    m.lock();
    Own(self);
  }
  void Leave()
  {
    if (--depth > 0) return;
    owner.store(std::thread::id(), std::memory_order_relaxed);
    m.unlock();
  }
  // Takes the mutex only when that needs no wait; true when taken.
  bool TryEnter()
  {
    const std::thread::id self = std::this_thread::get_id();
    if (owner.load(std::memory_order_relaxed) == self)
    {
      ++depth;
      return true;
    }
    if (!m.try_lock()) return false;
    Own(self);
    return true;
  }

private:
  void Own(std::thread::id self)
  {
    owner.store(self, std::memory_order_relaxed);
    depth = 1;
  }

  std::mutex m;
  // The holding thread, or none; only the holder writes it, so another thread never
  // reads its own id here.
  std::atomic<std::thread::id> owner{};
  int depth = 0;  // entries of the holder; read and written only by it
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
