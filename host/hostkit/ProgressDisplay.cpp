/*
 * Keeps one terminal line up to date by returning to its start and writing over it. The text last
 * drawn is remembered: it lets update() skip an unchanged line, tells how many old characters to
 * blank out, and tells finish() whether there is anything to clear. When disabled, nothing is
 * written to the stream.
 */
#include "ProgressDisplay.h"

#include <algorithm>
#include <unistd.h>
#include <utility>

namespace
{

constexpr size_t kLineBytes = 160;
// Below this much wall time the speed says nothing yet.
constexpr double kShortestTimedSeconds = 0.05;

}  // namespace

ProgressDisplay::ProgressDisplay(std::FILE* output, bool isEnabled, std::string text, double totalSeconds)
  : stream(output), enabled(isEnabled), label(std::move(text)), total(totalSeconds)
{}

ProgressDisplay::~ProgressDisplay()
{
  finish();
}

ProgressDisplay ProgressDisplay::forStderr(std::string label, double totalSeconds)
{
  return ProgressDisplay(stderr, isatty(STDERR_FILENO) != 0, std::move(label), totalSeconds);
}

std::string ProgressDisplay::line(double secondsDone, double elapsedSeconds) const
{
  const double done = std::clamp(secondsDone, 0.0, total);
  // Rounded down, so 99.6 of 100 s shows 99%. An empty render counts as 100% and avoids dividing
  // by zero.
  const int percent = total > 0.0 ? static_cast<int>(done / total * 100.0) : 100;
  char text[kLineBytes];
  int length = std::snprintf(text, sizeof text, "%s: %.1f of %.1f s (%d%%)", label.c_str(), done, total, percent);
  // The speed is appended only if the first part fitted whole; snprintf returns the length it
  // wanted, which may exceed the buffer.
  if (elapsedSeconds >= kShortestTimedSeconds && length >= 0 && static_cast<size_t>(length) < sizeof text)
  {
    std::snprintf(text + length, sizeof text - static_cast<size_t>(length), ", %.1fx real time", done / elapsedSeconds);
  }
  return text;
}

void ProgressDisplay::update(double secondsDone, double elapsedSeconds)
{
  if (!enabled)
  {
    return;
  }
  const std::string text = line(secondsDone, elapsedSeconds);
  if (text == shown)
  {
    return;
  }
  // A shorter line must cover the old one: after 40 characters, a line of 38 gets 2 blanks.
  const size_t blanks = shown.size() > text.size() ? shown.size() - text.size() : 0;
  std::fprintf(stream, "\r%s%*s", text.c_str(), static_cast<int>(blanks), "");
  std::fflush(stream);
  shown = text;
}

void ProgressDisplay::finish()
{
  if (enabled && !shown.empty())
  {
    std::fprintf(stream, "\r%*s\r", static_cast<int>(shown.size()), "");
    std::fflush(stream);
  }
  shown.clear();
}
