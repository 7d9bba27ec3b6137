// The core's side of the editor: attaching the surface, parameter changes from the editor,
// pushing values back into the controls, and the number reader for typed values.
#include <cstdlib>
#include <string>

#include "IGraphics.h"
#include "IPlugBase.h"

namespace
{

constexpr double kKiloFactor = 1000.0;

}  // namespace

void IPlugBase::GraphicsDeleter::operator()(IGraphics* pGraphics) const
{
  delete pGraphics;
}

// Host main thread, during the plug-in's construction, before audio starts. The pointer is
// stored only after every value has been pushed. A surface attached earlier is deleted
// once the mutex is released: its destructor joins the idle thread, which may be waiting
// for the mutex inside OnPlugIdle.
void IPlugBase::AttachGraphics(IGraphics* pGraphics)
{
  if (!pGraphics) return;
  std::unique_ptr<IGraphics, GraphicsDeleter> replaced;
  {
    WDL_MutexLock lock(&mutex);
    pGraphics->PrepDraw();
    for (int i = 0; i < NParams(); ++i) pGraphics->SetParameterFromPlug(i, GetParam(i)->GetNormalized(), true);
    if (pGraphics != graphics.get())
    {
      replaced = std::move(graphics);
      graphics.reset(pGraphics);
    }
  }
}

// UI thread. The host is told before the plug-in reacts; both under the mutex, so an audio
// block or a host automation change runs wholly before or wholly after. A control bound to
// an index without a parameter changes nothing.
void IPlugBase::SetParameterFromGUI(int paramIdx, double normalizedValue)
{
  Trace("SetParameterFromGUI", __LINE__, "%d:%f", paramIdx, normalizedValue);
  IParam* param = GetParam(paramIdx);
  if (!param) return;
  WDL_MutexLock lock(&mutex);
  param->SetNormalized(normalizedValue);
  InformHostOfParamChange(paramIdx, normalizedValue);
  OnParamChange(paramIdx);
}

// UI thread.
void IPlugBase::SetParameterFromGUI1(int paramIdx, double value, bool isNormalized)
{
  IParam* param = GetParam(paramIdx);
  if (!param) return;
  if (!isNormalized) value = param->GetNormalized(value);
  Trace("SetParameterFromGUI1", __LINE__, "%d:%f", paramIdx, value);
  WDL_MutexLock lock(&mutex);
  param->SetNormalized(value);
  InformHostOfParamChange(paramIdx, value);
}

// Any thread; no lock.
void IPlugBase::RedrawParamControls()
{
  if (!graphics) return;
  for (int i = 0; i < NParams(); ++i) graphics->SetParameterFromPlug(i, GetParam(i)->value, false);
}

double IPlugBase::atof_k(const char* text)
{
  std::string copy(text ? text : "");
  size_t k = copy.find('k');
  if (k == std::string::npos) k = copy.find('K');
  if (k == std::string::npos) return std::atof(copy.c_str());
  copy[k] = '.';
  return std::atof(copy.c_str()) * kKiloFactor;
}
