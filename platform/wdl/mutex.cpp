#include "mutex.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
std::atomic<WDL_Mutex::Observer> observer{nullptr};

void Observe(WDL_Mutex::Moment moment)
{
  if (const WDL_Mutex::Observer call = observer.load(std::memory_order_acquire)) call(moment);
}

static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free,
              "the kernel waits on the state word as a plain int");

// FUTEX_WAIT sleeps while *word equals value; FUTEX_WAKE wakes up to value sleepers.
void Futex(std::atomic<int>* word, int operation, int value)
{
  syscall(SYS_futex, reinterpret_cast<int*>(word), operation, value, nullptr, nullptr, 0);
}
}  // namespace

void WDL_Mutex::SetObserver(Observer call)
{
  observer.store(call, std::memory_order_release);
}

// A waiter marks the mutex awaited and sleeps only while the state word still says so; the
// kernel checks that and queues the waiter in one step, so a leave that frees the state after
// the mark either finds the waiter queued and wakes it, or makes its sleep return at once.
// A waiter that takes the mutex leaves it marked awaited: others may still sleep, and its own
// leave wakes the next of them. Sleeps end early now and then (a signal); the loop looks again.
void WDL_Mutex::WaitAndTake()
{
  while (state.exchange(kHeldAwaited, std::memory_order_acquire) != kFree)
  {
    Observe(Moment::kWaiterMarked);
    Futex(&state, FUTEX_WAIT_PRIVATE, kHeldAwaited);
  }
}

// The word may belong to a mutex that was freed since: the kernel then finds no waiter on it,
// or wakes one whose own loop looks again, and the call touches no memory of this process.
void WDL_Mutex::WakeOne(std::atomic<int>* word)
{
  Observe(Moment::kLeftAwaited);
  Futex(word, FUTEX_WAKE_PRIVATE, 1);
}
