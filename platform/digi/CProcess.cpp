/*
 * Carries control changes between the plug-in, the host and the algorithm, and links the process
 * to its view tree and window port. With a token channel, SetControlValue stores the value and
 * queues a token, and the algorithm follows when DoTokenIdle replays the queue through
 * HostSetControlValue; without one it follows at once. Both routes end in UpdateControlValue. The
 * token queue is the one part guarded by a mutex; control values are atomic.
 */
#include "CProcess.h"

#include "CPlugInView.h"
#include "CProcessGroup.h"

#include <stdexcept>
#include <utility>

namespace
{
// Relaxed order is enough for this counter, because callers need distinct numbers and no ordering
// of other memory.
std::atomic<int32_t> nextHostNameId{1};

CProcessGroup* RequireGroup()
{
  CProcessGroup* group = CProcessGroup::GetGroup();
  if (!group) throw std::logic_error("a process needs its group");
  return group;
}
}  // namespace

// Members are initialised in declaration order: group before setup, setup before the channel
// counts that read it. The set-up is copied, so the group can refill its own for the next
// instance.
CProcess::CProcess()
  : group(RequireGroup()), setup(group->GetInstanceSetup()),
    hostNameId(nextHostNameId.fetch_add(1, std::memory_order_relaxed)), numInputs(setup.numInputs),
    numOutputs(setup.numOutputs)
{}

CProcess::~CProcess() = default;

long CProcess::AddControl(CPluginControl* control)
{
  // The count after adding is the new control's number, so the first call returns 1 for slot 0.
  controls.emplace_back(control);
  return GetNumControls();
}

CPluginControl* CProcess::GetControl(long index) const
{
  return IsValidControlIndex(index) ? controls[static_cast<size_t>(index - 1)].get() : nullptr;
}

bool CProcess::IsValidControlIndex(long index) const
{
  return index >= 1 && index <= GetNumControls();
}

ComponentResult CProcess::SetControlValue(long index, long value)
{
  CPluginControl* control = GetControl(index);
  if (!control) return DIGI_ERR_BAD_CONTROL;
  // Stored before the token is queued, so GetControlValue reports the new value at once, while the
  // algorithm may still be on the old one.
  control->SetValue(static_cast<int32_t>(value));
  if (!setup.tokenChannel)
  {
    UpdateControlValue(index);
    return kNoErr;
  }
  TouchControl(index);
  {
    std::lock_guard<std::mutex> lock(tokenMutex);
    tokens.push_back({index, static_cast<int32_t>(value)});
  }
  ReleaseControl(index);
  return kNoErr;
}

ComponentResult CProcess::GetControlValue(long index, long* value)
{
  const CPluginControl* control = GetControl(index);
  if (!control) return DIGI_ERR_BAD_CONTROL;
  *value = control->GetValue();
  return kNoErr;
}

ComponentResult CProcess::GetControlDefaultValue(long index, long* value)
{
  const CPluginControl* control = GetControl(index);
  if (!control) return DIGI_ERR_BAD_CONTROL;
  *value = control->GetDefaultValue();
  return kNoErr;
}

ComponentResult CProcess::IsControlAutomatable(long index, short* automatable)
{
  const CPluginControl* control = GetControl(index);
  if (!control) return DIGI_ERR_BAD_CONTROL;
  *automatable = control->IsAutomatable() ? 1 : 0;
  return kNoErr;
}

ComponentResult CProcess::ChooseControl(Point, long* control)
{
  *control = kNoControl;
  return kNoErr;
}

ComponentResult CProcess::HostSetControlValue(long index, long value)
{
  CPluginControl* control = GetControl(index);
  if (!control) return DIGI_ERR_BAD_CONTROL;
  control->SetValue(static_cast<int32_t>(value));
  UpdateControlValue(index);
  return kNoErr;
}

void CProcess::UpdateControlValue(long index)
{
  const CPluginControl* control = GetControl(index);
  if (!control) return;
  // The bypass flag is set before the algorithm hook runs, so an override already sees the new
  // state. An on/off control gives -2147483648 for off and 2147483647 for on, on either side of
  // this test.
  if (index == masterBypassIndex) rtasBypassed.store(control->GetValue() > 0, std::memory_order_release);
  UpdateControlValueInAlgorithm(index);
}

ComponentResult CProcess::TouchControl(long index)
{
  CPluginControl* control = GetControl(index);
  if (!control) return DIGI_ERR_BAD_CONTROL;
  control->Touch();
  return kNoErr;
}

ComponentResult CProcess::ReleaseControl(long index)
{
  CPluginControl* control = GetControl(index);
  if (!control) return DIGI_ERR_BAD_CONTROL;
  control->Release();
  return kNoErr;
}

void CProcess::DoTokenIdle()
{
  std::vector<ControlToken> delivered;
  {
    std::lock_guard<std::mutex> lock(tokenMutex);
    // Swapping keeps the lock short and frees it before delivery. An override reached from there
    // may call SetControlValue, which takes the same non-recursive mutex; tokens queued that way
    // wait for the next idle.
    delivered.swap(tokens);
  }
  // Tokens are replayed oldest first and store their value again: with 10 and then 20 queued, the
  // control goes back to 10 before it ends at 20.
  for (const ControlToken& token : delivered) HostSetControlValue(token.index, token.value);
}

void CProcess::DoIdle(void*)
{
  DoTokenIdle();
}

CPlugInView* CProcess::CreateCPlugInView()
{
  return new CNoResourceView;
}

void CProcess::SetViewPort(CGrafPtr port)
{
  viewPort = port;
  if (viewTree) viewTree->BindToPort(port);
}

void CProcess::AttachViewTree(CPlugInView* root)
{
  viewTree = root;
  // The port is remembered even without a tree, so attaching and setting the port work in either
  // order.
  if (viewTree) viewTree->BindToPort(viewPort);
}

bool CProcess::DrawViews(Rect* area)
{
  if (!viewPort) return false;
  if (viewTree) viewTree->DrawTree(area);
  return true;
}

// With a count of zero there is no valid chunk to ask for, so the calls below refuse without
// writing their outputs. A process that offers chunks has to override them together.
ComponentResult CProcess::GetNumChunks(long* count)
{
  *count = 0;
  return kNoErr;
}

ComponentResult CProcess::GetIndexedChunkID(long, unsigned long*)
{
  return DIGI_ERR_WRONG_CHUNK;
}

ComponentResult CProcess::GetChunkSize(unsigned long, long*)
{
  return DIGI_ERR_WRONG_CHUNK;
}

ComponentResult CProcess::GetChunk(unsigned long, SFicPlugInChunk*)
{
  return DIGI_ERR_WRONG_CHUNK;
}

ComponentResult CProcess::SetChunk(unsigned long, SFicPlugInChunk*)
{
  return DIGI_ERR_WRONG_CHUNK;
}

ComponentResult CProcess::CompareActiveChunk(SFicPlugInChunk*, unsigned char*)
{
  return DIGI_ERR_WRONG_CHUNK;
}

ComponentResult CProcess::GetDelaySamplesLong(long* samples)
{
  *samples = 0;
  return kNoErr;
}
