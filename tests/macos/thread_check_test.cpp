// The user-interface thread check: a window-system call from another thread is reported,
// while strings, bundles and system queries may be used from any thread.
#include "MacPlatformFixture.h"

#include "AppKit/AppKit.h"

#include <atomic>
#include <string>
#include <thread>

namespace
{

class ThreadCheckTest : public MacPlatformFixture
{
protected:
  // Unbinding comes after the base set-up, so that the first window call in the test's own body
  // decides which thread is the UI thread.
  void SetUp() override
  {
    MacPlatformFixture::SetUp();
    macos::UnbindUIThread();
    macos::SetThreadViolationHandler([this](const char* call) {
      // Only the first report stores its name; later ones just raise the count.
      if (reports++ == 0) firstReported = call;
    });
  }

  void TearDown() override
  {
    // The handler captures this fixture, so it must be gone before the fixture is.
    macos::SetThreadViolationHandler(nullptr);
    MacPlatformFixture::TearDown();
  }

  // Written on the reporting thread without a lock; the tests read it after join, or on the thread
  // that made the call.
  std::string firstReported;
  std::atomic<int> reports{0};
};

TEST_F(ThreadCheckTest, AWindowCallFromAnotherThreadIsReported)
{
  // Making the window binds the test's thread as the UI thread.
  WindowRef window = MakeWindow(10, 10);
  const long before = macos::ThreadViolationCount();
  std::thread other([window] { GetWindowPort(window); });
  other.join();
  EXPECT_EQ(1, reports.load());
  EXPECT_EQ("GetWindowPort", firstReported);
  EXPECT_EQ(before + 1, macos::ThreadViolationCount());
  GetWindowPort(window);
  EXPECT_EQ(1, reports.load()) << "the thread of the first window call is the UI thread";
}

TEST_F(ThreadCheckTest, StringsBundlesAndSystemQueriesAreFreeOnAnyThread)
{
  // Without this call no thread would be bound, and the calls below could not count as coming from
  // a foreign one.
  MakeWindow(10, 10);
  std::thread other([] {
    // A new thread has no autorelease pool of its own, and the string and bundle look-ups return
    // autoreleased objects.
    NSAutoreleasePool* pool = NSAutoreleasePool::alloc()->init();
    NSBundle::bundleWithIdentifier(NSString::stringWithUTF8String("com.example.none"));
    pool->release();
    CFRelease(CFStringCreateWithCString(nullptr, "x", kCFStringEncodingUTF8));
    SInt32 version = 0;
    Gestalt(gestaltSystemVersion, &version);
    NSApplicationLoad();
  });
  other.join();
  EXPECT_EQ(0, reports.load());
}

TEST_F(ThreadCheckTest, TheFirstCallAfterUnbindingBindsItsThread)
{
  std::thread other([] {
    macos::WindowDescription description;
    WindowRef window = macos::CreateHostWindow(description);
    DisposeWindow(window);
  });
  // The binding outlasts the thread that made it.
  other.join();
  EXPECT_EQ(0, reports.load());
  macos::WindowDescription description;
  WindowRef window = macos::CreateHostWindow(description);
  EXPECT_EQ("CreateHostWindow", firstReported) << "the other thread is the UI thread now";
  // Creating a window may report more than one call, so the count is noted instead of assumed.
  const int afterCreate = reports.load();
  macos::UnbindUIThread();
  // This is the first window call since unbinding, so it binds the test's thread and adds no
  // report.
  DisposeWindow(window);
  EXPECT_EQ(afterCreate, reports.load());
}

}  // namespace
