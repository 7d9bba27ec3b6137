#include "mutex.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(WdlMutex, IsRecursiveAndExcludesOtherThreads)
{
  WDL_Mutex mutex;
  long counter = 0;
  auto work = [&] {
    for (int i = 0; i < 20000; ++i)
    {
      WDL_MutexLock outer(&mutex);
      WDL_MutexLock inner(&mutex);
      ++counter;
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 40000);
}

} // namespace
