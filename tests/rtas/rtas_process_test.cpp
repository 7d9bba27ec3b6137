// The process: host controls and their conversions, initialisation, automation, bypass,
// the render path, idle, meter and views.
#include "CPlugInView.h"
#include "FicHostEngine.h"
#include "IPlugDigiView.h"
#include "RtasFixture.h"
#include "TestControl.h"
#include "TestGraphics.h"
#include "fourcc.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

namespace
{
// Controls are numbered from 1 and the master bypass takes the first number, so a parameter's
// control is its index plus 2. Control values span the signed 32-bit range, with kBypassOff at the
// bottom and kBypassOn at the top, whatever the parameter's own range is.
constexpr int32_t kThresholdControl = 4;  // parameter 2, -1 .. 1
constexpr int32_t kTypeControl = 5;       // parameter 3, "Continuous" / "Clipping"

// EXPECT is used because a gtest ASSERT cannot appear in a function that returns a value. A failed
// call is recorded and the caller goes on with the info as it stands.
DigiControlInfo InfoOf(int32_t instance, int32_t control)
{
  DigiControlInfo info{};
  EXPECT_EQ(DigiGetControlInfo(instance, control, &info), DIGI_OK);
  return info;
}

std::string ListText(int32_t instance, int32_t control, int32_t index)
{
  char text[64] = {};
  EXPECT_EQ(DigiGetControlListText(instance, control, index, text, sizeof text), DIGI_OK);
  return text;
}
}  // namespace

TEST_F(RtasFixture, MasterBypassIsControlOne)
{
  const int32_t instance = Create();
  int32_t count = 0;
  ASSERT_EQ(DigiGetControlCount(instance, &count), DIGI_OK);
  // The bypass is the one control that has no parameter behind it.
  EXPECT_EQ(count, 1 + TestPlug::kNumParams);
  const DigiControlInfo bypass = InfoOf(instance, 1);
  EXPECT_EQ(bypass.id, FourCC("bypa"));
  // One string carries four forms of the name, separated by newlines and each shorter than the one
  // before.
  EXPECT_STREQ(bypass.name, "Master Bypass\nMastrByp\nMByp\nByp");
  EXPECT_EQ(bypass.kind, DIGI_CONTROL_ON_OFF);
  EXPECT_EQ(bypass.defaultValue, kBypassOff);
  EXPECT_EQ(bypass.automatable, 1);
  EXPECT_EQ(bypass.listCount, 2);
  EXPECT_EQ(ListText(instance, 1, 0), "Off");
  EXPECT_EQ(ListText(instance, 1, 1), "On");
  EXPECT_EQ(ProcessOf(instance).GetMasterBypassControlIndex(), 1);
}

TEST_F(RtasFixture, ParameterIIsControlIPlusTwo)
{
  const int32_t instance = Create();
  const char* names[] = {"Dry", "Wet", "Threshold", "Sonification Type", "Decay", "Dummy1"};
  for (int i = 0; i < TestPlug::kNumParams; ++i)
  {
    const DigiControlInfo info = InfoOf(instance, i + 2);
    // Adding i changes the last character of the code: the space plus 1 is '!', so parameter 1,
    // which is control 3, has the id " ld!" checked below.
    EXPECT_EQ(info.id, FourCC(" ld ") + i);
    if (i < 6)
    {
      EXPECT_STREQ(info.name, names[i]);
    }
    EXPECT_EQ(info.automatable, 1);
  }
  EXPECT_EQ(InfoOf(instance, 3).id, FourCC(" ld!"));

  const DigiControlInfo threshold = InfoOf(instance, kThresholdControl);
  EXPECT_EQ(threshold.kind, DIGI_CONTROL_LINEAR);
  EXPECT_EQ(threshold.minimum, -1.0);
  EXPECT_EQ(threshold.maximum, 1.0);
  EXPECT_EQ(threshold.step, 0.01);

  const DigiControlInfo type = InfoOf(instance, kTypeControl);
  EXPECT_EQ(type.kind, DIGI_CONTROL_LIST);
  EXPECT_EQ(type.listCount, 2);
  // With two entries the top control value stands for the last one, so the default is "Clipping".
  EXPECT_EQ(type.defaultValue, kBypassOn);
  EXPECT_EQ(ListText(instance, kTypeControl, 0), "Continuous");
  EXPECT_EQ(ListText(instance, kTypeControl, 1), "Clipping");

  DigiControlInfo info{};
  // Control 0 does not exist because numbering starts at 1, and 16 lies past the last control. An
  // unknown instance is reported with a different error from an unknown control.
  EXPECT_EQ(DigiGetControlInfo(instance, 0, &info), DIGI_ERR_BAD_CONTROL);
  EXPECT_EQ(DigiGetControlInfo(instance, 16, &info), DIGI_ERR_BAD_CONTROL);
  EXPECT_EQ(DigiGetControlInfo(instance + 1, 1, &info), DIGI_ERR_NO_PROCESS);
  char text[8];
  EXPECT_EQ(DigiGetControlListText(instance, kTypeControl, 2, text, sizeof text), DIGI_ERR_BAD_INDEX);
  // "Continuous" does not fit in 4 bytes, and the call reports that instead of succeeding with a
  // shortened text.
  EXPECT_EQ(DigiGetControlListText(instance, kTypeControl, 0, text, 4), DIGI_ERR_BUFFER_TOO_SMALL);
}

