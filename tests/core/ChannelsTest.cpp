/*
 * Runs audio blocks through TestPlug the way a host adapter would and checks connections, scratch
 * buffers, bypass and the latency delay line. RunBlock sets the connections, attaches the host
 * buffers and then either processes or passes through, in that order, since each step relies on
 * the one before. The double-precision scratch buffers of the channel records sit between the
 * host's float buffers and the processing hook. NChanDelayLine is also tested alone, because
 * bypass with latency depends on its ring and write position.
 */
#include "TestPlug.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A block as the host adapter runs it: connections, attach, process or bypass.
void RunBlock(TestPlug& plug, int nHostIn, int nHostOut, float** inputs, float** outputs, int nFrames, bool bypassed)
{
  plug.SetInputChannelConnections(0, nHostIn, true);
  plug.SetInputChannelConnections(nHostIn, plug.NInChannels() - nHostIn, false);
  plug.SetOutputChannelConnections(0, nHostOut, true);
  plug.SetOutputChannelConnections(nHostOut, plug.NOutChannels() - nHostOut, false);
  // Attaching and processing share the channel records, so one lock covers both.
  WDL_MutexLock lock(plug.GetMutex());
  // All channels are named here even when the pointer arrays hold only the connected ones. Entries
  // of disconnected channels must therefore not be read.
  plug.AttachInputBuffers(0, plug.NInChannels(), inputs, nFrames);
  plug.AttachOutputBuffers(0, plug.NOutChannels(), outputs);
  plug.isBypassed = bypassed;
  if (bypassed)
    plug.PassThroughBuffers(0.0f, nFrames);
  else
    plug.ProcessBuffers(0.0f, nFrames);
}

// Writes a fixed value into every output, so the tests see what the hook produced.
class ConstantPlug : public TestPlug
{
public:
  using TestPlug::TestPlug;
  // The inputs are ignored, so an input sample found in an output can only have come through the
  // delay line.
  void ProcessDoubleReplacing(double**, double** outputs, int nFrames) override
  {
    ++processCalls;
    for (int ch = 0; ch < NOutChannels(); ++ch)
      for (int s = 0; s < nFrames; ++s) outputs[ch][s] = 1.5;
  }
};
}  // namespace

TEST(Channels, DefaultHookCopiesThrough)
{
  TestPlug plug;
  plug.SetBlockSize(16);
  // Outputs start at 9 so that a channel left unwritten is noticed.
  std::vector<float> in0{0.5f, -0.25f, 1.0f, 0.0f}, in1(4, 0.0f), out0(4, 9.0f), out1(4, 9.0f);
  float* inputs[] = {in0.data(), in1.data()};
  float* outputs[] = {out0.data(), out1.data()};
  RunBlock(plug, 2, 2, inputs, outputs, 4, false);
  EXPECT_EQ(out0, in0);
  EXPECT_EQ(out1, in1);
  EXPECT_EQ(plug.processCalls, 1);
}

TEST(Channels, OneHostInputOnTwoInputRecords)
{
  TestPlug plug;
  plug.SetBlockSize(8);
  std::vector<float> in0{1, 2, 3, 4}, out0(4), out1(4, 9.0f);
  float* inputs[] = {in0.data()};
  float* outputs[] = {out0.data(), out1.data()};
  RunBlock(plug, 1, 2, inputs, outputs, 4, false);
  EXPECT_TRUE(plug.IsInChannelConnected(0));
  EXPECT_FALSE(plug.IsInChannelConnected(1));
  // Index 2 lies past the last record and reads as not connected.
  EXPECT_FALSE(plug.IsInChannelConnected(2));
  // An unconnected input slot points at the record's own scratch buffer, which holds silence, so
  // the hook still gets a valid pointer.
  EXPECT_EQ(plug.inputSlots.Get()[1], plug.inChannels.Get(1)->scratch.Get());
  EXPECT_EQ(out0, in0);
  EXPECT_EQ(out1, std::vector<float>(4, 0.0f));
}

