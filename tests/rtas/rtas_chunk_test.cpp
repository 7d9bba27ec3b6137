// The settings chunk: header, body, round trip, comparison and refusal of records that
// are not this plug-in's or whose size field does not fit the bytes handed over.
#include "NonFiniteValues.h"
#include "RtasFixture.h"
#include "fourcc.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kChunkId = FourCC("KV04");
// The header takes 56 bytes and each parameter one double: 56 + 8 * 14 = 168.
constexpr int32_t kRecordSize = 56 + 8 * TestPlug::kNumParams;

std::vector<unsigned char> SaveChunk(int32_t instance)
{
  // The 16 spare bytes let the reported length differ from the buffer's size; the record is then
  // cut to what was reported as written.
  std::vector<unsigned char> record(kRecordSize + 16);
  int32_t written = 0;
  EXPECT_EQ(DigiGetChunk(instance, kChunkId, record.data(), static_cast<int32_t>(record.size()), &written), DIGI_OK);
  record.resize(static_cast<size_t>(written));
  return record;
}

int32_t FieldAt(const std::vector<unsigned char>& record, size_t offset)
{
  int32_t value = 0;
  // Copied bytewise because an offset into a byte vector need not be a valid int32_t object. The
  // offset is not checked, so the record must reach at least four bytes past it.
  std::memcpy(&value, record.data() + offset, sizeof value);
  return value;
}

void SetFieldAt(std::vector<unsigned char>& record, size_t offset, int32_t value)
{
  std::memcpy(record.data() + offset, &value, sizeof value);
}

double BodyValue(const std::vector<unsigned char>& record, int paramIdx)
{
  double value = 0.0;
  // Parameter i starts at 56 + 8 * i, so parameter 3 is read from byte 80. The record has to hold
  // that far; a shortened one does not.
  std::memcpy(&value, record.data() + 56 + 8 * paramIdx, sizeof value);
  return value;
}

int32_t Restore(int32_t instance, const std::vector<unsigned char>& record)
{
  // The length passed is that of the vector, independent of the size field inside the record,
  // which lets a test make the two disagree.
  return DigiSetChunk(instance, kChunkId, record.data(), static_cast<int32_t>(record.size()));
}

int32_t ChangeCount(int32_t instance)
{
  int32_t count = 0;
  EXPECT_EQ(DigiGetChangeCount(instance, &count), DIGI_OK);
  return count;
}
}  // namespace

TEST_F(RtasFixture, OneChunkNamedByThePlugInIdentifier)
{
  const int32_t instance = Create();
  int32_t count = 0;
  ASSERT_EQ(DigiGetNumChunks(instance, &count), DIGI_OK);
  EXPECT_EQ(count, 1);
  int32_t id = 0;
  // Chunk indices start at 1, so with one chunk both 0 and 2 are out of range.
  ASSERT_EQ(DigiGetIndexedChunkId(instance, 1, &id), DIGI_OK);
  EXPECT_EQ(id, kChunkId);
  // A value that is no chunk identifier here, to show that a refused index leaves the output
  // alone.
  id = 7;
  EXPECT_EQ(DigiGetIndexedChunkId(instance, 0, &id), DIGI_ERR_WRONG_CHUNK);
  EXPECT_EQ(DigiGetIndexedChunkId(instance, 2, &id), DIGI_ERR_WRONG_CHUNK);
  EXPECT_EQ(id, 7);
  int32_t size = 0;
  ASSERT_EQ(DigiGetChunkSize(instance, kChunkId, &size), DIGI_OK);
  EXPECT_EQ(size, 168);
  EXPECT_EQ(DigiGetChunkSize(instance, FourCC("elck"), &size), DIGI_ERR_WRONG_CHUNK);
}

