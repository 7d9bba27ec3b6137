#include "mutex.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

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

// Threads that meet a holder sleep until it leaves for the last time, then each takes the
// mutex in turn: none gets in early, none is left asleep.
TEST(WdlMutex, WaitersTakeItInTurnAfterTheHoldersLastLeave)
{
  constexpr int kWaiters = 3;
  WDL_Mutex mutex;
  mutex.Enter();
  mutex.Enter();
  WaitableCount started;
  int entries = 0;  // written only under the mutex
  std::vector<std::thread> waiters;
  for (int i = 0; i < kWaiters; ++i)
    waiters.emplace_back([&] {
      started.Add();
      WDL_MutexLock lock(&mutex);
      ++entries;
    });
  started.WaitFor(kWaiters);
  EXPECT_EQ(entries, 0);
  mutex.Leave();
  EXPECT_EQ(entries, 0);
  mutex.Leave();
  for (std::thread& waiter : waiters) waiter.join();
  WDL_MutexLock lock(&mutex);
  EXPECT_EQ(entries, kWaiters);
}

// Many sides, taking it nested and by TryEnter, while the others wait on it: every entry is
// counted once and no two sides are ever inside together.
TEST(WdlMutex, ExcludesUnderContentionOfManyThreads)
{
  constexpr int kSides = 4;
  WDL_Mutex mutex;
  long counter = 0;
  int inside = 0;
  bool overlapped = false;
  ThreadRace race(kSides);
  std::vector<int> rounds(kSides);
  std::vector<std::thread> sides;
  for (int side = 0; side < kSides; ++side)
    sides.emplace_back([&, side] {
      rounds[side] = race.Run(5000, [&](int round) {
        const bool tried = round % 2 == 1 && mutex.TryEnter();
        if (!tried) mutex.Enter();
        {
          WDL_MutexLock nested(&mutex);
          if (++inside != 1) overlapped = true;
          ++counter;
          --inside;
        }
        mutex.Leave();
      });
    });
  for (std::thread& side : sides) side.join();
  long total = 0;
  for (int r : rounds) total += r;
  EXPECT_EQ(counter, total);
  EXPECT_FALSE(overlapped);
}

}  // namespace