TEST_F(RtasFixture, HostAutomationConvertsControlValuesToParameterValues)
{
  const int32_t instance = Create();
  int32_t value = 0;
  ASSERT_EQ(DigiSetControlValue(instance, kThresholdControl, 0), DIGI_OK);
  ASSERT_EQ(DigiControlValueFromNumber(instance, kThresholdControl, 0.5, &value), DIGI_OK);
  // 0.5 lies at 0.75 of the range -1 .. 1. 0.75 * 4294967295 - 2147483648 = 1073741823.25, which
  // is stored without its fraction.
  EXPECT_EQ(value, 1073741823);
  // Taken after the first set, so that only the second one is counted.
  const int changesBefore = PlugOf(instance).paramChanges;
  ASSERT_EQ(DigiSetControlValue(instance, kThresholdControl, value), DIGI_OK);
  // The fraction lost in the integer control value shows up here: converting 1073741823 back gives
  // slightly less than 0.5.
  EXPECT_NEAR(ParamValue(instance, 2), 0.49999999988, 1e-11);
  EXPECT_EQ(PlugOf(instance).paramChanges, changesBefore + 1);

  ASSERT_EQ(DigiSetControlValue(instance, kThresholdControl, 0), DIGI_OK);
  // The signed range has no exact middle. Control value 0 is 2147483648 steps above the bottom out
  // of 4294967295, just over half, so the parameter lands slightly above zero.
  EXPECT_NEAR(ParamValue(instance, 2), 2.33e-10, 1e-12);

  ASSERT_EQ(DigiSetControlValue(instance, kTypeControl, kBypassOff), DIGI_OK);
  // For a list the parameter holds the entry's index, so the bottom control value selects entry 0.
  EXPECT_EQ(ParamValue(instance, 3), 0.0);
  int32_t stored = 0;
  ASSERT_EQ(DigiGetControlValue(instance, kTypeControl, &stored), DIGI_OK);
  EXPECT_EQ(stored, kBypassOff);
  EXPECT_EQ(DigiSetControlValue(instance, 99, 0), DIGI_ERR_BAD_CONTROL);
}

TEST_F(RtasFixture, IntParametersUseDiscreteControlsAndClampIntoTheirRange)
{
  // Has to come before Create, which builds the plug-in with the layout chosen here.
  TestPlug::SetNextLayout(TestPlug::Layout::MixedKinds);
  const int32_t instance = Create();
  const DigiControlInfo level = InfoOf(instance, 2);
  EXPECT_EQ(level.kind, DIGI_CONTROL_DISCRETE);
  EXPECT_EQ(level.minimum, -61.0);
  EXPECT_EQ(level.maximum, 0.0);
  int32_t value = 0;
  ASSERT_EQ(DigiControlValueFromNumber(instance, 2, -61.0, &value), DIGI_OK);
  EXPECT_EQ(value, kBypassOff);
  ASSERT_EQ(DigiControlValueFromNumber(instance, 2, 0.0, &value), DIGI_OK);
  EXPECT_EQ(value, kBypassOn);
  ASSERT_EQ(DigiSetControlValue(instance, 2, 0), DIGI_OK);
  // Control value 0 is just above the middle: -61 + 61 * 0.5000000001 is about -30.49999999, and
  // the parameter receives the whole number -30.
  EXPECT_EQ(ParamValue(instance, 0), -30.0);

  EXPECT_EQ(InfoOf(instance, 3).kind, DIGI_CONTROL_LIST);
  EXPECT_EQ(ListText(instance, 3, 1), "on");

  // Parameter 2 spans 0.5 .. 2.5; its control spans 0 .. 2, and 0 is stored clamped.
  const DigiControlInfo fraction = InfoOf(instance, 4);
  EXPECT_EQ(fraction.minimum, 0.0);
  EXPECT_EQ(fraction.maximum, 2.0);
  ASSERT_EQ(DigiSetControlValue(instance, 4, kBypassOff), DIGI_OK);
  // The bottom of the control means 0, which is below the parameter's minimum, so 0.5 is stored.
  EXPECT_EQ(ParamValue(instance, 2), 0.5);
  ASSERT_EQ(DigiSetControlValue(instance, 4, kBypassOn), DIGI_OK);
  // The control ends at 2, so its top value gives 2.0 and not the parameter's maximum of 2.5.
  EXPECT_EQ(ParamValue(instance, 2), 2.0);

  // Parameter 3 of this layout is closed to automation; the bypass control stays automatable
  // regardless.
  EXPECT_EQ(InfoOf(instance, 5).automatable, 0);
  EXPECT_EQ(InfoOf(instance, 1).automatable, 1);
}

