// The host-visible identity, the effect types and the factories of the bundle's group.
#include "CPlugInView.h"
#include "IPlugDigiView.h"
#include "IPlugGroup.h"
#include "QuorlinIdentity.h"
#include "RtasFixture.h"
#include "ViewFactory.h"
#include "fourcc.h"

#include <memory>
#include <string>

// Checks what a host can read about the bundle without creating an instance, and the factories
// that supply it. The RtasFixture tests query a library that is already loaded, first through the
// flat Digi calls and then through the CProcessGroup object behind them. The RtasGroup tests run
// without that fixture: one makes its own load and unload calls, the others call MakeEffectTypes
// and CategoryOfText directly with tables of input text and expected results.
TEST_F(RtasFixture, DescribesMakerPlugInAndVersion)
{
  DigiPlugInInfo info{};
  ASSERT_EQ(DigiDescribe(&info), DIGI_OK);
  ExpectQuorlinPlugInInfo(info);
  auto* group = dynamic_cast<CEffectGroup*>(CProcessGroup::GetGroup());
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->HasGestalt(14));
}

TEST_F(RtasFixture, OneStereoEffectTypeFromTheChannelConfiguration)
{
  DigiEffectTypeInfo type{};
  ASSERT_EQ(DigiGetEffectType(0, &type), DIGI_OK);
  ExpectQuorlinStereoEffectType(type);
  // Index 1 is refused, so the host's enumeration ends after a single type.
  EXPECT_EQ(DigiGetEffectType(1, &type), DIGI_ERR_BAD_EFFECT_TYPE);

  const CEffectType* effectType = CProcessGroup::GetGroup()->GetEffectType(0);
  EXPECT_EQ(effectType->GetProcessCreator(), &NewProcessRTAS);
  EXPECT_EQ(effectType->GetGestalts(), (std::set<int32_t>{8, 48, 55}));
}

TEST_F(RtasFixture, RegistersTheEditorViewType)
{
  // A view made by name belongs to the caller. It has no process behind it, so it has no custom
  // UI, and drawing must cope with that.
  std::unique_ptr<CPlugInView> view(ViewFactory::Instance().Create("IPlugDigiView"));
  auto* digiView = dynamic_cast<IPlugDigiView*>(view.get());
  ASSERT_NE(digiView, nullptr);
  EXPECT_EQ(digiView->GetCustomUI(), nullptr);
  Rect rect{};
  digiView->DrawContents(&rect);
}

TEST(RtasGroup, SecondLoadIsRefusedAndUnloadNeedsALoad)
{
  ASSERT_EQ(DigiLoad(), DIGI_OK);
  // A refused load is not counted: one unload is enough afterwards, and the next one fails.
  EXPECT_EQ(DigiLoad(), DIGI_ERR_ALREADY_LOADED);
  EXPECT_EQ(DigiUnload(), DIGI_OK);
  EXPECT_EQ(DigiUnload(), DIGI_ERR_NOT_LOADED);
  DigiPlugInInfo info{};
  EXPECT_EQ(DigiDescribe(&info), DIGI_ERR_NOT_LOADED);
}

struct TypeCase
{
  const char* channelIO;
  std::vector<int32_t> typeIds;
  std::vector<int32_t> inputStems;
  std::vector<int32_t> outputStems;
};

TEST(RtasGroup, EffectTypesPerParsedEntry)
{
  // Stem codes here are 0 for one channel, 1 for two and -1 for the unmatched 9. The entry "a"
  // yields no type and uses up no id, so the 1-2 after it still gets EFN1. In the last three-entry
  // case 1-2 adds nothing.
  const TypeCase cases[] = {
      {"2-2", {FourCC("EFN1")}, {1}, {1}},   {"1-1 2-2", {FourCC("EFN1"), FourCC("EFN2")}, {0, 1}, {0, 1}},
      {"a 1-2", {FourCC("EFN1")}, {0}, {1}}, {"1-1 2-2 1-2", {FourCC("EFN1"), FourCC("EFN2")}, {0, 1}, {0, 1}},
      {"9-2", {FourCC("EFN1")}, {-1}, {1}},  {"", {}, {}, {}},
  };
  for (const TypeCase& c : cases)
  {
    SCOPED_TRACE(c.channelIO);
    const auto types = MakeEffectTypes(c.channelIO, "Effect");
    // Must stop the test on a mismatch, because the loop indexes the expected vectors by the same
    // i.
    ASSERT_EQ(types.size(), c.typeIds.size());
    for (size_t i = 0; i < types.size(); ++i)
    {
      EXPECT_EQ(types[i]->GetTypeID(), c.typeIds[i]);
      EXPECT_EQ(types[i]->GetPlugInID(), FourCC("KV04"));
      EXPECT_EQ(types[i]->GetInputStemFormat(), c.inputStems[i]);
      EXPECT_EQ(types[i]->GetOutputStemFormat(), c.outputStems[i]);
      EXPECT_EQ(types[i]->GetSideChainStemFormat(), 0);
    }
  }
}

TEST(RtasGroup, CategoryCodes)
{
  // Matching is case sensitive: "reverb" gets the same 0x2000 as unknown or empty text, while
  // "None" has its own code 0.
  const std::pair<const char*, int32_t> cases[] = {
      {"None", 0},
      {"EQ", 1},
      {"Dynamics", 2},
      {"PitchShift", 4},
      {"Reverb", 8},
      {"Delay", 0x10},
      {"Modulation", 0x20},
      {"Harmonic", 0x40},
      {"NoiseReduction", 0x80},
      {"Dither", 0x100},
      {"SoundField", 0x200},
      {"reverb", 0x2000},
      {"Effect", 0x2000},
      {"", 0x2000},
  };
  for (const auto& [text, code] : cases) EXPECT_EQ(CategoryOfText(text), code) << text;
}
