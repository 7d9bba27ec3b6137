#pragma once
// One effect type of the plug-in: identifiers, category, names, sample-rate support,
// stem formats, gestalts and the creator of its processes.
#include "FicTypes.h"

#include <set>
#include <string>

// Stem format codes by channel count 0 to 8; any other count has none (-1).
int32_t StemFormatOfChannels(int channels);
// The channel count of a stem format code; 0 for an unknown code.
int ChannelsOfStemFormat(int32_t stemFormat);

class CEffectType
{
public:
  CEffectType(int32_t typeId, int32_t plugInId, int32_t category);
  virtual ~CEffectType() = default;
  CEffectType(const CEffectType&) = delete;
  CEffectType& operator=(const CEffectType&) = delete;

  void DefineTypeNames(const char* name) { typeName = name ? name : ""; }
  void DefineSampleRateSupport(int32_t support) { sampleRateSupport = support; }
  void DefineStemFormats(int32_t input, int32_t output, int32_t sideChain);
  void AddGestalt(int32_t gestalt) { gestalts.insert(gestalt); }
  // rtasCreator makes this type's processes; a DSP creator is not used by this library.
  void AttachEffectProcessCreator(ProcessCreator rtasCreator, ProcessCreator dspCreator);

  // A new process, or null without a creator. Host main thread.
  CEffectProcess* CreateProcess() const { return creator ? creator() : nullptr; }

  int32_t GetTypeID() const { return typeId; }
  int32_t GetPlugInID() const { return plugInId; }
  int32_t GetCategory() const { return category; }
  const char* GetTypeName() const { return typeName.c_str(); }
  int32_t GetSampleRateSupport() const { return sampleRateSupport; }
  int32_t GetInputStemFormat() const { return inputStem; }
  int32_t GetOutputStemFormat() const { return outputStem; }
  int32_t GetSideChainStemFormat() const { return sideChainStem; }
  const std::set<int32_t>& GetGestalts() const { return gestalts; }
  ProcessCreator GetProcessCreator() const { return creator; }

private:
  int32_t typeId;
  int32_t plugInId;
  int32_t category;
  std::string typeName;
  int32_t sampleRateSupport = 0;
  int32_t inputStem = -1;
  int32_t outputStem = -1;
  int32_t sideChainStem = -1;
  std::set<int32_t> gestalts;
  ProcessCreator creator = nullptr;
};

class CEffectTypeRTAS : public CEffectType
{
public:
  using CEffectType::CEffectType;
};
