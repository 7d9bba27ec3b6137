#include "GroupCriticalSection.h"

#include <thread>

void GroupCriticalSection::Enter()
{
  mutex.lock();
  ++depth;
}

void GroupCriticalSection::Leave()
{
  --depth;
  mutex.unlock();
}

void GroupCriticalSection::Yield()
{
  const int held = depth;
  for (int i = 0; i < held; ++i) Leave();
  std::this_thread::yield();
  for (int i = 0; i < held; ++i) Enter();
}
