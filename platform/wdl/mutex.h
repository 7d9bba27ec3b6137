#pragma once
// Recursive mutex and its scoped lock.
#include <atomic>
#include <cstdint>

#if defined(__has_builtin)
#if __has_builtin(__builtin_thread_pointer)
#define WDL_MUTEX_THREAD_POINTER
#endif
#endif

// The audio thread takes it on every block, so taking and leaving it free costs one atomic
// read-modify-write each and no call; the owner's nested entries are counted without any.
// A thread that finds it held sleeps on the state word itself (a futex) until a leave wakes it.
class WDL_Mutex
{
public:
  void Enter()
  {
    const uintptr_t self = CurrentThread();
    if (owner.load(std::memory_order_relaxed) == self)
    {
      ++depth;
      return;
    }
    if (!TakeFree()) WaitAndTake();
    Own(self);
  }
  void Leave()
  {
    if (--depth > 0) return;
    owner.store(kNoThread, std::memory_order_relaxed);
    // Once the state is free another thread may take the mutex, leave it and free it, so
    // the wake uses no more of it than the state word's address.
    if (state.exchange(kFree, std::memory_order_release) == kHeldAwaited) WakeOne(&state);
  }
  // Takes the mutex only when that needs no wait; true when taken.
  bool TryEnter()
  {
    const uintptr_t self = CurrentThread();
    if (owner.load(std::memory_order_relaxed) == self)
    {
      ++depth;
      return true;
    }
    if (!TakeFree()) return false;
    Own(self);
    return true;
  }

  // Where a contended take or leave has got to, for tests that force an interleaving there.
  enum class Moment
  {
    kWaiterMarked,  // a waiter has marked the mutex awaited and is about to sleep
    kLeftAwaited    // a leave has freed the mutex it found awaited and is about to wake a waiter
  };
  using Observer = void (*)(Moment);
  // Called on the contended paths only, never by a take or leave of a free mutex; null for none.
  static void SetObserver(Observer observer);

private:
  enum State : int
  {
    kFree,
    kHeld,
    kHeldAwaited  // held, and a thread may be asleep waiting for it
  };
  static constexpr uintptr_t kNoThread = 0;

  // A number no other live thread has: the thread pointer where the compiler reads it (one
  // register), else the address of a thread-local object.
  static uintptr_t CurrentThread()
  {
#if defined(WDL_MUTEX_THREAD_POINTER)
    return reinterpret_cast<uintptr_t>(__builtin_thread_pointer());
#else
    static thread_local const char tag = 0;
    return reinterpret_cast<uintptr_t>(&tag);
#endif
  }
  bool TakeFree()
  {
    int expected = kFree;
    return state.compare_exchange_strong(expected, kHeld, std::memory_order_acquire, std::memory_order_relaxed);
  }
  void Own(uintptr_t self)
  {
    owner.store(self, std::memory_order_relaxed);
    depth = 1;
  }
  // Not inline: only a thread that meets a holder gets here.
  void WaitAndTake();
  static void WakeOne(std::atomic<int>* word);

  std::atomic<int> state{kFree};
  // The holding thread, or none; only the holder writes it, so another thread never
  // reads its own number here.
  std::atomic<uintptr_t> owner{kNoThread};
  int depth = 0;  // entries of the holder; read and written only by it
};
#undef WDL_MUTEX_THREAD_POINTER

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