// A parameter holding NaN, an infinity or a number too large for a 32-bit integer still
// gives its host control a defined value: NaN the bottom, the others the end they lie beyond.
TEST_F(RtasFixture, EveryParameterValueGivesADefinedControlValue)
{
  const int32_t instance = Create();
  TestPlug& plug = PlugOf(instance);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Converting a NaN or an out-of-range double to an integer is undefined in C++, so these cases
  // need handling before the cast. 3e9 is finite but already exceeds 2147483647. The sign of a NaN
  // makes no difference.
  const std::pair<double, long> cases[] = {{nan, kBypassOff},  {-nan, kBypassOff}, {inf, kBypassOn},
                                           {-inf, kBypassOff}, {1e300, kBypassOn}, {-1e300, kBypassOff},
                                           {3e9, kBypassOn},   {-3e9, kBypassOff}};
  for (const int paramIdx : {2, 3})  // a linear control, a list control
    for (const auto& [number, expected] : cases)
    {
      // Written straight to the field, so the odd number reaches the conversion exactly as given.
      plug.GetParam(paramIdx)->value = number;
      long controlValue = 0;
      ASSERT_TRUE(plug.ControlValueOfParam(paramIdx, &controlValue));
      EXPECT_EQ(controlValue, expected) << "parameter " << paramIdx << " holding " << number;
    }
}

TEST_F(RtasFixture, InitialisationPrimesThePlugIn)
{
  const int32_t instance = Create();
  TestPlug& plug = PlugOf(instance);
  EXPECT_EQ(plug.GetSampleRate(), 48000.0);
  EXPECT_EQ(plug.GetBlockSize(), kMaxBlock);
  // Creating an instance resets the plug-in exactly once.
  EXPECT_EQ(plug.resetCalls, 1);
  EXPECT_EQ(plug.NPresets(), 1);
  // The cast gives the IPlugProcess base pointer, the type in which the plug-in holds its process.
  EXPECT_EQ(plug.GetProcess(), static_cast<IPlugProcess*>(&ProcessOf(instance)));
  // Channel indexes start at 0, so this is the second input. Both second channels count as
  // connected before a block has been rendered.
  EXPECT_TRUE(plug.IsInChannelConnected(1));
  EXPECT_TRUE(plug.IsOutChannelConnected(1));
  int32_t frames = 0;
  ASSERT_EQ(DigiGetMaxBlockSize(instance, &frames), DIGI_OK);
  EXPECT_EQ(frames, kMaxBlock);
}

TEST_F(RtasFixture, NoLargestBlockFromTheHostMeans32)
{
  // The second argument is the largest block size. When the host gives 0, the instance settles on
  // 32 and holds the host to it: 33 frames are refused and 32 are accepted.
  const int32_t instance = Create(0, 0);
  EXPECT_EQ(PlugOf(instance).GetBlockSize(), 32);
  StereoBlock block(33);
  EXPECT_EQ(DigiRender(instance, block.inputs, block.outputs, 33, 2, 2), DIGI_ERR_BAD_ARGUMENT);
  EXPECT_EQ(DigiRender(instance, block.inputs, block.outputs, 32, 2, 2), DIGI_OK);
}

