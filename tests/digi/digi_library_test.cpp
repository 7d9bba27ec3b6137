// The library's group, processes, views, host engine and entry routines, driven with a
// test group whose processes record the library's calls.
#include "CPlugInView.h"
#include "FicHostEngine.h"
#include "TestGroup.h"
#include "ViewFactory.h"
#include "fourcc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
// The two ends of the 32-bit control range.
constexpr int32_t kOn = 2147483647;
constexpr int32_t kOff = -2147483647 - 1;
constexpr long kGainControl = 2;

// Each test starts with the Rtas creator chosen and nothing loaded, and loads the library itself,
// so that it can first change the creator or the flags.
class DigiLibrary : public ::testing::Test
{
protected:
  void SetUp() override { TestGroup::SetNextCreator(TestGroup::Creator::Rtas); }
  void TearDown() override
  {
    // The result is ignored because some tests end with nothing loaded, where unloading gives an
    // error code.
    DigiUnload();
    TestGroup::SetNextCreator(TestGroup::Creator::Rtas);
  }

  // Loads the library and makes one instance at 44100 Hz with blocks of up to 128 frames. It uses
  // EXPECT because the ASSERT macros return without a value, which a function returning int32_t
  // cannot do.
  int32_t Load()
  {
    EXPECT_EQ(DigiLoad(), DIGI_OK);
    int32_t instance = 0;
    EXPECT_EQ(DigiCreateInstance(0, 44100, 128, flags, &instance), DIGI_OK);
    return instance;
  }

  // The instance must exist and be a TestProcess, since the cast's result is used without a null
  // check. The reference must not outlive the instance.
  static TestProcess& ProcessOf(int32_t instance)
  {
    return *dynamic_cast<TestProcess*>(CProcessGroup::GetGroup()->GetRegistry().Find(instance));
  }

  // Read by Load, so a test has to set it before that call.
  int32_t flags = 0;
};

// A type of its own, so that a dynamic_cast proves which registered function made the view.
class TestView : public CCustomView
{};

CPlugInView* NewTestView()
{
  return new TestView;
}
}  // namespace

TEST_F(DigiLibrary, ControlsAreNumberedFromOne)
{
  TestProcess& process = ProcessOf(Load());
  EXPECT_EQ(process.GetNumControls(), 2);
  EXPECT_FALSE(process.IsValidControlIndex(0));
  EXPECT_TRUE(process.IsValidControlIndex(1));
  EXPECT_TRUE(process.IsValidControlIndex(2));
  EXPECT_FALSE(process.IsValidControlIndex(3));
  EXPECT_EQ(process.GetControl(3), nullptr);
  EXPECT_EQ(process.GetControl(2)->GetID(), FourCC("gain"));
  // The 5 shows that a refused call leaves the caller's variable alone.
  long value = 5;
  EXPECT_EQ(process.GetControlValue(3, &value), DIGI_ERR_BAD_CONTROL);
  EXPECT_EQ(value, 5);
  short automatable = 0;
  ASSERT_EQ(process.IsControlAutomatable(2, &automatable), kNoErr);
  EXPECT_EQ(automatable, 1);
}

TEST_F(DigiLibrary, WithoutTokenChannelAChangeIsAppliedAtOnce)
{
  TestProcess& process = ProcessOf(Load());
  ASSERT_EQ(process.SetControlValue(kGainControl, 1234), kNoErr);
  EXPECT_EQ(process.updates, std::vector<long>{kGainControl});
  EXPECT_EQ(process.GetControl(kGainControl)->GetValue(), 1234);
  // A change leaves no touch behind once it has been applied.
  EXPECT_EQ(process.GetControl(kGainControl)->GetTouchCount(), 0);
  EXPECT_EQ(process.SetControlValue(7, 1), DIGI_ERR_BAD_CONTROL);
}

TEST_F(DigiLibrary, TokenChannelDeliversAtTokenIdle)
{
  flags = DIGI_INSTANCE_TOKEN_CHANNEL;
  const int32_t instance = Load();
  TestProcess& process = ProcessOf(instance);
  ASSERT_EQ(process.SetControlValue(kGainControl, 99), kNoErr);
  // The second change does not replace the first: both wait in order, and the idle call delivers
  // two updates, the last leaving the value at 100.
  ASSERT_EQ(process.SetControlValue(kGainControl, 100), kNoErr);
  EXPECT_TRUE(process.updates.empty());
  EXPECT_EQ(process.GetControl(kGainControl)->GetTouchCount(), 0);
  ASSERT_EQ(DigiIdle(instance), DIGI_OK);
  EXPECT_EQ(process.updates, (std::vector<long>{kGainControl, kGainControl}));
  EXPECT_EQ(process.GetControl(kGainControl)->GetValue(), 100);
  // The first idle call emptied the queue, so this one delivers nothing and the count stays at 2.
  ASSERT_EQ(DigiIdle(instance), DIGI_OK);
  EXPECT_EQ(process.updates.size(), 2u);
}

