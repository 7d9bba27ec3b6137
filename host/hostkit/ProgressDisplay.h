#pragma once
// A one-line percentage on a terminal for long renders; silent when its stream is not a
// terminal, so logs and pipes stay clean.
#include <cstdio>
#include <string>

class ProgressDisplay
{
public:
  ProgressDisplay(std::FILE* stream, bool enabled, std::string label);
  ~ProgressDisplay();
  ProgressDisplay(const ProgressDisplay&) = delete;
  ProgressDisplay& operator=(const ProgressDisplay&) = delete;

  // Enabled exactly when stderr is a terminal.
  static ProgressDisplay forStderr(std::string label);

  // fraction in 0..1; redraws only when the shown percentage changes.
  void update(double fraction);
  // Clears the line; also done on destruction.
  void finish();

private:
  std::FILE* stream;
  bool enabled;
  std::string label;
  int shownPercent = -1;
};
