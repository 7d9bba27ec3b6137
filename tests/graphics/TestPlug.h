#pragma once
// A plug-in for editor tests: it records the host notifications, OnParamChange calls and
// idle hook calls it receives, and whether the instance mutex was held at each call. Its
// parameters are set up by the test (InitDouble, InitEnum) through GetParam.
#include <atomic>
#include <string>
#include <vector>

#include "TestHostPlug.h"

class TestPlug : public TestHostPlug
{
public:
  enum class EventKind
  {
    BeginChange,
    InformChange,
    EndChange,
    ParamChange
  };

  struct Event
  {
    EventKind kind;
    int paramIdx;
    double paramValue;  // the parameter's value (own units) at the time of the call
    bool mutexHeld;     // another thread could not take the instance mutex
  };

  explicit TestPlug(int nParams = 0);
  // Stops the attached surface's idle thread while this object is still whole: the core
  // deletes the surface only after this destructor has run.
  ~TestPlug() override;

  void OnParamChange(int paramIdx) override;
  void OnGUIIdle() override { guiIdleCalls.fetch_add(1); }
  void OnPlugIdle() override { plugIdleCalls.fetch_add(1); }

  void BeginInformHostOfParamChange(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  void EndInformHostOfParamChange(int paramIdx) override;
  bool ResizeGraphics(int, int, int) override { return true; }
  bool SendMidiMsg(IMidiMsg*) override { return false; }

  // Whether a thread other than the caller finds the instance mutex taken.
  bool MutexHeldElsewhere();

  std::vector<Event> events;
  std::atomic<int> guiIdleCalls{0};
  std::atomic<int> plugIdleCalls{0};

private:
  void Record(EventKind kind, int paramIdx);
};
