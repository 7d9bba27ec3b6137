/*
 * Checks how parameter values are saved to a byte chunk, restored from it and compared with it.
 * The body is a plain run of 8-byte doubles in parameter order, without a header or count, so the
 * reader relies on the plug-in's own parameter number. A restore returns the position behind the
 * last value, or -1 when the body is too short, and reports the parameters through OnParamChange,
 * which TestPlug collects in paramChanges. Saving and restoring count positions in bytes,
 * comparing counts them in doubles.
 */
#include "NonFiniteValues.h"
#include "TestPlug.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Every parameter a double from 0 to 1 with a distinct value.
void SetUpParams(TestPlug& plug)
{
  for (int i = 0; i < plug.NParams(); ++i)
  {
    IParam* param = plug.GetParam(i);
    param->InitDouble("p", 0.0, 0.0, 1.0, 0.01, "", "", 1.0);
    // Written directly, which leaves paramChanges empty, so that list later shows just what a
    // restore reported. With 14 parameters the largest value is 0.65, within the range.
    param->value = 0.05 * i;
  }
}

// Appends to the chunk and returns it, so the call can stand inside another call's arguments.
ByteChunk* Body(ByteChunk* chunk, const std::vector<double>& values)
{
  for (double v : values) chunk->Put(&v);
  return chunk;
}

std::vector<double> Values(const TestPlug& plug)
{
  std::vector<double> values;
  for (int i = 0; i < plug.NParams(); ++i) values.push_back(plug.GetParam(i)->value);
  return values;
}

std::vector<int> AllIndices(int n)
{
  std::vector<int> indices;
  for (int i = 0; i < n; ++i) indices.push_back(i);
  return indices;
}
}  // namespace

TEST(State, BodyIsOneLittleEndianDoublePerParameter)
{
  TestPlug plug;
  SetUpParams(plug);
  plug.GetParam(3)->value = 1.0;
  ByteChunk chunk;
  EXPECT_TRUE(plug.SerializeState(&chunk));
  ASSERT_EQ(chunk.Size(), 112);
  const unsigned char one[] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
  // Parameter 3 starts at byte 3 * 8 = 24, and 1.0 has its high bytes, 0x3F and 0xF0, at the end.
  EXPECT_EQ(std::memcmp(chunk.GetBytes() + 24, one, 8), 0);
  for (int i = 0; i < 14; ++i)
  {
    double stored;
    std::memcpy(&stored, chunk.GetBytes() + 8 * i, 8);
    EXPECT_EQ(stored, plug.GetParam(i)->value.load()) << i;
  }
}

TEST(State, SerializingAppendsBehindExistingBytes)
{
  TestPlug plug(2);
  ByteChunk chunk;
  const int32_t marker = 0x12345678;
  chunk.Put(&marker);
  EXPECT_TRUE(plug.SerializeParams(&chunk));
  EXPECT_EQ(chunk.Size(), 4 + 16);
  int32_t back = 0;
  chunk.Get(&back, 0);
  EXPECT_EQ(back, marker);
}

// A result of -1 does not mean that nothing changed: with five values the first five parameters
// are restored and the other nine keep theirs. A negative position is returned as it came, with
// nothing restored. In all these cases the 14 change notices still arrive.
TEST(State, RestoreOfShortLongAndNegativePositionBodies)
{
  struct Case
  {
    const char* what;
    int nValues;
    int trailingBytes;
    int startPos;
    int expectedResult;
    int expectedRestored;  // parameters 0 .. expectedRestored - 1 take the body's values
  };
  const Case cases[] = {
      {"whole body", 14, 0, 0, 112, 14},
      {"three trailing bytes", 14, 3, 0, 112, 14},
      {"five values", 5, 0, 0, -1, 5},
      {"empty body", 0, 0, 0, -1, 0},
      {"seven bytes", 0, 7, 0, -1, 0},
      {"negative position", 14, 0, -8, -8, 0},
      {"position past the end", 14, 0, 200, -1, 0},
  };
  for (const Case& c : cases)
  {
    TestPlug plug;
    SetUpParams(plug);
    const std::vector<double> before = Values(plug);
    std::vector<double> body;
    // These run from 0.9 down to 0.77, above the starting values of at most 0.65, so a restored
    // parameter cannot be mistaken for an untouched one.
    for (int i = 0; i < c.nValues; ++i) body.push_back(0.9 - 0.01 * i);
    ByteChunk chunk;
    Body(&chunk, body);
    chunk.Resize(chunk.Size() + c.trailingBytes);
    EXPECT_EQ(plug.UnserializeState(&chunk, c.startPos), c.expectedResult) << c.what;
    for (int i = 0; i < 14; ++i)
    {
      const double expected = i < c.expectedRestored ? body[static_cast<size_t>(i)] : before[static_cast<size_t>(i)];
      EXPECT_EQ(plug.GetParam(i)->value, expected) << c.what << " param " << i;
    }
    EXPECT_EQ(plug.paramChanges, AllIndices(14)) << c.what;
  }
}

