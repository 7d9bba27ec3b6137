#pragma once
// A group and a process for the library's own tests: the process records the library's
// calls into it and passes each block straight through.
#include "CEffectProcess.h"
#include "CProcessGroup.h"

#include <atomic>
#include <vector>

class TestProcess : public CEffectProcessRTAS
{
public:
  static constexpr int32_t kBypassControl = 1;

  void EffectInit() override;
  ComponentResult UpdateControlValueInAlgorithm(long control) override;
  void RenderAudio(float** inputs, float** outputs, long nFrames) override;

  std::vector<long> updates;
  std::atomic<int> blocks{0};
};

// A process that is not an RTAS process.
class PlainProcess : public CEffectProcess
{
};

// A process whose view tree cannot be made.
class ViewlessProcess : public TestProcess
{
public:
  CPlugInView* CreateCPlugInView() override { return nullptr; }
};

class TestGroup : public CEffectGroup
{
public:
  enum class Creator
  {
    Rtas,
    Plain,
    Viewless,
    None,  // no effect types at all
  };

  static void SetNextCreator(Creator creator);

protected:
  void CreateEffectTypes() override;
};