TEST_F(DigiLibrary, MasterBypassFlagFollowsItsControl)
{
  const int32_t instance = Load();
  TestProcess& process = ProcessOf(instance);
  EXPECT_FALSE(process.IsRTASBypassed());
  // The flag turns on just above the middle of the range: 1 is already on, while 0 is still off.
  ASSERT_EQ(DigiSetControlValue(instance, 1, 1), DIGI_OK);
  EXPECT_TRUE(process.IsRTASBypassed());
  ASSERT_EQ(DigiSetControlValue(instance, 1, 0), DIGI_OK);
  EXPECT_FALSE(process.IsRTASBypassed());
  ASSERT_EQ(DigiSetControlValue(instance, 1, kOn), DIGI_OK);
  // A change to another control, even to its top, must not disturb the bypass flag. It still
  // reaches the process, as the fourth update.
  ASSERT_EQ(DigiSetControlValue(instance, kGainControl, kOn), DIGI_OK);
  EXPECT_TRUE(process.IsRTASBypassed());
  EXPECT_EQ(process.updates, (std::vector<long>{1, 1, 1, kGainControl}));
}

TEST_F(DigiLibrary, InstanceStateFromTheHost)
{
  const int32_t instance = Load();
  TestProcess& process = ProcessOf(instance);
  EXPECT_EQ(process.GetSampleRate(), 44100);
  EXPECT_EQ(process.GetMaximumRTASQuantum(), 128);
  // One input and two outputs come from the stem formats that the test group gives its effect
  // type.
  EXPECT_EQ(process.GetNumInputs(), 1);
  EXPECT_EQ(process.GetNumOutputs(), 2);
  EXPECT_FALSE(process.IsSideChainConnected());
  process.ConnectSidechain();
  EXPECT_TRUE(process.IsSideChainConnected());
  process.IncrementChangeCounter();
  int32_t count = 0;
  ASSERT_EQ(DigiGetChangeCount(instance, &count), DIGI_OK);
  EXPECT_EQ(count, 1);
  double reading = 1.0;
  ASSERT_EQ(DigiGetMeterReading(instance, &reading), DIGI_OK);
  EXPECT_EQ(reading, 0.0);

  int32_t tooLarge = 0;
  // The limit itself is accepted and one more is refused, which catches a comparison that is off
  // by one.
  EXPECT_EQ(DigiCreateInstance(0, 48000, DIGI_MAX_BLOCK_SIZE + 1, 0, &tooLarge), DIGI_ERR_BAD_ARGUMENT);
  ASSERT_EQ(DigiCreateInstance(0, 48000, DIGI_MAX_BLOCK_SIZE, 0, &tooLarge), DIGI_OK);
  EXPECT_EQ(ProcessOf(tooLarge).GetMaximumRTASQuantum(), DIGI_MAX_BLOCK_SIZE);
  // A block size of zero or less is not an error: the process gets 32 instead.
  for (const long quantum : {0L, -5L})
  {
    int32_t other = 0;
    ASSERT_EQ(DigiCreateInstance(0, 48000, static_cast<int32_t>(quantum), 0, &other), DIGI_OK);
    EXPECT_EQ(ProcessOf(other).GetMaximumRTASQuantum(), 32);
  }
}

TEST_F(DigiLibrary, TheLibraryOffersNoChunksOfItsOwn)
{
  const int32_t instance = Load();
  // Starts at 5 so that the zero must have been written by the call.
  int32_t count = 5;
  ASSERT_EQ(DigiGetNumChunks(instance, &count), DIGI_OK);
  EXPECT_EQ(count, 0);
  int32_t size = 0;
  EXPECT_EQ(DigiGetChunkSize(instance, FourCC("elck"), &size), DIGI_ERR_WRONG_CHUNK);
}

TEST_F(DigiLibrary, RenderPassesTheConnectedCounts)
{
  const int32_t instance = Load();
  std::vector<float> in(16, 0.5f), outLeft(16), outRight(16);
  float* inputs[] = {in.data()};
  float* outputs[] = {outLeft.data(), outRight.data()};
  ASSERT_EQ(DigiRender(instance, inputs, outputs, 16, 1, 2), DIGI_OK);
  // The process copies the one input to the left output only, so the right one is not checked.
  EXPECT_EQ(outLeft[15], 0.5f);
  // Two inputs are more than the effect type's one, and 129 frames are more than the 128 given
  // when the instance was made.
  EXPECT_EQ(DigiRender(instance, inputs, outputs, 16, 2, 2), DIGI_ERR_BAD_ARGUMENT);
  EXPECT_EQ(DigiRender(instance, inputs, outputs, 129, 1, 2), DIGI_ERR_BAD_ARGUMENT);
  // Fewer inputs than the type has are allowed. With a count of zero the input array may be null,
  // and the process then reports the count of this call, not that of its type.
  ASSERT_EQ(DigiRender(instance, nullptr, outputs, 16, 0, 2), DIGI_OK);
  EXPECT_EQ(ProcessOf(instance).GetNumInputs(), 0);
}

