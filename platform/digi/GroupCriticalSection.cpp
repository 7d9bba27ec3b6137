/*
 * Counts nested entries beside a recursive mutex, so that a holder can release and restore them
 * all.
 */
#include "GroupCriticalSection.h"

void GroupCriticalSection::Enter()
{
  mutex.lock();
  if (++depth == 1) owner.store(std::this_thread::get_id(), std::memory_order_release);
}

void GroupCriticalSection::Leave()
{
  if (--depth == 0) owner.store(std::thread::id(), std::memory_order_release);
  mutex.unlock();
}

void GroupCriticalSection::Yield()
{
  if (!IsHeldByThisThread()) return;
  // Copied first, because Leave counts depth down.
  const int held = depth;
  for (int i = 0; i < held; ++i) Leave();
  std::this_thread::yield();
  for (int i = 0; i < held; ++i) Enter();
}
