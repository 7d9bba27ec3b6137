/*
 * Checks the byte layout that ByteChunk produces and its handling of reads that do not fit.
 * Numbers are stored as raw native bytes, strings as a 32-bit length followed by their characters.
 * Reads take a start position and return the position behind the item, or -1 on failure, so
 * results can be chained.
 */
#include "ByteChunk.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace
{
void PutRaw(ByteChunk& chunk, const void* data, int size)
{
  const int start = chunk.Size();
  // Resize comes before GetBytes because an empty new chunk has a null byte pointer.
  chunk.Resize(start + size);
  std::memcpy(chunk.GetBytes() + start, data, static_cast<size_t>(size));
}

void PutLength(ByteChunk& chunk, int32_t length)
{
  PutRaw(chunk, &length, sizeof length);
}
}  // namespace

TEST(ByteChunk, NewChunkIsEmpty)
{
  ByteChunk chunk;
  EXPECT_EQ(chunk.Size(), 0);
  EXPECT_EQ(chunk.GetBytes(), nullptr);
}

TEST(ByteChunk, PutAppendsRawNativeBytesAndReturnsNewSize)
{
  ByteChunk chunk;
  const double one = 1.0;
  const int32_t seven = 7;
  EXPECT_EQ(chunk.Put(&one), 8);
  EXPECT_EQ(chunk.Put(&seven), 12);
  // The double 1.0 is 0x3FF0000000000000, stored lowest byte first, so this expectation holds on
  // little-endian machines.
  const unsigned char expected[] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 7, 0, 0, 0};
  ASSERT_EQ(chunk.Size(), 12);
  EXPECT_EQ(std::memcmp(chunk.GetBytes(), expected, sizeof expected), 0);
}

TEST(ByteChunk, GetReadsOnlyWholeValuesInsideTheChunk)
{
  struct Case
  {
    int chunkSize;
    int startPos;
    int expected;
  };
  // An 8-byte read from position 9 of 16 has only 7 bytes left and fails. INT_MAX checks that
  // adding the value size to the position does not overflow. Failed reads leave the target at 42.
  const Case cases[] = {{8, 0, 8}, {7, 0, -1}, {16, 8, 16}, {16, 9, -1}, {16, -1, -1}, {16, INT_MAX, -1}, {0, 0, -1}};
  for (const Case& c : cases)
  {
    ByteChunk chunk;
    chunk.Resize(c.chunkSize);
    if (c.chunkSize) std::memset(chunk.GetBytes(), 0, static_cast<size_t>(c.chunkSize));
    double v = 42.0;
    EXPECT_EQ(chunk.Get(&v, c.startPos), c.expected) << c.chunkSize << " " << c.startPos;
    if (c.expected < 0)
    {
      EXPECT_EQ(v, 42.0);
    }
  }
}

TEST(ByteChunk, ResizeKeepsLeadingBytes)
{
  ByteChunk chunk;
  const double v = -6.0;
  chunk.Put(&v);
  EXPECT_EQ(chunk.Resize(20000), 20000);
  double back = 0.0;
  EXPECT_EQ(chunk.Get(&back, 0), 8);
  EXPECT_EQ(back, -6.0);
  EXPECT_EQ(chunk.Resize(0), 0);
}

TEST(ByteChunk, PutStrWritesLengthThenBytesWithoutTerminator)
{
  ByteChunk chunk;
  EXPECT_EQ(chunk.PutStr("abc"), 7);
  const unsigned char expected[] = {3, 0, 0, 0, 'a', 'b', 'c'};
  ASSERT_EQ(chunk.Size(), 7);
  EXPECT_EQ(std::memcmp(chunk.GetBytes(), expected, sizeof expected), 0);
  WDL_String text;
  EXPECT_EQ(chunk.GetStr(&text, 0), 7);
  EXPECT_STREQ(text.Get(), "abc");
}

TEST(ByteChunk, GetStrNeverReadsPastTheChunk)
{
  struct Case
  {
    const char* what;
    int32_t storedLength;
    std::string bytes;  // behind the length
    int startPos;
    int expectedResult;
    const char* expectedText;
  };
  // The result follows the stored length, not the text obtained: length 10 over three bytes
  // returns 4 + 10 = 14 with empty text, and a zero byte cuts the text to "ab" while the result is
  // still 4 + 5 = 9. INT_MAX plus the 4 length bytes would overflow, so it returns -1 and leaves
  // the text alone, as do negative lengths and bad positions.
  const Case cases[] = {
      {"empty text", 0, "", 0, 4, ""},
      {"negative length", -1, "xyz", 0, -1, "unchanged"},
      {"length past the end", 10, "abc", 0, 14, ""},
      {"length that cannot be addressed", INT_MAX, "abc", 0, -1, "unchanged"},
      {"text cut at a zero byte", 5, std::string("ab\0cd", 5), 0, 9, "ab"},
      {"negative position", 3, "abc", -4, -1, "unchanged"},
      {"no room for the length", 3, "abc", 5, -1, "unchanged"},
  };
  for (const Case& c : cases)
  {
    ByteChunk chunk;
    PutLength(chunk, c.storedLength);
    PutRaw(chunk, c.bytes.data(), static_cast<int>(c.bytes.size()));
    WDL_String text("unchanged");
    EXPECT_EQ(chunk.GetStr(&text, c.startPos), c.expectedResult) << c.what;
    EXPECT_STREQ(text.Get(), c.expectedText) << c.what;
  }
}