TEST_F(DigiLibrary, DescribeAndControlInfoThroughTheEntryRoutines)
{
  const int32_t instance = Load();
  DigiPlugInInfo info{};
  ASSERT_EQ(DigiDescribe(&info), DIGI_OK);
  EXPECT_STREQ(info.makerName, "Maker");
  EXPECT_EQ(info.version, 3);
  DigiEffectTypeInfo type{};
  ASSERT_EQ(DigiGetEffectType(0, &type), DIGI_OK);
  EXPECT_EQ(type.inputChannels, 1);
  EXPECT_EQ(type.outputChannels, 2);
  EXPECT_EQ(type.sideChainStemFormat, -1);
  DigiControlInfo control{};
  ASSERT_EQ(DigiGetControlInfo(instance, kGainControl, &control), DIGI_OK);
  EXPECT_STREQ(control.name, "Gain");
  EXPECT_EQ(control.kind, DIGI_CONTROL_LINEAR);
  EXPECT_EQ(control.listCount, 0);
  // The touch count in the info comes from the control at the time of the call, so the info has to
  // be fetched again to see it.
  ASSERT_EQ(DigiTouchControl(instance, kGainControl), DIGI_OK);
  ASSERT_EQ(DigiGetControlInfo(instance, kGainControl, &control), DIGI_OK);
  EXPECT_EQ(control.touchCount, 1);
  ASSERT_EQ(DigiReleaseControl(instance, kGainControl), DIGI_OK);
  EXPECT_EQ(DigiTouchControl(instance, 3), DIGI_ERR_BAD_CONTROL);
  double number = 0.0;
  // The bottom of the control range converts back to the gain's minimum exactly.
  ASSERT_EQ(DigiNumberFromControlValue(instance, kGainControl, kOff, &number), DIGI_OK);
  EXPECT_EQ(number, -1.0);
  EXPECT_EQ(DigiDescribe(nullptr), DIGI_ERR_BAD_ARGUMENT);
}

TEST_F(DigiLibrary, InstancesThatCannotBeInitialisedAreRefused)
{
  // Plain is refused because its process is not an RTAS process, Viewless because its root view is
  // null. Both still load, as the process is made only with the instance.
  const std::pair<TestGroup::Creator, int32_t> cases[] = {
      {TestGroup::Creator::Plain, DIGI_ERR_INSTANCE_INIT},
      {TestGroup::Creator::Viewless, DIGI_ERR_INSTANCE_INIT},
  };
  for (const auto& [creator, expected] : cases)
  {
    TestGroup::SetNextCreator(creator);
    // Loaded anew in each round, because a group reads the creator while it builds its effect
    // types; the unload at the end makes room for the next group.
    ASSERT_EQ(DigiLoad(), DIGI_OK);
    int32_t instance = 0;
    EXPECT_EQ(DigiCreateInstance(0, 44100, 64, 0, &instance), expected);
    EXPECT_EQ(instance, 0);
    ASSERT_EQ(DigiUnload(), DIGI_OK);
  }
}

TEST_F(DigiLibrary, AGroupWithoutEffectTypesFailsToLoad)
{
  TestGroup::SetNextCreator(TestGroup::Creator::None);
  EXPECT_EQ(DigiLoad(), DIGI_ERR_LOAD_FAILED);
  // A failed load must not leave a half-built group behind.
  EXPECT_EQ(CProcessGroup::GetGroup(), nullptr);
}

TEST_F(DigiLibrary, TheInstanceTableHasRoomFor64)
{
  Load();
  int32_t instance = 0;
  // Starts at 1 because Load has already taken one place.
  for (int i = 1; i < ProcessRegistry::kMaxProcesses; ++i)
  {
    ASSERT_EQ(DigiCreateInstance(0, 44100, 64, 0, &instance), DIGI_OK);
  }
  EXPECT_EQ(DigiCreateInstance(0, 44100, 64, 0, &instance), DIGI_ERR_TOO_MANY_INSTANCES);
  // The refused call left the id of the last good instance in the variable, so this frees a real
  // one. A single freed place is enough for the next call to succeed.
  ASSERT_EQ(DigiFreeInstance(instance), DIGI_OK);
  EXPECT_EQ(DigiCreateInstance(0, 44100, 64, 0, &instance), DIGI_OK);
}

