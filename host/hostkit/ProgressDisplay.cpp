#include "ProgressDisplay.h"

#include <algorithm>
#include <unistd.h>
#include <utility>

ProgressDisplay::ProgressDisplay(std::FILE* output, bool isEnabled, std::string text)
  : stream(output), enabled(isEnabled), label(std::move(text))
{
}

ProgressDisplay::~ProgressDisplay()
{
  finish();
}

ProgressDisplay ProgressDisplay::forStderr(std::string label)
{
  return ProgressDisplay(stderr, isatty(STDERR_FILENO) != 0, std::move(label));
}

void ProgressDisplay::update(double fraction)
{
  if (!enabled) {
    return;
  }
  const int percent = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100.0);
  if (percent == shownPercent) {
    return;
  }
  shownPercent = percent;
  std::fprintf(stream, "\r%s %3d%%", label.c_str(), percent);
  std::fflush(stream);
}

void ProgressDisplay::finish()
{
  if (enabled && shownPercent >= 0) {
    std::fprintf(stream, "\r%*s\r", static_cast<int>(label.size()) + 5, "");
    std::fflush(stream);
  }
  shownPercent = -1;
}
