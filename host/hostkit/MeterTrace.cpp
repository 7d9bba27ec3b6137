#include "MeterTrace.h"

#include <cstdio>
#include <fstream>

namespace {

constexpr size_t kSpareReadings = 16;
// Block ends that lie one interval apart count as such despite rounding.
constexpr double kIntervalTolerance = 1e-9;

}  // namespace

MeterTrace::MeterTrace(double intervalSeconds) : interval(intervalSeconds) {}

void MeterTrace::reserveFor(double totalSeconds)
{
  kept.reserve(static_cast<size_t>(totalSeconds / interval) + kSpareReadings);
}

void MeterTrace::add(double seconds, double meter)
{
  if (!kept.empty() && seconds - kept.back().seconds < interval * (1.0 - kIntervalTolerance)) {
    return;
  }
  kept.push_back({seconds, meter});
}

std::string MeterTrace::csv() const
{
  std::string text = "seconds,meter\n";
  char line[64];
  for (const MeterReading& reading : kept) {
    std::snprintf(line, sizeof line, "%.6f,%.6f\n", reading.seconds, reading.meter);
    text += line;
  }
  return text;
}

bool MeterTrace::write(const std::string& path, std::string& error) const
{
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << csv();
  file.close();
  if (!file) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}