// A damaged body may hold NaN or an infinity in any field. That parameter keeps its value
// while the others restore, and the state then saves finite and compares equal again.
TEST(State, NonFiniteStoredValueLeavesItsParameterAsItWas)
{
  for (const NonFiniteValue& bad : kNonFiniteValues)
    for (int position = 0; position < 14; ++position)
    {
      SCOPED_TRACE(std::string(bad.text) + " at " + std::to_string(position));
      TestPlug plug;
      SetUpParams(plug);
      std::vector<double> body;
      for (int i = 0; i < 14; ++i) body.push_back(0.9 - 0.01 * i);
      std::vector<double> expected = body;
      // Must be read before the restore, as it is the value the parameter has to keep.
      expected[static_cast<size_t>(position)] = plug.GetParam(position)->value;
      body[static_cast<size_t>(position)] = bad.value;
      ByteChunk chunk;
      // The rejected field still counts as read, so the end position is the full 14 * 8 = 112.
      EXPECT_EQ(plug.UnserializeState(Body(&chunk, body), 0), 112);
      EXPECT_EQ(Values(plug), expected);
      EXPECT_EQ(plug.paramChanges, AllIndices(14));
      ByteChunk saved;
      ASSERT_TRUE(plug.SerializeState(&saved));
      EXPECT_TRUE(plug.CompareState(saved.GetBytes(), 0));
    }
}

TEST(State, RestoreFromAStartPosition)
{
  TestPlug plug(2);
  SetUpParams(plug);
  ByteChunk chunk;
  Body(&chunk, {0.1, 0.2, 0.3});
  // The start is a byte position: 8 skips the 0.1, and two doubles later the end is 24.
  EXPECT_EQ(plug.UnserializeParams(&chunk, 8, false), 24);
  EXPECT_EQ(Values(plug), (std::vector<double>{0.2, 0.3}));
}

// Values outside the range go to the nearest limit, 7.0 to 1.0 and -100.0 to -61.0. Values inside
// it stay exact: the enum keeps 0.7, and -3.33 is not moved to the step of 0.1.
TEST(State, RestoreClampsWithoutRounding)
{
  TestPlug plug(3);
  plug.GetParam(0)->InitDouble("gain", 0.0, 0.0, 1.0, 0.1, "", "", 1.0);
  plug.GetParam(1)->InitEnum("mode", 0, 2, "", "");
  plug.GetParam(2)->InitDouble("level", 0.0, -61.0, 0.0, 0.1, "", "", 1.0);
  ByteChunk chunk;
  Body(&chunk, {7.0, 0.7, -100.0});
  EXPECT_EQ(plug.UnserializeState(&chunk, 0), 24);
  EXPECT_EQ(Values(plug), (std::vector<double>{1.0, 0.7, -61.0}));
  ByteChunk list;
  Body(&list, {0.5, 1.7, -3.33});
  // Set up again with 3, so that 1.7 lies within the range and is not clamped.
  plug.GetParam(1)->InitEnum("mode", 0, 3, "", "");
  EXPECT_EQ(plug.UnserializeState(&list, 0), 24);
  EXPECT_EQ(Values(plug), (std::vector<double>{0.5, 1.7, -3.33}));
}

