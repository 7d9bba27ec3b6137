#include "mutex.h"

#include <gtest/gtest.h>

#include <thread>

#include "ThreadRace.h"

namespace {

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

} // namespace