TEST(Channels, BypassWithoutLatencySkipsTheHook)
{
  TestPlug plug(0, "1-2", 0);
  plug.SetBlockSize(8);
  std::vector<float> in0{0.1f, 0.2f, 0.3f}, out0(3, 9.0f), out1(3, 9.0f);
  float* inputs[] = {in0.data()};
  float* outputs[] = {out0.data(), out1.data()};
  // Without latency the input is copied straight to the first output; the second output has no
  // matching input and is filled with zeros.
  RunBlock(plug, 1, 2, inputs, outputs, 3, true);
  EXPECT_EQ(plug.processCalls, 0);
  EXPECT_TRUE(plug.IsBypassed());
  EXPECT_EQ(out0, in0);
  EXPECT_EQ(out1, std::vector<float>(3, 0.0f));
}

TEST(Channels, BypassWithLatencyDelaysTheInputOverTheHook)
{
  // The last argument is a latency of two samples, which CreateDelayLine uses as the length of the
  // line.
  ConstantPlug plug(0, "1-2", 0, "", "", "", 2);
  plug.CreateDelayLine();
  plug.SetBlockSize(8);
  std::vector<float> in0{1, 2, 3, 4}, out0(4), out1(4);
  float* inputs[] = {in0.data()};
  float* outputs[] = {out0.data(), out1.data()};
  RunBlock(plug, 1, 2, inputs, outputs, 4, true);
  // The hook still runs in bypass when there is latency, and the delayed input then replaces its
  // result. Output 1 has no input to replace it and keeps the hook's 1.5.
  EXPECT_EQ(plug.processCalls, 1);
  EXPECT_EQ(out0, (std::vector<float>{0, 0, 1, 2}));
  EXPECT_EQ(out1, std::vector<float>(4, 1.5f));
}

TEST(Channels, ProcessingWithLatencyFeedsTheDelayLine)
{
  ConstantPlug plug(0, "1-1", 0, "", "", "", 2);
  plug.CreateDelayLine();
  plug.SetBlockSize(8);
  std::vector<float> in0{1, 2, 3}, out0(3);
  float* inputs[] = {in0.data()};
  float* outputs[] = {out0.data()};
  RunBlock(plug, 1, 1, inputs, outputs, 3, false);
  EXPECT_EQ(out0, std::vector<float>(3, 1.5f));
  // Three samples go into a ring of two: 1 and 2 fill it, then 3 overwrites 1 and the write
  // position ends at 1. The bypassed block that follows reads 2 and 3 from the ring, then its own
  // first sample 1.
  EXPECT_EQ(plug.delay->WritePos(), 1);
  RunBlock(plug, 1, 1, inputs, outputs, 3, true);
  EXPECT_EQ(out0, (std::vector<float>{2, 3, 1}));
}

TEST(Channels, ZeroFrameBlockCallsTheHook)
{
  TestPlug plug;
  // With zero frames the null buffers must not be touched, yet the hook is still called once.
  float* inputs[] = {nullptr, nullptr};
  float* outputs[] = {nullptr, nullptr};
  RunBlock(plug, 2, 2, inputs, outputs, 0, false);
  EXPECT_EQ(plug.processCalls, 1);
  EXPECT_EQ(plug.lastProcessFrames, 0);
  EXPECT_EQ(plug.outChannels.Get(0)->hostDest, nullptr);
}

TEST(Channels, OutputsAreNotClipped)
{
  ConstantPlug plug(0, "2-2", 0);
  plug.SetBlockSize(4);
  std::vector<float> in0(4), in1(4), out0(4), out1(4);
  float* inputs[] = {in0.data(), in1.data()};
  float* outputs[] = {out0.data(), out1.data()};
  RunBlock(plug, 2, 2, inputs, outputs, 4, false);
  // 1.5 lies above full scale and must reach the host unchanged.
  EXPECT_EQ(out0, std::vector<float>(4, 1.5f));
}

TEST(Channels, DisconnectedOutputGetsNoHostBuffer)
{
  TestPlug plug;
  plug.SetBlockSize(4);
  std::vector<float> in0{1, 1, 1, 1}, in1{2, 2, 2, 2}, out0(4);
  float* inputs[] = {in0.data(), in1.data()};
  float* outputs[] = {out0.data()};
  RunBlock(plug, 2, 1, inputs, outputs, 4, false);
  EXPECT_EQ(out0, in0);
  // The hook still writes the second channel, but its samples stay in the scratch buffer as the
  // host gave no buffer for it.
  const double* scratch = plug.outChannels.Get(1)->scratch.Get();
  EXPECT_EQ(std::vector<double>(scratch, scratch + 4), std::vector<double>(4, 2.0));
}