TEST_F(RtasFixture, InstanceErrors)
{
  int32_t instance = 0;
  EXPECT_EQ(DigiCreateInstance(1, kSampleRate, kMaxBlock, 0, &instance), DIGI_ERR_BAD_EFFECT_TYPE);
  EXPECT_EQ(DigiCreateInstance(0, 0, kMaxBlock, 0, &instance), DIGI_ERR_BAD_ARGUMENT);
  // 8 is not an accepted instance flag, and unknown flags fail the call instead of being ignored.
  EXPECT_EQ(DigiCreateInstance(0, kSampleRate, kMaxBlock, 8, &instance), DIGI_ERR_BAD_ARGUMENT);
  EXPECT_EQ(DigiCreateInstance(0, kSampleRate, kMaxBlock, 0, nullptr), DIGI_ERR_BAD_ARGUMENT);

  TestPlug::SetNextLayout(TestPlug::Layout::ThrowingReset);
  // An exception thrown while the plug-in resets must not cross the C interface, so it comes back
  // as an error code.
  EXPECT_EQ(DigiCreateInstance(0, kSampleRate, kMaxBlock, 0, &instance), DIGI_ERR_UNEXPECTED);
  // Back to the normal layout, otherwise the Create below could meet the throwing reset again.
  TestPlug::SetNextLayout(TestPlug::Layout::Quorlin);

  instance = Create();
  EXPECT_EQ(DigiFreeInstance(instance), DIGI_OK);
  EXPECT_EQ(DigiFreeInstance(instance), DIGI_ERR_NO_PROCESS);
  const int32_t reused = Create();
  // A new instance does not take over the number just freed, so a host still holding the old
  // number gets DIGI_ERR_NO_PROCESS and not somebody else's process.
  EXPECT_NE(reused, instance);
  int32_t count = 0;
  EXPECT_EQ(DigiGetControlCount(instance, &count), DIGI_ERR_NO_PROCESS);
  EXPECT_EQ(DigiGetControlCount(-1, &count), DIGI_ERR_NO_PROCESS);
}

TEST_F(RtasFixture, RenderRunsTheBlockThroughThePlugIn)
{
  const int32_t instance = Create();
  // The smallest block, an odd size and the largest size allowed.
  for (int frames : {1, 17, kMaxBlock})
  {
    StereoBlock block(frames);
    ASSERT_EQ(DigiRender(instance, block.inputs, block.outputs, frames, 2, 2), DIGI_OK);
    for (int s = 0; s < frames; ++s)
    {
      // The test plug-in doubles its input, so output that was merely copied or left unwritten
      // would not match.
      EXPECT_FLOAT_EQ(block.outLeft[s], 2.0f * block.left[s]);
      EXPECT_FLOAT_EQ(block.outRight[s], 2.0f * block.right[s]);
    }
    EXPECT_EQ(PlugOf(instance).lastFrames, frames);
  }
}

TEST_F(RtasFixture, BlockOfNoFramesCallsTheHookAndWritesNothing)
{
  const int32_t instance = Create();
  StereoBlock block(0);
  ASSERT_EQ(DigiRender(instance, block.inputs, block.outputs, 0, 2, 2), DIGI_OK);
  // The plug-in is still called for an empty block and sees a count of 0.
  EXPECT_EQ(PlugOf(instance).lastFrames, 0);
  // StereoBlock keeps a readable first sample even for 0 frames, so the untouched marker can be
  // checked.
  EXPECT_EQ(block.outLeft[0], StereoBlock::kMarker);
}