TEST_F(DigiLibrary, ResourceFileAndCriticalSection)
{
  Load();
  CProcessGroup* group = CProcessGroup::GetGroup();
  ASSERT_NE(group->GetCriticalSection(), nullptr);
  const short previous = group->UseResourceFile();
  EXPECT_NE(group->GetCurrentResourceFile(), previous);
  group->RestoreResourceFile(previous);
  EXPECT_EQ(group->GetCurrentResourceFile(), previous);
  GroupCriticalSection& section = *group->GetCriticalSection();
  // Yielding without holding the section must not leave this thread holding it.
  group->YieldCriticalSection();
  EXPECT_FALSE(section.IsHeldByThisThread());
  // The same thread may enter twice. After a yield at depth two it must hold the section again, or
  // the two locks would release something they no longer own. Both go at the end of the body,
  // before TearDown unloads the group.
  CriticalSectionLock outer(section);
  CriticalSectionLock inner(section);
  group->YieldCriticalSection();
  EXPECT_TRUE(section.IsHeldByThisThread());
}

TEST(DigiViews, DescriptionsNameARegisteredViewType)
{
  // View types are registered apart from any group, so this test needs no loaded library.
  AddNewViewProc("TestView", NewTestView);
  CNoResourceView root;
  root.SetSize(312, 296);
  EXPECT_EQ(root.GetBounds().right, 312);
  EXPECT_EQ(root.GetBounds().bottom, 296);
  // The numbers are left, top, width and height, while bounds hold edges: right is 10 + 30 = 40
  // and bottom is 20 + 40 = 60.
  CPlugInView* view = root.AddView2("!TestView[('NoID')]", 10, 20, 30, 40, false);
  ASSERT_NE(dynamic_cast<TestView*>(view), nullptr);
  EXPECT_EQ(view->GetBounds().left, 10);
  EXPECT_EQ(view->GetBounds().top, 20);
  EXPECT_EQ(view->GetBounds().right, 40);
  EXPECT_EQ(view->GetBounds().bottom, 60);
  EXPECT_TRUE(view->IsEnabled());
  view->SetEnable(false);
  EXPECT_FALSE(view->IsEnabled());
  // A description needs the leading exclamation mark and a registered type. Each refused one gives
  // null and adds nothing, so the root still has one view afterwards.
  EXPECT_EQ(root.AddView2("TestView", 0, 0, 1, 1, false), nullptr);
  EXPECT_EQ(root.AddView2("!Unknown[('NoID')]", 0, 0, 1, 1, false), nullptr);
  EXPECT_EQ(root.AddView2(nullptr, 0, 0, 1, 1, false), nullptr);
  EXPECT_EQ(root.NumViews(), 1);
  EXPECT_EQ(root.GetView(1), nullptr);

  // The type name is the text between the exclamation mark and the opening bracket, or up to the
  // end when there is no bracket.
  EXPECT_EQ(ViewTypeOfDescription("!IPlugDigiView[('NoID')]"), "IPlugDigiView");
  EXPECT_EQ(ViewTypeOfDescription("!Plain"), "Plain");
  EXPECT_EQ(ViewTypeOfDescription(""), "");
}

TEST(DigiHostEngine, VersionAndTokens)
{
  EXPECT_EQ(FicGetVersion(), 0x0A21);
  SFicSDSToken token{};
  token.command = FourCC("SETV");
  // The token was zeroed, so its length is 0 and it is refused; the caller must set
  // kSDSTokenLength before dispatching.
  EXPECT_EQ(FicSDSDispatchToken(&token), DIGI_ERR_BAD_ARGUMENT);
  token.length = kSDSTokenLength;
  EXPECT_EQ(FicSDSDispatchToken(&token), kNoErr);
  EXPECT_EQ(FicLastDispatchedToken().command, FourCC("SETV"));
  EXPECT_EQ(FicSDSDispatchToken(nullptr), DIGI_ERR_BAD_ARGUMENT);
  // Has no result to check: the test passes this step if the call returns for null.
  DirectMidi_FreeClient(nullptr);
}

// Uses no fixture, so nothing is loaded here, and the fixture's tests unload after themselves.
// Even arguments that are otherwise useless must give the not-loaded code.
TEST(DigiEntryRoutines, ErrorTextsAndCallsBeforeLoading)
{
  EXPECT_STREQ(DigiErrorText(DIGI_ERR_WRONG_CHUNK), "not this plug-in's chunk");
  EXPECT_STREQ(DigiErrorText(12345), "unknown error");
  int32_t instance = 0;
  EXPECT_EQ(DigiCreateInstance(0, 44100, 64, 0, &instance), DIGI_ERR_NOT_LOADED);
  EXPECT_EQ(DigiRender(1, nullptr, nullptr, 0, 0, 0), DIGI_ERR_NOT_LOADED);
  EXPECT_EQ(DigiUnload(), DIGI_ERR_NOT_LOADED);
}
