#pragma once
// The critical section that serialises every host call into a group but rendering.
// Recursive; its holder may yield it to let other host threads in.
#include <mutex>

class GroupCriticalSection
{
public:
  void Enter();
  void Leave();
  // By the holding thread only: leaves the section completely, lets waiting threads
  // run, and enters it again as deeply as before.
  void Yield();

private:
  std::recursive_mutex mutex;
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
