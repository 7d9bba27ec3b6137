/*
 * Describes the plug-in to the host. The group's constructor sets names and identifiers,
 * Initialize registers the editor's view type, and CreateEffectTypes turns the channel
 * configuration text into effect types. Each effect type carries NewProcessRTAS as its creator,
 * which makes the process for an instance.
 */
#include "IPlugGroup.h"

#include "IPlugDigiView.h"
#include "IPlugProcessRTAS.h"
#include "PlugConfig.h"
#include "ViewFactory.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr int32_t kGroupGestalt = 14;
constexpr int32_t kTypeGestalts[] = {8, 48, 55};
constexpr int32_t kSampleRateSupport = 6;
constexpr int32_t kSideChainStemFormat = 0;
constexpr int32_t kOtherCategory = 0x2000;
// Identifiers are handed out by position, so reordering them changes which channel configuration
// each one stands for. The array's length also limits how many effect types are made.
constexpr int32_t kTypeIds[] = {FourCC("EFN1"), FourCC("EFN2")};
constexpr int kNumTypeIds = static_cast<int>(sizeof kTypeIds / sizeof kTypeIds[0]);
// The view description in CreateCPlugInView names this same type, so the two strings must change
// together.
constexpr const char* kDigiViewType = "IPlugDigiView";

struct CategoryEntry
{
  const char* text;
  int32_t code;
};

constexpr CategoryEntry kCategories[] = {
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
};

std::unique_ptr<CEffectTypeRTAS> MakeEffectType(int32_t typeId, int nIn, int nOut, int32_t category)
{
  auto type = std::make_unique<CEffectTypeRTAS>(typeId, kPlugUniqueId, category);
  type->DefineTypeNames(kPlugName);
  type->DefineSampleRateSupport(kSampleRateSupport);
  type->DefineStemFormats(StemFormatOfChannels(nIn), StemFormatOfChannels(nOut), kSideChainStemFormat);
  for (int32_t gestalt : kTypeGestalts) type->AddGestalt(gestalt);
  type->AttachEffectProcessCreator(NewProcessRTAS, nullptr);
  return type;
}
}  // namespace

int32_t CategoryOfText(const char* category)
{
  for (const CategoryEntry& entry : kCategories)
  {
    // The match is exact and case-sensitive: "EQ" gives 1, but "eq" falls through to 0x2000.
    // "None" is a real entry and gives 0.
    if (std::strcmp(category, entry.text) == 0) return entry.code;
  }
  return kOtherCategory;
}

std::vector<std::unique_ptr<CEffectTypeRTAS>> MakeEffectTypes(const char* channelIO, const char* category)
{
  std::vector<std::unique_ptr<CEffectTypeRTAS>> types;
  const int32_t categoryCode = CategoryOfText(category);
  for (const char* entry = channelIO; entry;)
  {
    int nIn = 0;
    int nOut = 0;
    const int numTypes = static_cast<int>(types.size());
    // "1-1 2-2" gives EFN1 with one channel in and out, then EFN2 with two. An entry that does not
    // parse uses up no identifier, and entries after both are taken are ignored.
    if (std::sscanf(entry, "%d-%d", &nIn, &nOut) == 2 && numTypes < kNumTypeIds)
    {
      types.push_back(MakeEffectType(kTypeIds[numTypes], nIn, nOut, categoryCode));
    }
    entry = std::strchr(entry, ' ');
    if (entry) ++entry;
  }
  return types;
}

IPlugGroup::IPlugGroup()
{
  DefineManufacturerNamesAndID(kPlugMfrName, kPlugMfrId);
  DefinePlugInNamesAndVersion(kPlugName, kPlugHostVersion);
  AddGestalt(kGroupGestalt);
}

void IPlugGroup::Initialize()
{
  CDSPProcessGroup::Initialize();
  AddNewViewProc(kDigiViewType, CreateIPlugDigiView);
}

void IPlugGroup::CreateEffectTypes()
{
  // release hands each effect type over to the group; the vector keeps only null pointers.
  for (auto& type : MakeEffectTypes(kPlugChannelIO, kPlugCategory)) AddEffectType(type.release());
}

CProcessGroup* CProcessGroup::CreateProcessGroup()
{
  return new IPlugGroup;
}

CEffectProcess* NewProcessRTAS()
{
  // The uint32_t step stops a signed identifier with its top bit set from being sign-extended
  // where unsigned long is wider.
  return new IPlugProcessRTAS(static_cast<uint32_t>(kPlugUniqueId));
}