TEST_F(RtasFixture, ConnectedCountsComeFromTheHostEveryBlock)
{
  const int32_t instance = Create();
  TestPlug& plug = PlugOf(instance);
  StereoBlock full(4);
  ASSERT_EQ(DigiRender(instance, full.inputs, full.outputs, 4, 2, 2), DIGI_OK);
  // Leaves the right channel's samples as the last block the second input took.
  EXPECT_FLOAT_EQ(plug.firstSampleOfInput1, full.right[0]);

  // One input, one output: the second input presents its scratch (the last block it
  // took), the second output writes no host buffer.
  StereoBlock half(4);
  ASSERT_EQ(DigiRender(instance, half.inputs, half.outputs, 4, 1, 1), DIGI_OK);
  EXPECT_FALSE(plug.IsInChannelConnected(1));
  EXPECT_FALSE(plug.IsOutChannelConnected(1));
  EXPECT_FLOAT_EQ(half.outLeft[0], 2.0f * half.left[0]);
  EXPECT_EQ(half.outRight[0], StereoBlock::kMarker);
  EXPECT_EQ(ProcessOf(instance).GetNumInputs(), 1);

  // No inputs at all is a valid call, whereas more than the type's two channels or a negative
  // count is an error.
  ASSERT_EQ(DigiRender(instance, full.inputs, full.outputs, 4, 0, 2), DIGI_OK);
  EXPECT_FALSE(plug.IsInChannelConnected(0));

  EXPECT_EQ(DigiRender(instance, full.inputs, full.outputs, 4, 3, 2), DIGI_ERR_BAD_ARGUMENT);
  EXPECT_EQ(DigiRender(instance, full.inputs, full.outputs, 4, 2, -1), DIGI_ERR_BAD_ARGUMENT);
  EXPECT_EQ(DigiRender(instance, nullptr, full.outputs, 4, 2, 2), DIGI_ERR_BAD_ARGUMENT);
  // Each channel that is counted as connected needs a buffer; a null entry among them fails the
  // whole call.
  float* missing[2] = {full.left.data(), nullptr};
  EXPECT_EQ(DigiRender(instance, missing, full.outputs, 4, 2, 2), DIGI_ERR_BAD_ARGUMENT);
  EXPECT_EQ(DigiRender(instance, full.inputs, full.outputs, -1, 2, 2), DIGI_ERR_BAD_ARGUMENT);
  EXPECT_EQ(DigiRender(instance + 1, full.inputs, full.outputs, 4, 2, 2), DIGI_ERR_NO_PROCESS);
}

TEST_F(RtasFixture, MasterBypassPassesInputsThroughWhileAutomationGoesOn)
{
  const int32_t instance = Create();
  TestPlug& plug = PlugOf(instance);
  ASSERT_EQ(DigiSetControlValue(instance, 1, kBypassOn), DIGI_OK);
  EXPECT_TRUE(ProcessOf(instance).IsRTASBypassed());
  const int blocksBefore = plug.blocks;
  StereoBlock block(8);
  ASSERT_EQ(DigiRender(instance, block.inputs, block.outputs, 8, 2, 2), DIGI_OK);
  // Bypassed output is compared exactly, because the samples are copied and not computed.
  EXPECT_EQ(block.outLeft, block.left);
  EXPECT_EQ(block.outRight, block.right);
  // The plug-in's own block code does not run while bypassed, yet it is told about the bypass, as
  // the next check shows.
  EXPECT_EQ(plug.blocks, blocksBefore);
  EXPECT_TRUE(plug.IsBypassed());

  const int changesBefore = plug.paramChanges;
  ASSERT_EQ(DigiSetControlValue(instance, kThresholdControl, 0), DIGI_OK);
  // Parameter changes still arrive during bypass, so the plug-in is up to date when it is switched
  // back in.
  EXPECT_EQ(plug.paramChanges, changesBefore + 1);

  ASSERT_EQ(DigiSetControlValue(instance, 1, kBypassOff), DIGI_OK);
  ASSERT_EQ(DigiRender(instance, block.inputs, block.outputs, 8, 2, 2), DIGI_OK);
  EXPECT_FLOAT_EQ(block.outLeft[0], 2.0f * block.left[0]);
  EXPECT_FALSE(plug.IsBypassed());
}

TEST_F(RtasFixture, EditorChangesReachTheHostControlWithTouchAndRelease)
{
  const int32_t instance = Create();
  TestPlug& plug = PlugOf(instance);
  plug.BeginInformHostOfParamChange(2);
  // Begin and End form a pair that raises and lowers the touch count. An End left out would keep
  // the control touched.
  EXPECT_EQ(InfoOf(instance, kThresholdControl).touchCount, 1);
  {
    // The plug-in's mutex covers both the write to the parameter and its notification, and the
    // inner block releases it before the gesture ends.
    WDL_MutexLock lock(plug.GetMutex());
    plug.GetParam(2)->value = 0.5;
    // The number passed here has no effect: the control value comes from the parameter itself, so
    // -123.0 does not show up and 0.5 gives 1073741823 below.
    plug.InformHostOfParamChange(2, -123.0);
  }
  plug.EndInformHostOfParamChange(2);
  EXPECT_EQ(InfoOf(instance, kThresholdControl).touchCount, 0);
  int32_t value = 0;
  ASSERT_EQ(DigiGetControlValue(instance, kThresholdControl, &value), DIGI_OK);
  EXPECT_EQ(value, 1073741823);
  // Without a token channel the library applies it at once; its echo leaves the editor's exact value.
  EXPECT_EQ(ParamValue(instance, 2), 0.5);
}

