#pragma once
// A one-line progress report on a terminal for long renders: the seconds of audio done
// of the whole, the percentage and the speed against real time. Silent when its stream
// is not a terminal, so logs and pipes stay clean.
#include <cstdio>
#include <string>

class ProgressDisplay
{
public:
  ProgressDisplay(std::FILE* stream, bool enabled, std::string label, double totalSeconds);
  ~ProgressDisplay();
  ProgressDisplay(const ProgressDisplay&) = delete;
  ProgressDisplay& operator=(const ProgressDisplay&) = delete;

  // Enabled exactly when stderr is a terminal.
  static ProgressDisplay forStderr(std::string label, double totalSeconds);

  // secondsDone of audio after elapsedSeconds of wall time; redraws only when the line changes.
  void update(double secondsDone, double elapsedSeconds);
  // Clears the line; also done on destruction.
  void finish();

  // The line as shown for a state of the run.
  std::string line(double secondsDone, double elapsedSeconds) const;

private:
  std::FILE* stream;
  bool enabled;
  std::string label;
  double total;
  std::string shown;
};