TEST_F(RtasFixture, ChunkHeaderAndBody)
{
  const int32_t instance = Create();
  // Set straight on the parameter, past the host controls, so the record has to show the plug-in's
  // own value.
  PlugOf(instance).GetParam(2)->value = 0.25;
  const std::vector<unsigned char> record = SaveChunk(instance);
  ASSERT_EQ(record.size(), 168u);
  EXPECT_EQ(FieldAt(record, 0), 168);
  EXPECT_EQ(FieldAt(record, 4), 1);
  EXPECT_EQ(FieldAt(record, 8), FourCC("Kevo"));
  EXPECT_EQ(FieldAt(record, 12), FourCC("KV04"));
  EXPECT_EQ(FieldAt(record, 16), FourCC("EFN1"));
  EXPECT_EQ(FieldAt(record, 20), kChunkId);
  EXPECT_EQ(record[24], 0);
  // Parameters 0 and 3 were not touched and appear with their defaults, -6.0 and 1.0.
  EXPECT_EQ(BodyValue(record, 0), -6.0);
  EXPECT_EQ(BodyValue(record, 2), 0.25);
  EXPECT_EQ(BodyValue(record, 3), 1.0);

  // 100 bytes hold the header but not the full 168-byte record.
  std::vector<unsigned char> small(100);
  int32_t written = 0;
  EXPECT_EQ(DigiGetChunk(instance, kChunkId, small.data(), 100, &written), DIGI_ERR_BUFFER_TOO_SMALL);
  // The same short buffer with a foreign identifier gives the other error, so the identifier is
  // judged before the room.
  EXPECT_EQ(DigiGetChunk(instance, FourCC("elck"), small.data(), 100, &written), DIGI_ERR_WRONG_CHUNK);
}

TEST_F(RtasFixture, ChunkRoundTripThroughTheHostControls)
{
  const int32_t instance = Create();
  TestPlug& plug = PlugOf(instance);
  plug.GetParam(2)->value = 0.5;
  plug.GetParam(3)->value = 0.0;
  plug.GetParam(5)->value = 0.7;
  const std::vector<unsigned char> record = SaveChunk(instance);

  int32_t equal = 0;
  ASSERT_EQ(DigiCompareChunk(instance, record.data(), static_cast<int32_t>(record.size()), &equal), DIGI_OK);
  EXPECT_EQ(equal, 1);

  // Every parameter drops to its minimum behind the controls' back. Parameter 2 goes from 0.5 to
  // -1.0, so the comparison can only notice by reading the live values.
  for (int i = 0; i < TestPlug::kNumParams; ++i) plug.GetParam(i)->value = plug.GetParam(i)->min;
  ASSERT_EQ(DigiCompareChunk(instance, record.data(), static_cast<int32_t>(record.size()), &equal), DIGI_OK);
  EXPECT_EQ(equal, 0);

  const int32_t changes = ChangeCount(instance);
  const int paramChanges = plug.paramChanges;
  ASSERT_EQ(Restore(instance, record), DIGI_OK);
  // A restore counts as one change for the host, however many parameters it sets.
  EXPECT_EQ(ChangeCount(instance), changes + 1);
  // Once from the state restore, once more from the host controls.
  EXPECT_EQ(plug.paramChanges, paramChanges + 2 * TestPlug::kNumParams);
  // The controls' echo leaves the restored values exact.
  EXPECT_EQ(ParamValue(instance, 2), 0.5);
  EXPECT_EQ(ParamValue(instance, 3), 0.0);
  EXPECT_NEAR(ParamValue(instance, 5), 0.7, 1e-9);
  EXPECT_NEAR(ParamValue(instance, 0), -6.0, 1e-7);
  int32_t controlValue = 0;
  ASSERT_EQ(DigiGetControlValue(instance, 4, &controlValue), DIGI_OK);
  // Control 4 belongs to parameter 2, an offset of two. 0.5 in the range -1 to 1 lies at 0.75 of
  // the way, and the same point between -2147483648 and 2147483647 is 1073741823.25, cut to a
  // whole number.
  EXPECT_EQ(controlValue, 1073741823);
  ASSERT_EQ(DigiCompareChunk(instance, record.data(), static_cast<int32_t>(record.size()), &equal), DIGI_OK);
  EXPECT_EQ(equal, 1);
}