TEST_F(RtasFixture, TokenChannelDeliversChangesAtIdle)
{
  const int32_t instance = Create(DIGI_INSTANCE_TOKEN_CHANNEL);
  TestPlug& plug = PlugOf(instance);
  {
    WDL_MutexLock lock(plug.GetMutex());
    plug.GetParam(2)->value = 0.5;
    plug.InformHostOfParamChange(2, 0.5);
  }
  // Counted after the notification, so the increase seen later belongs to DigiIdle alone.
  const int changes = plug.paramChanges;
  EXPECT_EQ(ParamValue(instance, 2), 0.5);
  // A notification without a Begin leaves no touch behind.
  EXPECT_EQ(InfoOf(instance, kThresholdControl).touchCount, 0);
  ASSERT_EQ(DigiIdle(instance), DIGI_OK);
  EXPECT_EQ(plug.paramChanges, changes + 1);
  // Late delivery keeps the exact value too, although the plug-in is told of the change.
  EXPECT_EQ(ParamValue(instance, 2), 0.5);
  EXPECT_EQ(plug.idleCalls, 1);
}

TEST_F(RtasFixture, ProgramChangeSendsEveryParameter)
{
  const int32_t instance = Create(DIGI_INSTANCE_TOKEN_CHANNEL);
  TestPlug& plug = PlugOf(instance);
  plug.GetParam(4)->value = 0.05;
  plug.InformHostOfProgramChange();
  int32_t value = 0;
  // Control 6 is parameter 4. The new value can be read straight away, with no DigiIdle in
  // between, even though the instance has a token channel. 0.05 reads as the bottom of the
  // control.
  ASSERT_EQ(DigiGetControlValue(instance, 6, &value), DIGI_OK);
  EXPECT_EQ(value, kBypassOff);
}

TEST_F(RtasFixture, NotificationsWithoutAProcessAreDropped)
{
  // Built directly and never attached to a process, as happens while a plug-in is being
  // constructed. The calls below must return without effect, and the host and block size queries
  // fall back on defaults.
  TestPlug plug(TestPlug::Layout::Quorlin);
  plug.BeginInformHostOfParamChange(0);
  plug.InformHostOfParamChange(0, 1.0);
  plug.EndInformHostOfParamChange(0);
  plug.SetParameter(2);
  long controlValue = 0;
  EXPECT_FALSE(plug.ControlValueOfParam(0, &controlValue));
  EXPECT_EQ(plug.GetHost(), kHostProTools);
  EXPECT_EQ(plug.GetHostVersion(), 10);
  EXPECT_EQ(plug.GetBlockSize(), 1024);
}

TEST_F(RtasFixture, SideChainCountsAsOneMoreInput)
{
  const int32_t instance = Create();
  TestPlug& plug = PlugOf(instance);
  IPlugProcessRTAS& process = ProcessOf(instance);
  StereoBlock block(4);
  // Fills the second input's scratch with the right channel, which the checks below use to tell
  // whether it was zeroed.
  ASSERT_EQ(DigiRender(instance, block.inputs, block.outputs, 4, 2, 2), DIGI_OK);
  plug.SetIO(1, 2);
  EXPECT_FALSE(plug.IsInChannelConnected(1));
  // The same state again leaves the scratch buffers alone; a change zeroes them.
  process.DisconnectSidechain();
  ASSERT_EQ(DigiRender(instance, block.inputs, block.outputs, 4, 1, 2), DIGI_OK);
  EXPECT_FLOAT_EQ(plug.firstSampleOfInput1, block.right[0]);
  process.ConnectSidechain();
  EXPECT_TRUE(process.IsSideChainConnected());
  EXPECT_TRUE(plug.IsSideChainConnected());
  // One main input plus the side chain makes two, so the second input now counts as connected.
  plug.SetIO(1, 2);
  EXPECT_TRUE(plug.IsInChannelConnected(1));
  // Two inputs plus the side chain would make three, but the plug-in has only two channels to
  // mark.
  plug.SetIO(2, 2);
  EXPECT_TRUE(plug.IsInChannelConnected(0));
  EXPECT_TRUE(plug.IsInChannelConnected(1));
  process.DisconnectSidechain();
  plug.SetIO(1, 2);
  ASSERT_EQ(DigiRender(instance, block.inputs, block.outputs, 4, 1, 2), DIGI_OK);
  // Here the side chain state did change, so the unconnected second input reads zero and no longer
  // the right channel's sample.
  EXPECT_EQ(plug.firstSampleOfInput1, 0.0);
}

