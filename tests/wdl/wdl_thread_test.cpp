#include "mutex.h"

#include <gtest/gtest.h>

#include <thread>

#include "ThreadRace.h"

namespace
{

TEST(WdlMutex, IsRecursiveAndExcludesOtherThreads)
{
  WDL_Mutex mutex;
  long counter = 0;
  ThreadRace race(2);
  auto work = [&] {
    return race.Run(20000, [&](int) {
      WDL_MutexLock outer(&mutex);
      WDL_MutexLock inner(&mutex);
      ++counter;
    });
  };
  int roundsA = 0;
  int roundsB = 0;
  std::thread a([&] { roundsA = work(); }), b([&] { roundsB = work(); });
  a.join();
  b.join();
  EXPECT_EQ(counter, roundsA + roundsB);
}

// Whether another thread can take the mutex at this moment, without waiting.
bool OtherThreadTakes(WDL_Mutex& mutex)
{
  bool taken = false;
  std::thread other([&] {
    taken = mutex.TryEnter();
    if (taken) mutex.Leave();
  });
  other.join();
  return taken;
}

TEST(WdlMutex, TryEnterNestsForTheHolderAndFailsForOthersUntilItsLastLeave)
{
  WDL_Mutex mutex;
  mutex.Enter();
  EXPECT_TRUE(mutex.TryEnter());
  EXPECT_FALSE(OtherThreadTakes(mutex));
  mutex.Leave();
  EXPECT_FALSE(OtherThreadTakes(mutex));
  mutex.Leave();
  EXPECT_TRUE(OtherThreadTakes(mutex));
  EXPECT_TRUE(mutex.TryEnter());
  mutex.Leave();
}

}  // namespace