TEST_F(RtasFixture, ChunkOfAnotherVersionIsRestored)
{
  const int32_t instance = Create();
  std::vector<unsigned char> record = SaveChunk(instance);
  // The fields at 4 and 16 may differ from what this plug-in writes; the ones at 8 and 12 may not,
  // as the refused cases show.
  SetFieldAt(record, 4, 7);
  SetFieldAt(record, 16, FourCC("EFN2"));
  EXPECT_EQ(Restore(instance, record), DIGI_OK);
}

TEST_F(RtasFixture, ShortBodyRestoresWhatItHolds)
{
  const int32_t instance = Create();
  PlugOf(instance).GetParam(0)->value = -20.0;
  std::vector<unsigned char> record = SaveChunk(instance);
  // Both parameters move away from the saved state, so the one that is restored can be told from
  // the one that is not.
  PlugOf(instance).GetParam(0)->value = -40.0;
  PlugOf(instance).GetParam(1)->value = -40.0;
  // What is left is the header and the value of parameter 0, 64 bytes. The size field has to
  // shrink too: left at 168 it would claim more than is handed over and the record would be
  // refused.
  record.resize(56 + 8);
  SetFieldAt(record, 0, 56 + 8);
  ASSERT_EQ(Restore(instance, record), DIGI_OK);
  EXPECT_NEAR(ParamValue(instance, 0), -20.0, 1e-6);
  EXPECT_NEAR(ParamValue(instance, 1), -40.0, 1e-6);

  // Starts at 1 so that the 0 expected below must have been written by the call.
  int32_t equal = 1;
  ASSERT_EQ(DigiCompareChunk(instance, record.data(), static_cast<int32_t>(record.size()), &equal), DIGI_OK);
  // A record that lacks values is not equal, even though the value it does hold was just restored.
  EXPECT_EQ(equal, 0);
}

// A damaged body may hold NaN or an infinity in any field. That parameter and its host
// control keep their values while the others restore, and the next chunk saved is finite
// and compares equal with the instance.
TEST_F(RtasFixture, NonFiniteBodyValueLeavesItsParameterAndControlAsTheyWere)
{
  const int32_t instance = Create();
  TestPlug& plug = PlugOf(instance);
  const std::vector<unsigned char> start = SaveChunk(instance);
  for (int i = 0; i < TestPlug::kNumParams; ++i) plug.GetParam(i)->value = plug.GetParam(i)->min;
  const std::vector<unsigned char> atMinimum = SaveChunk(instance);
  for (const NonFiniteValue& bad : kNonFiniteValues)
    for (int position = 0; position < TestPlug::kNumParams; ++position)
    {
      SCOPED_TRACE(std::string(bad.text) + " at " + std::to_string(position));
      // Each round starts from the defaults again. At position 0 the kept value is -6 while the
      // record offers -61 elsewhere in that range, so keeping and restoring give different
      // results.
      ASSERT_EQ(Restore(instance, start), DIGI_OK);
      const double kept = ParamValue(instance, position);
      int32_t keptControl = 0;
      ASSERT_EQ(DigiGetControlValue(instance, position + 2, &keptControl), DIGI_OK);
      std::vector<unsigned char> record = atMinimum;
      // Only this one field is overwritten; the other thirteen still hold their minimums.
      std::memcpy(record.data() + 56 + 8 * position, &bad.value, sizeof bad.value);
      ASSERT_EQ(Restore(instance, record), DIGI_OK);
      // NaN is equal to nothing, itself included, so a NaN that got through fails this comparison
      // too.
      for (int i = 0; i < TestPlug::kNumParams; ++i)
        EXPECT_EQ(ParamValue(instance, i), i == position ? kept : plug.GetParam(i)->min) << "param " << i;
      int32_t control = 0;
      // The control index is the parameter index plus 2, as when the control was read before the
      // restore.
      ASSERT_EQ(DigiGetControlValue(instance, position + 2, &control), DIGI_OK);
      EXPECT_EQ(control, keptControl);
      const std::vector<unsigned char> resaved = SaveChunk(instance);
      EXPECT_EQ(BodyValue(resaved, position), kept);
      int32_t equal = 0;
      ASSERT_EQ(DigiCompareChunk(instance, resaved.data(), static_cast<int32_t>(resaved.size()), &equal), DIGI_OK);
      EXPECT_EQ(equal, 1);
    }
}