TEST_F(RtasFixture, IdleMeterLatencyAndHostVersion)
{
  const int32_t instance = Create();
  TestPlug& plug = PlugOf(instance);
  ASSERT_EQ(DigiIdle(instance), DIGI_OK);
  EXPECT_EQ(plug.idleCalls, 1);
  plug.meter = -0.25;
  double reading = 0.0;
  ASSERT_EQ(DigiGetMeterReading(instance, &reading), DIGI_OK);
  // The reading is handed on with its sign, neither clamped nor made absolute.
  EXPECT_EQ(reading, -0.25);
  // Starts at -1 so that the 0 checked below must have been written by the call.
  long delay = -1;
  ASSERT_EQ(ProcessOf(instance).GetDelaySamplesLong(&delay), kNoErr);
  EXPECT_EQ(delay, 0);
  // Three version parts packed into one integer: 10, 2 and 1 give 655873.
  EXPECT_EQ(ProcessOf(instance).GetHostVersion(), 10 * 65536 + 2 * 256 + 1);
  EXPECT_EQ(plug.GetHost(), kHostProTools);
}

TEST_F(RtasFixture, NoEditorMeansNoControlChosenForAutomation)
{
  const int32_t instance = Create();
  EXPECT_EQ(ProcessOf(instance).GetGraphics(), nullptr);
  // Starts nonzero to prove that the call writes 0, which can mean "none" because control numbers
  // begin at 1.
  long control = 7;
  ASSERT_EQ(ProcessOf(instance).ChooseControl(Point{}, &control), kNoErr);
  EXPECT_EQ(control, 0);
}

// An editor with a background and a control for parameter 3 at 10, 10 .. 50, 50.
class RtasEditorFixture : public RtasFixture
{
protected:
  // Controls are indexed in the order they are attached: the background is 0, the one for
  // parameter 3 is 1 and the one for parameter 2 is 2. Tests rely on these indexes and on the
  // rectangles, so new controls should go at the end and not overlap.
  int32_t CreateWithEditor()
  {
    const int32_t instance = Create();
    TestPlug& plug = PlugOf(instance);
    auto* editor = new TestGraphics(&plug, 312, 296);
    editor->AttachControl(new TestControl(&plug, IRECT(0, 0, 312, 296)));
    editor->AttachControl(new TestControl(&plug, IRECT(10, 10, 50, 50), 3));
    editor->AttachControl(new TestControl(&plug, IRECT(60, 10, 90, 50), 2));
    plug.AttachGraphics(editor);
    return instance;
  }
};

TEST_F(RtasEditorFixture, AutomationClickAnswersWithTheParametersControl)
{
  const int32_t instance = CreateWithEditor();
  IPlugProcessRTAS& process = ProcessOf(instance);
  long control = 7;
  ASSERT_EQ(process.ChooseControl(Point{}, &control), kNoErr);
  EXPECT_EQ(control, 0);
  // The point falls inside the 10 .. 50 rectangle. Besides returning parameter 3, the lookup is
  // remembered for the next ChooseControl, which ignores the point it is given.
  EXPECT_EQ(process.GetGraphics()->GetParamIdxForPTAutomation(20, 20), 3);
  ASSERT_EQ(process.ChooseControl(Point{}, &control), kNoErr);
  EXPECT_EQ(control, 5);
  // The remembered choice is used up by one answer, so asking again gives 0.
  ASSERT_EQ(process.ChooseControl(Point{}, &control), kNoErr);
  EXPECT_EQ(control, 0);
}

TEST_F(RtasEditorFixture, HostAutomationReachesTheEditorsControls)
{
  const int32_t instance = CreateWithEditor();
  ASSERT_EQ(DigiSetControlValue(instance, kThresholdControl, 1073741823), DIGI_OK);
  const IControl* threshold = ProcessOf(instance).GetGraphics()->GetControl(2);
  // Editor controls hold normalised values: 0.5 in the range -1 .. 1 is (0.5 + 1) / 2 = 0.75. The
  // tolerance covers the rounding of the integer control value.
  EXPECT_NEAR(threshold->GetValue(), 0.75, 1e-9);
}

