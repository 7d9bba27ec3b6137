/*
 * Publishes instances through a fixed table of slots, where a nonzero handle marks a slot as
 * taken. Add fills the first free slot and stores its handle last, so a reader that sees the
 * handle also sees the renderer. Lookups compare the whole handle with the slot's, so one kept
 * after Free no longer matches.
 */
#include "ProcessRegistry.h"

#include "CEffectProcess.h"
#include "CPlugInView.h"

namespace
{
constexpr int32_t kGenerationMask = 0x7FFFFF;
}  // namespace

bool ProcessRegistry::HasRoom() const
{
  for (const Slot& slot : slots)
  {
    if (slot.handle.load(std::memory_order_acquire) == 0) return true;
  }
  return false;
}

int32_t ProcessRegistry::Add(std::unique_ptr<CEffectProcess> process, CEffectProcessRTAS* renderer,
                             std::unique_ptr<CPlugInView> rootView, const CEffectType* type)
{
  for (int index = 0; index < kMaxProcesses; ++index)
  {
    Slot& slot = slots[index];
    if (slot.handle.load(std::memory_order_acquire) != 0) continue;
    // The mask keeps 23 bits, so the handle stays positive after the shift by 8; past 0x7FFFFF the
    // count wraps to 0.
    slot.generation = (slot.generation + 1) & kGenerationMask;
    slot.process = process.release();
    slot.rootView = rootView.release();
    slot.type = type;
    slot.renderer.store(renderer, std::memory_order_release);
    // The first use of slot 0 gives 1 << 8 | 1 = 257, its next use 513.
    const int32_t handle = (slot.generation << kSlotBits) | (index + 1);
    slot.handle.store(handle, std::memory_order_release);
    return handle;
  }
  return 0;
}

const ProcessRegistry::Slot* ProcessRegistry::SlotOf(int32_t handle) const
{
  const int index = SlotIndexOf(handle);
  return index < 0 ? nullptr : &slots[index];
}

void ProcessRegistry::Free(Slot& slot)
{
  // Cleared before the deletes, so that later lookups of this handle fail.
  slot.handle.store(0, std::memory_order_release);
  slot.renderer.store(nullptr, std::memory_order_release);
  // Called while the view tree and the process both still exist.
  slot.process->AttachViewTree(nullptr);
  delete slot.rootView;
  slot.rootView = nullptr;
  delete slot.process;
  slot.process = nullptr;
  slot.type = nullptr;
}

bool ProcessRegistry::Remove(int32_t handle)
{
  const int index = SlotIndexOf(handle);
  if (index < 0) return false;
  Free(slots[index]);
  return true;
}

void ProcessRegistry::RemoveAll()
{
  for (Slot& slot : slots)
  {
    if (slot.handle.load(std::memory_order_acquire) != 0) Free(slot);
  }
}

CEffectProcess* ProcessRegistry::Find(int32_t handle) const
{
  const Slot* slot = SlotOf(handle);
  return slot ? slot->process : nullptr;
}

const CEffectType* ProcessRegistry::FindType(int32_t handle) const
{
  const Slot* slot = SlotOf(handle);
  return slot ? slot->type : nullptr;
}

CPlugInView* ProcessRegistry::FindRootView(int32_t handle) const
{
  const Slot* slot = SlotOf(handle);
  return slot ? slot->rootView : nullptr;
}
