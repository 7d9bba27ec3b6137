#include "StopSignals.h"

#include <atomic>

namespace
{

constexpr int kStopSignals[StopSignals::kSignalCount] = {SIGINT, SIGTERM, SIGHUP};
constexpr const char* kStopSignalNames[StopSignals::kSignalCount] = {"SIGINT", "SIGTERM", "SIGHUP"};

// Written by the handler, on any thread: it must need no lock.
std::atomic<int> arrived{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler stores without a lock");

}  // namespace

StopSignals::StopSignals()
{
  arrived.store(0);
  struct sigaction catching
  {};
  catching.sa_handler = &StopSignals::note;
  catching.sa_flags = SA_RESTART;
  sigemptyset(&catching.sa_mask);
  for (int i = 0; i < kSignalCount; ++i)
  {
    sigaction(kStopSignals[i], nullptr, &previous[i]);
    if (previous[i].sa_handler != SIG_IGN)
    {
      sigaction(kStopSignals[i], &catching, nullptr);
    }
  }
}

StopSignals::~StopSignals()
{
  for (int i = 0; i < kSignalCount; ++i)
  {
    sigaction(kStopSignals[i], &previous[i], nullptr);
  }
}

// Signal handler, on whichever thread the signal lands.
void StopSignals::note(int signal)
{
  arrived.store(signal);
}

int StopSignals::received()
{
  return arrived.load();
}

const char* StopSignals::nameOf(int signal)
{
  for (int i = 0; i < kSignalCount; ++i)
  {
    if (kStopSignals[i] == signal)
    {
      return kStopSignalNames[i];
    }
  }
  return "a signal";
}

void StopSignals::endProcessIfReceived() const
{
  const int signal = received();
  if (signal == 0)
  {
    return;
  }
  struct sigaction byDefault
  {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}
