/*
 * Logs the parameter traffic between an editor and its plug-in as a list of events in call order.
 * Each override passes through Record, which also notes the parameter's value and the mutex state
 * at that moment.
 */
#include "TestPlug.h"

#include <thread>

#include "IGraphics.h"
#include "fourcc.h"

TestPlug::TestPlug(int nParams)
  : TestHostPlug(nParams, "2-2", 0, "Test", "", "Tests", 0x10000, FourCC("Tst1"), FourCC("Test"), 0, false, false,
                 false, kAPIRTAS)
{}

TestPlug::~TestPlug()
{
  if (GetGUI()) GetGUI()->CloseThread();
}

void TestPlug::OnParamChange(int paramIdx)
{
  IPlugBase::OnParamChange(paramIdx);
  Record(EventKind::ParamChange, paramIdx);
}

void TestPlug::BeginInformHostOfParamChange(int paramIdx)
{
  Record(EventKind::BeginChange, paramIdx);
}

void TestPlug::InformHostOfParamChange(int paramIdx, double)
{
  Record(EventKind::InformChange, paramIdx);
}

void TestPlug::EndInformHostOfParamChange(int paramIdx)
{
  Record(EventKind::EndChange, paramIdx);
}

bool TestPlug::MutexHeldElsewhere()
{
  bool taken = false;
  std::thread probe([&] {
    // The attempt runs on its own thread because a recursive mutex would let its holder enter
    // again; join makes the result ready to read.
    taken = !mutex.TryEnter();
    if (!taken) mutex.Leave();
  });
  probe.join();
  return taken;
}

void TestPlug::Record(EventKind kind, int paramIdx)
{
  const IParam* param = GetParam(paramIdx);
  events.push_back({kind, paramIdx, param ? param->value.load() : 0.0, MutexHeldElsewhere()});
}
