// The library's view calls as the host makes them through the entry routines: the
// editor's size, a window port given and taken away, and draw requests reaching the views
// of the tree bound to the port.
#include "Scripted/Screen.h"
#include "TestGroup.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
// Gives each test a loaded library, one instance and a host window, but does not hand the window's
// port to the instance: each test decides when that happens.
class DigiViewCalls : public ::testing::Test
{
protected:
  void SetUp() override
  {
    TestGroup::SetNextCreator(TestGroup::Creator::Rtas);
    ASSERT_EQ(DigiLoad(), DIGI_OK);
    ASSERT_EQ(DigiCreateInstance(0, 44100, 128, 0, &instance), DIGI_OK);
    window = macos::CreateHostWindow(macos::WindowDescription());
    port = GetWindowPort(window);
  }

  void TearDown() override
  {
    // Unloaded first, because the views may still be bound to the port of the window disposed of
    // next.
    DigiUnload();
    DisposeWindow(window);
  }

  TestProcess& Process() const
  {
    return *dynamic_cast<TestProcess*>(CProcessGroup::GetGroup()->GetRegistry().Find(instance));
  }
  // Like the other two accessors, it uses the cast's result unchecked, so the instance, and for
  // View the index, must exist.
  CNoResourceView& Root() const
  {
    return *dynamic_cast<CNoResourceView*>(CProcessGroup::GetGroup()->GetRegistry().FindRootView(instance));
  }
  DrawingView& View(int index) const { return *dynamic_cast<DrawingView*>(Root().GetView(index)); }

  int32_t instance = 0;
  WindowRef window = nullptr;
  CGrafPtr port = nullptr;
};

// The two types are compared edge by edge, since Rect has 16-bit fields and DigiRect wider ones.
void ExpectArea(const Rect& area, const DigiRect& expected)
{
  EXPECT_EQ(area.top, expected.top);
  EXPECT_EQ(area.left, expected.left);
  EXPECT_EQ(area.bottom, expected.bottom);
  EXPECT_EQ(area.right, expected.right);
}
}  // namespace

TEST_F(DigiViewCalls, TheHostGetsTheProcesssViewRect)
{
  // The nines show that all four edges are written, even those whose answer is zero.
  DigiRect rect{9, 9, 9, 9};
  ASSERT_EQ(DigiGetViewRect(instance, &rect), DIGI_OK);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.bottom, TestProcess::kViewHeight);
  EXPECT_EQ(rect.right, 2 * TestProcess::kViewWidth);
}

TEST_F(DigiViewCalls, AGivenPortBindsTheTreeAndDrawRequestsReachItsEnabledViews)
{
  ASSERT_EQ(DigiSetViewPort(instance, port), DIGI_OK);
  EXPECT_EQ(Process().GetViewPort(), port);
  EXPECT_EQ(Root().GetBoundPort(), port);
  EXPECT_EQ(View(0).GetBoundPort(), port);
  EXPECT_EQ(View(1).GetBoundPort(), port);

  // Must come after the port is given, since giving a port enables the views again, as the end of
  // this test shows.
  View(1).SetEnable(false);
  // Reaches from 20 to 180 across, over both views, so the second stays silent only because it is
  // disabled. The first gets the area as sent, not cut to its own width of 100.
  const DigiRect area{10, 20, 60, 180};
  ASSERT_EQ(DigiDrawView(instance, &area), DIGI_OK);
  ASSERT_EQ(View(0).draws.size(), 1u);
  ExpectArea(View(0).draws[0].area, area);
  EXPECT_EQ(View(0).draws[0].port, port);
  EXPECT_TRUE(View(1).draws.empty()) << "a disabled view draws nothing";

  // A null port unbinds the whole tree. The next request is refused before it reaches a view, so
  // the first view still has its single draw.
  ASSERT_EQ(DigiSetViewPort(instance, nullptr), DIGI_OK);
  EXPECT_EQ(Root().GetBoundPort(), nullptr);
  EXPECT_EQ(View(0).GetBoundPort(), nullptr);
  EXPECT_EQ(DigiDrawView(instance, &area), DIGI_ERR_NO_PORT);
  EXPECT_EQ(View(0).draws.size(), 1u);

  ASSERT_EQ(DigiSetViewPort(instance, port), DIGI_OK);
  EXPECT_TRUE(View(1).IsEnabled()) << "a view shown in a window again is enabled again";
}

TEST_F(DigiViewCalls, DrawRequestsBeforeAnyPortAreRefused)
{
  const DigiRect area{0, 0, 10, 10};
  EXPECT_EQ(DigiDrawView(instance, &area), DIGI_ERR_NO_PORT);
  EXPECT_TRUE(View(0).draws.empty());
}

TEST_F(DigiViewCalls, BadArgumentsAndFailuresBecomeErrorCodes)
{
  const DigiRect area{0, 0, 10, 10};
  DigiRect rect{};
  EXPECT_EQ(DigiGetViewRect(instance, nullptr), DIGI_ERR_BAD_ARGUMENT);
  EXPECT_EQ(DigiDrawView(instance, nullptr), DIGI_ERR_BAD_ARGUMENT);
  // The fixture makes just one instance, so the next id belongs to none.
  const int32_t unknown = instance + 1;
  EXPECT_EQ(DigiGetViewRect(unknown, &rect), DIGI_ERR_NO_PROCESS);
  EXPECT_EQ(DigiSetViewPort(unknown, port), DIGI_ERR_NO_PROCESS);
  EXPECT_EQ(DigiDrawView(unknown, &area), DIGI_ERR_NO_PROCESS);

  // Given first, so that the calls below are refused for their areas and not for a missing port.
  ASSERT_EQ(DigiSetViewPort(instance, port), DIGI_OK);
  // Each area has one edge that does not fit 16 bits. Cut down without a check, 32768 would
  // typically turn into -32768 and the view would get a wrong area. The widest area that still
  // fits is accepted.
  const DigiRect outOfRange[] = {
      {SHRT_MAX + 1, 0, 10, 10}, {0, SHRT_MIN - 1, 10, 10}, {0, 0, SHRT_MAX + 1, 10}, {0, 0, 10, INT32_MIN}};
  for (const DigiRect& bad : outOfRange) EXPECT_EQ(DigiDrawView(instance, &bad), DIGI_ERR_BAD_ARGUMENT);
  const DigiRect widest{SHRT_MIN, SHRT_MIN, SHRT_MAX, SHRT_MAX};
  EXPECT_EQ(DigiDrawView(instance, &widest), DIGI_OK);

  // An exception from the process must not reach the host, so it becomes an error code. The
  // process throws before its base stores anything, hence the old port is still there.
  Process().viewPortThrows = true;
  EXPECT_EQ(DigiSetViewPort(instance, nullptr), DIGI_ERR_UNEXPECTED);
  EXPECT_EQ(Process().GetViewPort(), port);
}

TEST(DigiViewCallsUnloaded, NeedTheLibraryLoaded)
{
  DigiRect rect{};
  EXPECT_EQ(DigiGetViewRect(1, &rect), DIGI_ERR_NOT_LOADED);
  EXPECT_EQ(DigiSetViewPort(1, nullptr), DIGI_ERR_NOT_LOADED);
  EXPECT_EQ(DigiDrawView(1, &rect), DIGI_ERR_NOT_LOADED);
  EXPECT_STREQ(DigiErrorText(DIGI_ERR_NO_PORT), "no window port given");
}
