/*
 * Checks the string, pointer list and heap buffer classes through their public calls. The tests
 * take an object through a chain of edits, so an expectation often depends on the steps before it.
 * The list test counts live objects to tell removing a pointer from deleting its object, and the
 * buffer tests check that contents survive growth and refused requests.
 */
#include "heapbuf.h"
#include "ptrlist.h"
#include "wdlstring.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <initializer_list>

namespace
{

TEST(WdlString, SetAppendAndBoundedForms)
{
  WDL_String s;
  EXPECT_STREQ(s.Get(), "");
  EXPECT_EQ(s.GetLength(), 0);
  s.Set("Quorlin");
  s.Append(" meter", 3);
  EXPECT_STREQ(s.Get(), "Quorlin me");
  // The limit of 6 counts the terminating zero, so five characters of "abc-1234" remain.
  s.SetFormatted(6, "%s-%d", "abc", 1234);
  EXPECT_STREQ(s.Get(), "abc-1");
  s.AppendFormatted(64, "%02d", 7);
  EXPECT_STREQ(s.Get(), "abc-107");
  s.SetLen(3);
  EXPECT_STREQ(s.Get(), "abc");
  s.DeleteSub(0, 1);
  EXPECT_STREQ(s.Get(), "bc");
  // The source lies in the string's own buffer, which may move as it grows.
  s.Append(s.Get());
  EXPECT_STREQ(s.Get(), "bcbc");
  WDL_String copy(s);
  s.Set(nullptr);
  EXPECT_STREQ(copy.Get(), "bcbc");
  EXPECT_STREQ(s.Get(), "");
}

struct Counted
{
  explicit Counted(int* alive) : alive(alive) { ++*alive; }
  ~Counted() { --*alive; }
  int* alive;
};

TEST(WdlPtrList, DeletesOnlyWhenAsked)
{
  int alive = 0;
  Counted kept(&alive);
  {
    WDL_PtrList<Counted> list;
    list.Add(new Counted(&alive));
    list.Add(&kept);
    list.Insert(0, new Counted(&alive));
    EXPECT_EQ(list.GetSize(), 3);
    EXPECT_EQ(list.Get(3), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);
    EXPECT_EQ(list.Find(&kept), 2);
    // The kept object lives on the stack, so its pointer must leave the list before Empty(true)
    // deletes the other two and alive drops from 3 to 1.
    list.Delete(2);
    EXPECT_EQ(alive, 3);
    list.Empty(true);
    EXPECT_EQ(alive, 1);
  }
  {
    WDL_PtrList_DeleteOnDestroy<Counted> owning;
    owning.Add(new Counted(&alive));
    EXPECT_EQ(alive, 2);
  }
  EXPECT_EQ(alive, 1);
}

TEST(WdlHeapBuf, KeepsContentsAndRefusesImpossibleGrowth)
{
  WDL_TypedBuf<double> buf(4096);
  EXPECT_EQ(buf.Get(), nullptr);
  ASSERT_NE(buf.Resize(4), nullptr);
  for (int i = 0; i < 4; ++i) buf.Get()[i] = i + 0.5;
  ASSERT_NE(buf.Resize(10000), nullptr);
  EXPECT_EQ(buf.GetSize(), 10000);
  EXPECT_EQ(buf.Get()[3], 3.5);
  // The size in bytes, eight times INT_MAX, does not fit an int.
  EXPECT_EQ(buf.Resize(INT_MAX), nullptr);
  EXPECT_EQ(buf.GetSize(), 10000);
  EXPECT_EQ(buf.Get()[3], 3.5);
  buf.Resize(0);
  EXPECT_EQ(buf.GetSize(), 0);
  EXPECT_EQ(buf.Get(), nullptr);

  WDL_HeapBuf raw(4096);
  // A negative size counts as zero.
  EXPECT_EQ(raw.Resize(-5), raw.Get());
  EXPECT_EQ(raw.GetSize(), 0);
  // Rounded up to the granularity, the capacity would no longer fit an int.
  EXPECT_EQ(raw.Resize(INT_MAX), nullptr);
  EXPECT_EQ(raw.GetSize(), 0);
}

// Sample buffers are read and written a vector at a time: every size a buffer grows to, at
// any granularity, starts on a cache line, and growing keeps what the buffer held.
TEST(WdlHeapBuf, StartsOnACacheLineAtEveryGrowth)
{
  constexpr uintptr_t kCacheLine = 64;
  for (const int granularity : {1, 3, 24, 4096})
  {
    WDL_TypedBuf<double> buf(granularity);
    for (const int count : {1, 5, 32, 33, 256, 1000, 5000})
    {
      const int kept = buf.GetSize();
      ASSERT_NE(buf.Resize(count), nullptr) << granularity << " " << count;
      EXPECT_EQ(reinterpret_cast<uintptr_t>(buf.Get()) % kCacheLine, 0u) << granularity << " " << count;
      for (int i = 0; i < kept; ++i) ASSERT_EQ(buf.Get()[i], i + 0.25) << granularity << " " << count;
      // Only new elements are filled, so the check above reads values written before this growth.
      for (int i = kept; i < count; ++i) buf.Get()[i] = i + 0.25;
    }
  }
}

}  // namespace