// One way to spoil a valid record: write value at offset, then cut the record to length bytes.
// Both steps run for every case, so a case about length alone writes back the 168 that was there
// already.
struct RefusedCase
{
  const char* what;
  size_t offset;
  int32_t value;
  size_t length;
};

TEST_F(RtasFixture, RecordsThatAreNotThisPlugInsAreRefusedAndChangeNothing)
{
  const int32_t instance = Create();
  TestPlug& plug = PlugOf(instance);
  plug.GetParam(2)->value = 0.9;
  const std::vector<unsigned char> saved = SaveChunk(instance);
  // The live value now differs from the saved 0.9, so a record restored in spite of its refusal
  // would show.
  plug.GetParam(2)->value = -0.9;

  // The size cases sit at the limits: 55 is one below the 56-byte header and 169 one past the 168
  // bytes given.
  const RefusedCase cases[] = {
      {"size field below the header", 0, 55, saved.size()},
      {"size field of zero", 0, 0, saved.size()},
      {"negative size field", 0, -168, saved.size()},
      {"size field past the bytes handed over", 0, 169, saved.size()},
      {"bytes cut short", 0, 168, 100},
      {"fewer bytes than a header", 0, 168, 40},
      {"another maker", 8, FourCC("Digi"), saved.size()},
      {"another product", 12, FourCC("KV05"), saved.size()},
  };
  for (const RefusedCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    std::vector<unsigned char> record = saved;
    SetFieldAt(record, c.offset, c.value);
    // Cut after the write, since the shortest record, 40 bytes, still contains every offset used
    // here.
    record.resize(c.length);
    const int32_t changes = ChangeCount(instance);
    const int paramChanges = plug.paramChanges;
    EXPECT_EQ(Restore(instance, record), DIGI_ERR_WRONG_CHUNK);
    // Neither 0 nor 1, so any answer written along with the error is noticed.
    int32_t equal = 5;
    EXPECT_EQ(DigiCompareChunk(instance, record.data(), static_cast<int32_t>(record.size()), &equal),
              DIGI_ERR_WRONG_CHUNK);
    EXPECT_EQ(equal, 5);
    EXPECT_EQ(ParamValue(instance, 2), -0.9);
    EXPECT_EQ(ChangeCount(instance), changes);
    EXPECT_EQ(plug.paramChanges, paramChanges);
  }
  // Here the record itself is valid and only the identifier passed beside it is foreign.
  EXPECT_EQ(DigiSetChunk(instance, FourCC("elck"), saved.data(), static_cast<int32_t>(saved.size())),
            DIGI_ERR_WRONG_CHUNK);
  std::vector<unsigned char> otherChunk = saved;
  // DigiCompareChunk takes no identifier argument, so the one in the record at offset 20 is what
  // it can refuse.
  SetFieldAt(otherChunk, 20, FourCC("elck"));
  int32_t equal = 0;
  EXPECT_EQ(DigiCompareChunk(instance, otherChunk.data(), static_cast<int32_t>(otherChunk.size()), &equal),
            DIGI_ERR_WRONG_CHUNK);
  // The length is a plausible one, so the refusal is due to the null pointer.
  EXPECT_EQ(DigiSetChunk(instance, kChunkId, nullptr, 168), DIGI_ERR_WRONG_CHUNK);
  EXPECT_EQ(ParamValue(instance, 2), -0.9);
}

TEST_F(RtasFixture, ProcessRefusesASizeFieldBelowTheHeader)
{
  const int32_t instance = Create();
  std::vector<unsigned char> record = SaveChunk(instance);
  SetFieldAt(record, 0, 12);
  auto* chunk = reinterpret_cast<SFicPlugInChunk*>(record.data());
  // Called on the process itself, not through DigiSetChunk. No length is passed here, so the size
  // field is all the process has to go by, and 12 is below the 56-byte header.
  EXPECT_EQ(ProcessOf(instance).SetChunk(kChunkId, chunk), DIGI_ERR_WRONG_CHUNK);
}