TEST_F(RtasFixture, NoTransportWithoutAMidiClient)
{
  TestPlug& plug = PlugOf(Create());
  EXPECT_EQ(plug.GetSamplePos(), 0);
  EXPECT_EQ(plug.GetTempo(), 0.0);
  // Preset to unusual values, since without transport information the getters must leave the
  // caller's variables as they were.
  int numerator = 3;
  int denominator = 8;
  plug.GetTimeSig(&numerator, &denominator);
  EXPECT_EQ(numerator, 3);
  EXPECT_EQ(denominator, 8);
  ITimeInfo info;
  info.tempo = 120.0;
  info.numerator = 7;
  plug.GetTime(&info);
  EXPECT_EQ(info.tempo, 120.0);
  EXPECT_EQ(info.numerator, 7);
  EXPECT_FALSE(plug.SendMidiMsg(nullptr));
}

TEST_F(RtasFixture, ProcessIdleAndResourceFile)
{
  const int32_t instance = Create();
  IPlugProcessRTAS& process = ProcessOf(instance);
  IPlugProcess& plugProcess = process;
  plugProcess.ProcessDoIdle();
  EXPECT_EQ(PlugOf(instance).idleCalls, 1);
  // Switches the group's current resource file and returns the one that was in use. The caller has
  // to hand that value back to restore it.
  const short previous = plugProcess.ProcessUseResourceFile();
  EXPECT_NE(CProcessGroup::GetGroup()->GetCurrentResourceFile(), previous);
  plugProcess.ProcessRestoreResourceFile(previous);
  EXPECT_EQ(CProcessGroup::GetGroup()->GetCurrentResourceFile(), previous);
  EXPECT_EQ(plugProcess.ProcessGetModuleHandle(), nullptr);
}

TEST_F(RtasFixture, ChangeCounterFollowsDirtyState)
{
  const int32_t instance = Create();
  // Read after Create, so that only the difference made by one dirty call is compared.
  int32_t before = 0;
  ASSERT_EQ(DigiGetChangeCount(instance, &before), DIGI_OK);
  PlugOf(instance).DirtyPTCompareState();
  int32_t after = 0;
  ASSERT_EQ(DigiGetChangeCount(instance, &after), DIGI_OK);
  EXPECT_EQ(after, before + 1);
}

TEST_F(RtasFixture, ViewTreeHoldsTheAdapterViewWithoutEditor)
{
  const int32_t instance = Create();
  auto* root = dynamic_cast<CNoResourceView*>(CProcessGroup::GetGroup()->GetRegistry().FindRootView(instance));
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->NumViews(), 1);
  auto* view = dynamic_cast<IPlugDigiView*>(root->GetView(0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view, ProcessOf(instance).GetView());
  // The custom UI exists even though no editor is attached, unlike that of a view created without
  // a process.
  ASSERT_NE(view->GetCustomUI(), nullptr);
  EXPECT_EQ(view->GetCustomUI(), ProcessOf(instance).GetCustomUI());
  // Filled with nonzero numbers so that the zero size reported without an editor is seen to be
  // written.
  Rect rect{1, 2, 3, 4};
  ProcessOf(instance).GetViewRect(&rect);
  EXPECT_EQ(rect.bottom, 0);
  EXPECT_EQ(rect.right, 0);
}

TEST_F(RtasFixture, ResizeRequestSendsTheWindowSizeToken)
{
  const int32_t instance = Create();
  EXPECT_TRUE(PlugOf(instance).ResizeGraphics(400, 300, 1));
  // The dispatched token is global state, so it is read right after the resize, before another
  // call can replace it.
  const SFicSDSToken token = FicLastDispatchedToken();
  EXPECT_EQ(token.hostNameId, ProcessOf(instance).GetHostNameId());
  EXPECT_EQ(token.command, FourCC("SETV"));
  EXPECT_EQ(token.selector, FourCC("WNRS"));
  EXPECT_EQ(token.vendor, FourCC("DGDN"));
  EXPECT_EQ(token.target, FourCC("Proc"));
  // The process addresses the request to itself: sender and target are the same.
  EXPECT_EQ(token.targetNameId, token.hostNameId);
  EXPECT_EQ(token.argument1, 0);
  EXPECT_EQ(token.length, 38);
}

TEST_F(RtasFixture, UnloadFreesLiveInstances)
{
  const int32_t instance = Create();
  ASSERT_EQ(DigiUnload(), DIGI_OK);
  int32_t count = 0;
  // The load check comes before the instance lookup, so the error is about the library and not the
  // instance.
  EXPECT_EQ(DigiGetControlCount(instance, &count), DIGI_ERR_NOT_LOADED);
  ASSERT_EQ(DigiLoad(), DIGI_OK);
  // Loading again does not bring the old instance back; its number now leads to no process.
  EXPECT_EQ(DigiGetControlCount(instance, &count), DIGI_ERR_NO_PROCESS);
}
