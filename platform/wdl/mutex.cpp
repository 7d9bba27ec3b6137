#include "mutex.h"

namespace
{
std::atomic<WDL_Mutex::Observer> observer{nullptr};

void Observe(WDL_Mutex::Moment moment)
{
  if (const WDL_Mutex::Observer call = observer.load(std::memory_order_acquire)) call(moment);
}
}  // namespace

void WDL_Mutex::SetObserver(Observer call)
{
  observer.store(call, std::memory_order_release);
}

// A waiter marks the mutex awaited before it sleeps, and holds sleepers from that mark until
// it sleeps; a leave frees the state first and then passes through sleepers, so it either
// comes after the waiter sleeps and wakes it, or the waiter's next mark finds the mutex free.
// A waiter that takes the mutex leaves it marked awaited: others may still sleep, and its own
// leave wakes the next of them.
void WDL_Mutex::WaitAndTake()
{
  std::unique_lock<std::mutex> lock(sleepers);
  while (state.exchange(kHeldAwaited, std::memory_order_acquire) != kFree)
  {
    Observe(Moment::kWaiterMarked);
    released.wait(lock);
  }
}

void WDL_Mutex::WakeOne()
{
  Observe(Moment::kLeftAwaited);
  {
    const std::lock_guard<std::mutex> lock(sleepers);
  }
  released.notify_one();
}
