/*
 * Builds the group that the library asks for through CreateProcessGroup, and the processes and
 * views that the group's effect type makes. The creator choice lives outside any group and is read
 * once, in CreateEffectTypes, so a test has to call SetNextCreator before loading; a later change
 * leaves an attached creator as it is.
 */
#include "TestGroup.h"

#include "ViewFactory.h"
#include "fourcc.h"

#include <algorithm>

namespace
{
std::atomic<TestGroup::Creator> nextCreator{TestGroup::Creator::Rtas};

CEffectProcess* NewTestProcess()
{
  return new TestProcess;
}

CPlugInView* NewDrawingView()
{
  return new DrawingView;
}

CEffectProcess* NewPlainProcess()
{
  return new PlainProcess;
}

CEffectProcess* NewViewlessProcess()
{
  return new ViewlessProcess;
}

ProcessCreator CreatorFor(TestGroup::Creator creator)
{
  switch (creator)
  {
  case TestGroup::Creator::Plain: return NewPlainProcess;
  case TestGroup::Creator::Viewless: return NewViewlessProcess;
  default: return NewTestProcess;
  }
}
}  // namespace

CProcessGroup* CProcessGroup::CreateProcessGroup()
{
  auto* group = new TestGroup;
  group->DefineManufacturerNamesAndID("Maker", FourCC("Mkr1"));
  group->DefinePlugInNamesAndVersion("Tester", 3);
  return group;
}

void TestGroup::SetNextCreator(Creator creator)
{
  nextCreator.store(creator);
}

void TestGroup::CreateEffectTypes()
{
  const Creator creator = nextCreator.load();
  // Leaves the group without an effect type, which makes DigiLoad fail.
  if (creator == Creator::None) return;
  auto* type = new CEffectTypeRTAS(FourCC("TST1"), FourCC("Tst1"), 8);
  type->DefineTypeNames("Tester");
  // Mono in (format 0, one channel), stereo out (format 1, two channels) and no side chain (-1).
  type->DefineStemFormats(0, 1, -1);
  type->AttachEffectProcessCreator(CreatorFor(creator), nullptr);
  AddEffectType(type);
  AddNewViewProc("DrawingView", NewDrawingView);
}

void TestProcess::EffectInit()
{
  // The order gives the indices, counted from one: bypass must come first to match kBypassControl,
  // and gain becomes 2.
  AddControl(new CPluginControl_OnOff(FourCC("bypa"), "Bypass", false, true));
  AddControl(new CPluginControl_Linear(FourCC("gain"), "Gain", -1.0, 1.0, 0.01, 0.0, true,
                                       &kStandardPrefixes[kPrefixNone], &kStandardPrefixes[kPrefixExa]));
  DefineMasterBypassControlIndex(kBypassControl);
}

ComponentResult TestProcess::UpdateControlValueInAlgorithm(long control)
{
  updates.push_back(control);
  return kNoErr;
}

void TestProcess::RenderAudio(float** inputs, float** outputs, long nFrames)
{
  // With one input and two outputs only outputs[0] is written; with no inputs the array is not
  // touched, so it may be null.
  const long channels = std::min(GetNumInputs(), GetNumOutputs());
  for (long ch = 0; ch < channels; ++ch) std::copy(inputs[ch], inputs[ch] + nFrames, outputs[ch]);
  blocks.fetch_add(1);
}

CPlugInView* TestProcess::CreateCPlugInView()
{
  auto* root = new CNoResourceView;
  root->SetSize(2 * kViewWidth, kViewHeight);
  root->AddView2("!DrawingView[('NoID')]", 0, 0, kViewWidth, kViewHeight, false);
  root->AddView2("!DrawingView[('NoID')]", kViewWidth, 0, kViewWidth, kViewHeight, false);
  return root;
}

void TestProcess::GetViewRect(Rect* rect)
{
  *rect = Rect{0, 0, kViewHeight, 2 * kViewWidth};
}

void TestProcess::SetViewPort(CGrafPtr port)
{
  // Thrown before the base call, so the port held so far stays in place.
  if (viewPortThrows) throw std::runtime_error("no port today");
  CEffectProcess::SetViewPort(port);
}
