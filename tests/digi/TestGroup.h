#pragma once
// A group and a process for the library's own tests: the process records the library's
// calls into it and passes each block straight through; its view tree holds two views
// that record the library's drawing calls.
#include "CEffectProcess.h"
#include "CPlugInView.h"
#include "CProcessGroup.h"

#include <atomic>
#include <stdexcept>
#include <vector>

// A view registered as "DrawingView" that records each drawing call.
class DrawingView : public CCustomView
{
public:
  struct DrawCall
  {
    Rect area;
    CGrafPtr port;  // the view's bound port during the call
  };

  void DrawContents(Rect* area) override { draws.push_back({*area, GetBoundPort()}); }

  std::vector<DrawCall> draws;
};

class TestProcess : public CEffectProcessRTAS
{
public:
  static constexpr int32_t kBypassControl = 1;
  static constexpr int kViewWidth = 100;
  static constexpr int kViewHeight = 80;

  void EffectInit() override;
  // A root of two DrawingViews side by side.
  CPlugInView* CreateCPlugInView() override;
  // Two views' width and one view's height.
  void GetViewRect(Rect* rect) override;
  void SetViewPort(CGrafPtr port) override;
  ComponentResult UpdateControlValueInAlgorithm(long control) override;
  void RenderAudio(float** inputs, float** outputs, long nFrames) override;

  std::vector<long> updates;
  std::atomic<int> blocks{0};
  bool viewPortThrows = false;
};

// A process that is not an RTAS process.
class PlainProcess : public CEffectProcess
{};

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
