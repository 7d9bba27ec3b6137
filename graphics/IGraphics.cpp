#include "IGraphics.h"

#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <system_error>

#include "IParam.h"
#include "IPlugBase.h"
#include "IStockControls.h"
#include "lice_bitmap.h"

namespace
{

constexpr auto kIdleInterval = std::chrono::microseconds(10000);
constexpr int kIdleThreadPriority = 32;
constexpr int kTmpBitmapLineAlign = 4;

}  // namespace

// UI thread (inside the plug-in's constructor).
IGraphics::IGraphics(IPlugBase* plug, int width, int height, int fps)
  : fps(fps > 0 ? fps : kDefaultFPS), plug(plug), width(width), height(height)
{
  CreateThread();
}

// UI thread. The platform part has closed its view already.
IGraphics::~IGraphics()
{
  CloseThread();
  keyCatcher.reset();
  DeleteControls();
  DeleteBitmaps();
}

// UI thread, like the platform operations below.
bool IGraphics::MeasureIText(IText* text, char* str, IRECT* rect)
{
  return DrawIText(text, str, rect, true);
}

bool IGraphics::Resize(int newWidth, int newHeight, int keepControls)
{
  width = newWidth;
  height = newHeight;
  if (keepControls == 0)
  {
    EndMouseGesture();
    DeleteControls();
  }
  DeleteBitmaps();
  PrepDraw();
  return plug && plug->ResizeGraphics(newWidth, newHeight, keepControls);
}

void IGraphics::NewGraphics()
{
  EndMouseGesture();
  DeleteControls();
  DeleteBitmaps();
  PrepDraw();
  if (plug) plug->OnWindowNewGraphics();
}

bool IGraphics::WindowIsOpen()
{
  return GetWindow() != nullptr;
}

const char* IGraphics::GetGUIAPI()
{
  return "";
}

void* IGraphics::OpenWindow(void*, void*, short, short)
{
  return nullptr;
}

void IGraphics::AttachSubWindow(void*) {}

void IGraphics::RemoveSubWindow() {}

void IGraphics::HideMouseCursor() {}

void IGraphics::ShowMouseCursor() {}

// Under the core's mutex, from AttachGraphics.
void IGraphics::PrepDraw()
{
  drawBitmap = std::make_unique<LICE_SysBitmap>(width, height);
  tmpBitmap = std::make_unique<LICE_MemBitmap>(0, 0, kTmpBitmapLineAlign);
}

// UI thread, during the plug-in's construction.
void IGraphics::AttachPanelBackground(const IColor* color)
{
  IColor panelColor = *color;
  controls.Insert(0, new IPanelControl(plug, IRECT(0, 0, width, height), &panelColor));
}

int IGraphics::AttachControl(IControl* control)
{
  controls.Add(control);
  return controls.GetSize() - 1;
}

// Automation thread or AttachGraphics, under the core's mutex.
void IGraphics::SetParameterFromPlug(int paramIdx, double value, bool normalized)
{
  if (!normalized)
  {
    const IParam* param = plug ? plug->GetParam(paramIdx) : nullptr;
    if (!param) return;
    value = param->GetNormalized(value);
  }
  for (int i = 0; i < controls.GetSize(); ++i)
  {
    IControl* control = controls.Get(i);
    if (control->ParamIdx() == paramIdx) control->SetValueFromPlug(value);
    const int auxIdx = control->AuxParamIdx(paramIdx);
    if (auxIdx >= 0) control->SetAuxParamValueFromPlug(auxIdx, value);
  }
}

// Audio thread, once a block for the meter, under the core's mutex: a bounds check and one call.
void IGraphics::SetControlFromPlug(int controlIdx, double normalizedValue)
{
  IControl* control = controls.Get(controlIdx);
  if (control) control->SetValueFromPlug(normalizedValue);
}

// UI thread: the editor bridge when it opens the editor or the host asks it to draw.
void IGraphics::SetAllControlsDirty(bool pushParamToPlug)
{
  for (int i = 0; i < controls.GetSize(); ++i) controls.Get(i)->SetDirty(pushParamToPlug);
}

// UI thread, once per timer tick, with rect all zeros.
bool IGraphics::IsDirty(IRECT* rect)
{
  if (plug) plug->OnGUIIdle();
  bool dirty = false;
  for (int i = 0; i < controls.GetSize(); ++i)
  {
    IControl* control = controls.Get(i);
    if (!control->IsDirty()) continue;
    dirty = true;
    *rect = rect->Union(control->GetRECT());
  }
  if (dirty)
  {
    idleTicks = 0;
    return true;
  }
  if (idleTicks++ < kIdleTicksBeforeControlIdle) return false;
  for (int i = 0; i < controls.GetSize(); ++i) controls.Get(i)->OnGUIIdle();
  idleTicks = 0;
  return false;
}

// UI thread: the paint handler, with the area to repaint.
bool IGraphics::Draw(IRECT* rect)
{
  if (controls.GetSize() == 0) return true;
  drawRect = *rect;
  for (int i = 0; i < controls.GetSize(); ++i)
  {
    IControl* control = controls.Get(i);
    if (control->IsOff()) continue;
    if (!control->IsHidden() && rect->Meets(control->GetRECT())) control->Draw(this);
    control->SetClean();
  }
  return DrawScreen(rect);
}

// UI thread.
void IGraphics::ReleaseMouseCapture()
{
  mouseCapture = -1;
  mouseX = -1;
  mouseY = -1;
}

// UI thread, from the constructor. The thread runs at priority 32 within what its
// scheduling policy allows.
bool IGraphics::CreateThread()
{
  stopSignalled = false;
  running = true;
  try
  {
    thread = std::thread(ThreadProc, this);
  }
  catch (const std::system_error&)
  {
    running = false;
    return false;
  }
  int policy = 0;
  sched_param param{};
  if (pthread_getschedparam(thread.native_handle(), &policy, &param) != 0) return running;
  const int lowest = sched_get_priority_min(policy);
  const int highest = sched_get_priority_max(policy);
  param.sched_priority =
      kIdleThreadPriority < lowest ? lowest : (kIdleThreadPriority > highest ? highest : kIdleThreadPriority);
  pthread_setschedparam(thread.native_handle(), policy, &param);
  return running;
}

// Idle thread.
void* IGraphics::ThreadProc(void* graphics)
{
  static_cast<IGraphics*>(graphics)->IdleLoop();
  return nullptr;
}

// Idle thread: every 10 ms the plug-in's idle hook, with no lock held around it. The
// wait ends early when the stop signal comes.
void IGraphics::IdleLoop()
{
  while (running)
  {
    {
      std::unique_lock<std::mutex> lock(stopMutex);
      if (stopCondition.wait_for(lock, kIdleInterval, [this] { return stopSignalled; })) break;
    }
    if (plug) plug->OnPlugIdle();
    idleCalls.fetch_add(1, std::memory_order_relaxed);
  }
}

// UI thread, from the destructor: the idle thread has ended when this returns.
void IGraphics::CloseThread()
{
  if (!running) return;
  running = false;
  {
    std::lock_guard<std::mutex> lock(stopMutex);
    if (!stopSignalled)
    {
      stopSignalled = true;
      stopCondition.notify_one();
    }
  }
  if (thread.joinable()) thread.join();
}

void IGraphics::DeleteControls()
{
  controls.Empty(true);
}

void IGraphics::DeleteBitmaps()
{
  drawBitmap.reset();
  tmpBitmap.reset();
}
