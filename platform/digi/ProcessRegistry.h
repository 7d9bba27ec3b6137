#pragma once
// The library's table of live instances: each process with the view tree it owns and
// its effect type, reached by a handle. Adding and removing run under the group critical
// section; the render worker finds a process without any lock.
#include <atomic>
#include <cstdint>
#include <memory>

class CEffectProcess;
class CEffectProcessRTAS;
class CEffectType;
class CPlugInView;

class ProcessRegistry
{
public:
  static constexpr int kMaxProcesses = 64;

  ProcessRegistry() = default;
  ~ProcessRegistry() { RemoveAll(); }
  ProcessRegistry(const ProcessRegistry&) = delete;
  ProcessRegistry& operator=(const ProcessRegistry&) = delete;

  bool HasRoom() const;
  // Takes ownership and registers the process for rendering; returns its handle (above
  // 0), or 0 when the table is full (the objects are then freed).
  int32_t Add(std::unique_ptr<CEffectProcess> process, CEffectProcessRTAS* renderer,
              std::unique_ptr<CPlugInView> rootView, const CEffectType* type);
  // Deletes the view tree, then the process. False for an unknown handle.
  bool Remove(int32_t handle);
  void RemoveAll();

  // Null for an unknown handle.
  CEffectProcess* Find(int32_t handle) const;
  const CEffectType* FindType(int32_t handle) const;
  CPlugInView* FindRootView(int32_t handle) const;
  // Audio thread, lock-free: the rendering side of a registered process. Inline, as it is
  // looked up for every block.
  CEffectProcessRTAS* FindRenderer(int32_t handle) const
  {
    const int index = SlotIndexOf(handle);
    return index < 0 ? nullptr : slots[index].renderer.load(std::memory_order_acquire);
  }

private:
  struct Slot
  {
    std::atomic<int32_t> handle{0};
    std::atomic<CEffectProcessRTAS*> renderer{nullptr};
    CEffectProcess* process = nullptr;
    CPlugInView* rootView = nullptr;
    const CEffectType* type = nullptr;
    int32_t generation = 0;
  };

  // A handle is a generation above the slot number + 1.
  static constexpr int kSlotBits = 8;
  static constexpr int32_t kSlotMask = (1 << kSlotBits) - 1;
  static_assert(kMaxProcesses < kSlotMask, "slot numbers fit their bits");

  // The slot index of a live handle, or -1.
  int SlotIndexOf(int32_t handle) const
  {
    if (handle <= 0) return -1;
    const int index = (handle & kSlotMask) - 1;
    if (index < 0 || index >= kMaxProcesses) return -1;
    return slots[index].handle.load(std::memory_order_acquire) == handle ? index : -1;
  }
  const Slot* SlotOf(int32_t handle) const;
  static void Free(Slot& slot);

  Slot slots[kMaxProcesses];
};