TEST(State, OnlyFlaggedKeepsUnflaggedValuesButAdvances)
{
  TestPlug plug(3);
  SetUpParams(plug);
  plug.GetParam(1)->inFlaggedState = false;
  ByteChunk chunk;
  Body(&chunk, {0.7, 0.8, 0.9});
  // The unflagged parameter keeps 0.05, but its 8 bytes are passed over. Otherwise parameter 2
  // would receive 0.8 instead of 0.9.
  EXPECT_EQ(plug.UnserializeState_New(&chunk, 0, true), 24);
  EXPECT_EQ(Values(plug), (std::vector<double>{0.7, 0.05, 0.9}));
  EXPECT_EQ(plug.UnserializeState_New(&chunk, 0, false), 24);
  EXPECT_EQ(Values(plug), (std::vector<double>{0.7, 0.8, 0.9}));
}

TEST(State, RestoreRunsOnParamChangeUnderTheRecursiveMutex)
{
  // OnParamChange of the test plug-in takes the mutex again, as the plug-in does; a
  // restore that did not hold a recursive mutex would deadlock or fail here.
  TestPlug plug(4);
  SetUpParams(plug);
  ByteChunk chunk;
  Body(&chunk, {0.1, 0.2, 0.3, 0.4});
  {
    // Holding the mutex here means the restore takes it again on the same thread.
    WDL_MutexLock outer(plug.GetMutex());
    EXPECT_EQ(plug.UnserializeState(&chunk, 0), 32);
  }
  EXPECT_EQ(plug.paramChanges, AllIndices(4));
}

TEST(State, NoParameters)
{
  TestPlug plug(0);
  ByteChunk chunk;
  EXPECT_TRUE(plug.SerializeParams(&chunk));
  EXPECT_EQ(chunk.Size(), 0);
  // With nothing to read, the start position comes back unchanged although it lies behind the end
  // of the empty chunk. The null data below likewise compares equal because no value is looked at.
  EXPECT_EQ(plug.UnserializeParams(&chunk, 5, false), 5);
  EXPECT_TRUE(plug.CompareState(nullptr, 0));
}

TEST(State, CompareStateUsesSinglePrecisionTolerance)
{
  struct Case
  {
    double stored;
    bool equal;
  };
  // A difference of 0.000005 still counts as equal and one of 0.00002 does not, so the limit lies
  // between them.
  const Case cases[] = {{0.5, true}, {0.500001, true}, {0.499995, true}, {0.50002, false}, {0.4999, false}};
  for (const Case& c : cases)
  {
    TestPlug plug(2);
    SetUpParams(plug);
    plug.GetParam(0)->value = 0.5;
    ByteChunk chunk;
    // The second value matches exactly, leaving the first to decide the result.
    Body(&chunk, {c.stored, plug.GetParam(1)->value});
    EXPECT_EQ(plug.CompareState(chunk.GetBytes(), 0), c.equal) << c.stored;
  }
}

TEST(State, CompareStateCountsTheStartInDoubles)
{
  TestPlug plug(2);
  SetUpParams(plug);
  ByteChunk chunk;
  Body(&chunk, {99.0, 0.0, 0.05});
  // Start 1 skips one double, the 99.0, where a restore would need byte position 8.
  EXPECT_TRUE(plug.CompareState(chunk.GetBytes(), 1));
  EXPECT_FALSE(plug.CompareState(chunk.GetBytes(), 0));
  // The stored doubles need no alignment.
  std::vector<unsigned char> unaligned(1 + 16);
  std::memcpy(unaligned.data() + 1, chunk.GetBytes() + 8, 16);
  EXPECT_TRUE(plug.CompareState(unaligned.data() + 1, 0));
}

TEST(State, CompareStateRefusesANegativeStartAndNoData)
{
  TestPlug plug(2);
  ByteChunk chunk;
  Body(&chunk, {0.0, 0.0, 0.0});
  // The pointer is moved on by one double, so index -1 would still lie inside the chunk. The
  // refusal comes from the sign, not from unreadable data.
  EXPECT_FALSE(plug.CompareState(chunk.GetBytes() + 8, -1));
  EXPECT_FALSE(plug.CompareState(nullptr, 0));
}

// A body of raw doubles is not accepted as equal once the state is kept as XML text.
TEST(State, XmlModeNeverComparesEqual)
{
  TestPlug plug(2);
  plug.xmlParamState = true;
  ByteChunk chunk;
  Body(&chunk, {0.0, 0.0});
  EXPECT_FALSE(plug.CompareState(chunk.GetBytes(), 0));
}