TEST(Channels, ConnectionRangesAreCutAtTheLastRecord)
{
  struct Case
  {
    int idx;
    int n;
    std::vector<bool> connected;
  };
  // Each range is cut to the two existing records: 5 channels from index 1 reach only record 1.
  // Zero and negative counts change nothing, and 1 + 0x7fffffff would overflow an int if the end
  // were simply added up.
  const Case cases[] = {{0, 2, {true, true}},   {1, 5, {false, true}},   {0, 0, {false, false}},
                        {2, 1, {false, false}}, {0, -1, {false, false}}, {1, 0x7fffffff, {false, true}}};
  for (const Case& c : cases)
  {
    TestPlug plug;
    plug.SetInputChannelConnections(c.idx, c.n, true);
    plug.SetOutputChannelConnections(c.idx, c.n, true);
    for (int i = 0; i < 2; ++i)
    {
      EXPECT_EQ(plug.IsInChannelConnected(i), c.connected[static_cast<size_t>(i)]) << c.idx << " " << c.n;
      EXPECT_EQ(plug.IsOutChannelConnected(i), c.connected[static_cast<size_t>(i)]) << c.idx << " " << c.n;
    }
  }
}

TEST(Channels, BlockSizeChangeClearsScratchSameSizeKeepsIt)
{
  TestPlug plug;
  plug.SetBlockSize(1024);
  std::vector<float> in0(1024, 0.75f), in1(1024, 0.25f), out0(1024), out1(1024);
  float* inputs[] = {in0.data(), in1.data()};
  float* outputs[] = {out0.data(), out1.data()};
  RunBlock(plug, 2, 2, inputs, outputs, 1024, false);
  // Setting the same size again must keep the samples of the last block; only a real change, as to
  // 512 below, resizes and clears the buffers.
  plug.SetBlockSize(1024);
  EXPECT_EQ(plug.inChannels.Get(0)->scratch.Get()[1023], 0.75);
  EXPECT_EQ(plug.outChannels.Get(1)->scratch.Get()[0], 0.25);
  plug.SetBlockSize(512);
  EXPECT_EQ(plug.GetBlockSize(), 512);
  for (int i = 0; i < 2; ++i)
  {
    EXPECT_EQ(plug.inChannels.Get(i)->scratch.GetSize(), 512);
    EXPECT_EQ(plug.outChannels.Get(i)->scratch.GetSize(), 512);
    EXPECT_EQ(plug.inChannels.Get(i)->scratch.Get()[0], 0.0);
    EXPECT_EQ(plug.outChannels.Get(i)->scratch.Get()[511], 0.0);
  }
}

TEST(Channels, ZeroScratchBuffersClearsEveryRecord)
{
  TestPlug plug;
  plug.SetBlockSize(4);
  std::vector<float> in0(4, 1.0f), in1(4, 1.0f), out0(4), out1(4);
  float* inputs[] = {in0.data(), in1.data()};
  float* outputs[] = {out0.data(), out1.data()};
  // The block leaves 1.0 in the scratch buffers, so the zeros checked below can only come from the
  // clearing call.
  RunBlock(plug, 2, 2, inputs, outputs, 4, false);
  plug.ZeroScratchBuffers();
  for (int i = 0; i < 2; ++i)
    for (int s = 0; s < 4; ++s)
    {
      EXPECT_EQ(plug.inChannels.Get(i)->scratch.Get()[s], 0.0);
      EXPECT_EQ(plug.outChannels.Get(i)->scratch.Get()[s], 0.0);
    }
}

