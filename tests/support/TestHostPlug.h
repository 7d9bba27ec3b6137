#pragma once
// The host answers the core's test plug-ins give alike: a transport standing at the start,
// 120 beats per minute in 4/4, and nowhere to report a program change. Needs the core.
#include "IPlugBase.h"

class TestHostPlug : public IPlugBase
{
public:
  using IPlugBase::IPlugBase;

  void InformHostOfProgramChange() override {}
  int GetSamplePos() override { return 0; }
  double GetTempo() override { return 120.0; }
  void GetTimeSig(int* numerator, int* denominator) override { *numerator = *denominator = 4; }
  void GetTime(ITimeInfo*) override {}
};
