#pragma once
// The critical section that serialises every host call into a group but rendering.
// Recursive; its holder may yield it to let other host threads in.
#include <atomic>
#include <mutex>
#include <thread>

class GroupCriticalSection
{
public:
  void Enter();
  void Leave();
  // Leaves the section completely, lets waiting threads run, and enters it again as
  // deeply as before. Does nothing on a thread that does not hold it.
  void Yield();
  bool IsHeldByThisThread() const { return owner.load(std::memory_order_acquire) == std::this_thread::get_id(); }

private:
  std::recursive_mutex mutex;
  std::atomic<std::thread::id> owner{};
  int depth = 0;  // changed only by the holder
};

class CriticalSectionLock
{
public:
  explicit CriticalSectionLock(GroupCriticalSection& section) : section(section) { section.Enter(); }
  ~CriticalSectionLock() { section.Leave(); }
  CriticalSectionLock(const CriticalSectionLock&) = delete;
  CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
  GroupCriticalSection& section;
};