TEST(Channels, SetLatencyResetsTheDelayLine)
{
  TestPlug plug(0, "2-2", 0);
  // No delay line exists yet, so this only stores the latency; the line created next takes its
  // length from it. Later calls pass the new length on and restart the ring at position 0.
  plug.SetLatency(4);
  EXPECT_EQ(plug.GetLatency(), 4);
  plug.CreateDelayLine();
  EXPECT_EQ(plug.delay->DelaySamples(), 4);
  plug.SetLatency(3);
  EXPECT_EQ(plug.GetLatency(), 3);
  EXPECT_EQ(plug.delay->DelaySamples(), 3);
  EXPECT_EQ(plug.delay->WritePos(), 0);
}

TEST(NChanDelayLine, DelaysByItsLengthAndSharesTheWritePosition)
{
  // Two inputs, one output and a delay of three: the second output has no ring to read and keeps
  // its 7s. Five samples move the shared write position to 5 mod 3 = 2.
  NChanDelayLine line(2, 1, 3);
  double in0[] = {1, 2, 3, 4, 5};
  double in1[] = {9, 9, 9, 9, 9};
  double out0[5] = {};
  double out1[5] = {7, 7, 7, 7, 7};
  double* inputs[] = {in0, in1};
  double* outputs[] = {out0, out1};
  line.ProcessBlock(inputs, outputs, 5);
  EXPECT_EQ(std::vector<double>(out0, out0 + 5), (std::vector<double>{0, 0, 0, 1, 2}));
  EXPECT_EQ(std::vector<double>(out1, out1 + 5), std::vector<double>(5, 7.0));
  EXPECT_EQ(line.WritePos(), 2);
}

TEST(NChanDelayLine, EveryChannelHasItsOwnRing)
{
  NChanDelayLine line(2, 2, 2);
  double in0[] = {1, 2, 3, 4};
  double in1[] = {-1, -2, -3, -4};
  double out0[4] = {};
  double out1[4] = {};
  double* inputs[] = {in0, in1};
  double* outputs[] = {out0, out1};
  line.ProcessBlock(inputs, outputs, 4);
  // Both channels advance together but return their own samples, so the signs must not mix.
  EXPECT_EQ(std::vector<double>(out0, out0 + 4), (std::vector<double>{0, 0, 1, 2}));
  EXPECT_EQ(std::vector<double>(out1, out1 + 4), (std::vector<double>{0, 0, -1, -2}));
}

TEST(NChanDelayLine, ADelayTooLongForMemoryKeepsTheRingsItHas)
{
  NChanDelayLine line(4, 4, 8);
  // The request is refused as a whole: the old length stays in force and the rings remain usable.
  line.SetDelay(0x7fffffff);
  EXPECT_EQ(line.DelaySamples(), 8);
  EXPECT_EQ(line.WritePos(), 0);
}

TEST(NChanDelayLine, FeedOnlyThenRead)
{
  NChanDelayLine line(1, 1, 2);
  double in[] = {1, 2};
  double* inputs[] = {in};
  // A null output array only feeds the ring; the stored samples come out in the next call.
  line.ProcessBlock(inputs, nullptr, 2);
  double next[] = {3, 4};
  double out[2] = {};
  double* nextInputs[] = {next};
  double* outputs[] = {out};
  line.ProcessBlock(nextInputs, outputs, 2);
  EXPECT_EQ(out[0], 1.0);
  EXPECT_EQ(out[1], 2.0);
  // Setting the delay empties the ring even when the length is unchanged, so the next two outputs
  // are silent.
  line.SetDelay(2);
  line.ProcessBlock(nextInputs, outputs, 2);
  EXPECT_EQ(out[0], 0.0);
  EXPECT_EQ(out[1], 0.0);
}

TEST(Channels, BlockSizeTheBuffersCannotHoldIsRefused)
{
  TestPlug plug;
  plug.SetBlockSize(64);
  plug.SetBlockSize(0x10000000);  // 2 GiB of doubles per record: more than a buffer may hold
  // A refused size leaves both the reported block size and the buffers of all four records at the
  // last accepted value.
  EXPECT_EQ(plug.GetBlockSize(), 64);
  for (int i = 0; i < 2; ++i)
  {
    EXPECT_EQ(plug.inChannels.Get(i)->scratch.GetSize(), 64);
    EXPECT_EQ(plug.outChannels.Get(i)->scratch.GetSize(), 64);
  }
}
