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

// The last user of an object frees it, mutex and all, as soon as it has left the mutex, as
// a thread that drops the last reference to a shared object does. The leave that let it in
// may still be between freeing the mutex and waking a waiter: that leave must not touch the
// mutex's memory again. Run under AddressSanitizer, a leave that does is reported.
class FreedInLeavesGap : public ::testing::Test
{
protected:
  static void Pause(WDL_Mutex::Moment moment)
  {
    if (moment == WDL_Mutex::Moment::kWaiterMarked) waiterMarked->Add();
    if (moment == WDL_Mutex::Moment::kLeftAwaited && std::this_thread::get_id() == waiterId)
    {
      waiterInGap->Add();
      freed->WaitFor(1);
    }
  }
  void SetUp() override { WDL_Mutex::SetObserver(Pause); }
  void TearDown() override { WDL_Mutex::SetObserver(nullptr); }

  static inline WaitableCount* waiterMarked = nullptr;
  static inline WaitableCount* waiterInGap = nullptr;
  static inline WaitableCount* freed = nullptr;
  static inline std::thread::id waiterId;
};

TEST_F(FreedInLeavesGap, ByTheNextThreadToTakeIt)
{
  WaitableCount marked, inGap, done;
  waiterMarked = &marked;
  waiterInGap = &inGap;
  freed = &done;
  auto* mutex = new WDL_Mutex;
  mutex->Enter();
  // The waiter sleeps until this thread leaves; it then holds the mutex marked awaited, so
  // its own leave takes the waking path, and pauses there once the mutex is free.
  WaitableCount idKnown;
  std::thread waiter([&] {
    idKnown.WaitFor(1);
    WDL_MutexLock lock(mutex);
  });
  waiterId = waiter.get_id();
  idKnown.Add();
  marked.WaitFor(1);
  mutex->Leave();
  inGap.WaitFor(1);
  mutex->Enter();
  mutex->Leave();
  delete mutex;
  done.Add();
  waiter.join();
}

}  // namespace
