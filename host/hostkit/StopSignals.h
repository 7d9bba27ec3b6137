#pragma once
// The signals by which a user or the system asks the program to stop: SIGINT (Ctrl-C),
// SIGTERM and SIGHUP. While they are caught, one that arrives is only noted, the one thing
// a handler can safely do on whatever thread it lands; the run looks for it at its safe
// points (it stops its render and commits nothing), takes away what it has staged, and
// the program then ends as the signal would have ended it, so that a shell sees the usual
// status. A signal noted while the outputs are being moved into place lets that finish:
// they appear all together or not at all.
#include <csignal>

class StopSignals
{
public:
  static constexpr int kSignalCount = 3;

  // Host main thread, one at a time: catches the stop signals, except one ignored when the program began
  // (nohup's SIGHUP, SIGINT in a background job), which stays ignored.
  StopSignals();
  // Puts back the handling that was found.
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Any thread: the stop signal that arrived while caught, or 0.
  static int received();
  // "SIGINT", "SIGTERM" or "SIGHUP".
  static const char* nameOf(int signal);

  // Host main thread: when a stop signal arrived, ends the process by that signal's own
  // default action; otherwise returns.
  void endProcessIfReceived() const;

private:
  static void note(int signal);

  struct sigaction previous[kSignalCount];
};
