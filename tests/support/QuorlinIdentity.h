#pragma once
// Quorlin's identity as the host library describes it, whether reached in the process or
// through a loaded bundle: the maker, the plug-in and its one stereo effect type.
#include "DigiHostApi.h"
#include "fourcc.h"

#include <gtest/gtest.h>

inline void ExpectQuorlinPlugInInfo(const DigiPlugInInfo& info)
{
  EXPECT_STREQ(info.makerName, "KEVO");
  EXPECT_EQ(info.makerId, FourCC("Kevo"));
  EXPECT_STREQ(info.plugInName, "Quorlin");
  EXPECT_EQ(info.version, 1);
  EXPECT_EQ(info.effectTypeCount, 1);
}

inline void ExpectQuorlinStereoEffectType(const DigiEffectTypeInfo& type)
{
  EXPECT_STREQ(type.name, "Quorlin");
  EXPECT_EQ(type.typeId, FourCC("EFN1"));
  EXPECT_EQ(type.plugInId, FourCC("KV04"));
  EXPECT_EQ(type.category, 0x2000);
  EXPECT_EQ(type.inputStemFormat, 1);
  EXPECT_EQ(type.outputStemFormat, 1);
  EXPECT_EQ(type.sideChainStemFormat, 0);
  EXPECT_EQ(type.sampleRateSupport, 6);
  EXPECT_EQ(type.inputChannels, 2);
  EXPECT_EQ(type.outputChannels, 2);
}
