/*
 * Thins meter readings by time and turns the kept ones into CSV lines. An open stream decides the
 * path inside add(): with one, a reading is formatted and written at once; without, it joins the
 * vector that csv() and write() read later. A streamed run goes streamTo(), add() per block, then
 * finishStream(), which reports the write failures that add() only notes.
 */
#include "MeterTrace.h"

#include <fstream>

namespace
{

constexpr size_t kSpareReadings = 16;
constexpr size_t kCsvLineBytes = 96;
// Block ends that lie one interval apart count as such despite rounding.
constexpr double kIntervalTolerance = 1e-9;

int formatLine(const MeterReading& reading, char (&line)[kCsvLineBytes])
{
  return std::snprintf(line, sizeof line, "%.6f,%.6f,%.6f\n", reading.seconds, reading.meterReading,
                       reading.correlation());
}

}  // namespace

MeterTrace::MeterTrace(double intervalSeconds) : interval(intervalSeconds) {}

void MeterTrace::reserveFor(double totalSeconds)
{
  // A zero interval keeps every block's reading, a count not known in advance.
  if (stream || !(interval > 0.0)) return;
  kept.reserve(static_cast<size_t>(totalSeconds / interval) + kSpareReadings);
}

void MeterTrace::add(double seconds, double meterReading)
{
  // The first reading passes whatever its time. With an interval of 0.01 and the last one kept at
  // 0.02, a reading at 0.025 is dropped and one at 0.03 is kept, even if rounding makes the gap a
  // hair short.
  if (anyKept && seconds - lastKeptSeconds < interval * (1.0 - kIntervalTolerance))
  {
    return;
  }
  anyKept = true;
  lastKeptSeconds = seconds;
  const MeterReading reading{seconds, meterReading};
  if (!stream)
  {
    kept.push_back(reading);
    return;
  }
  char line[kCsvLineBytes];
  const int length = formatLine(reading, line);
  if (std::fwrite(line, 1, static_cast<size_t>(length), stream.get()) != static_cast<size_t>(length))
  {
    streamFailed = true;
  }
}

std::string MeterTrace::csv() const
{
  std::string text = kCsvHeader;
  char line[kCsvLineBytes];
  for (const MeterReading& reading : kept)
  {
    formatLine(reading, line);
    text += line;
  }
  return text;
}

bool MeterTrace::write(const std::string& path, std::string& error) const
{
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << csv();
  // Closing flushes the buffer, so the test below also catches a failure in the last bytes.
  file.close();
  if (!file)
  {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool MeterTrace::streamTo(const std::string& path, std::string& error)
{
  stream.reset(std::fopen(path.c_str(), "wb"));
  streamPath = path;
  streamFailed = false;
  if (!stream || std::fputs(kCsvHeader, stream.get()) < 0)
  {
    stream.reset();
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool MeterTrace::finishStream(std::string& error)
{
  // release() gives up ownership first, so the deleter cannot close the file a second time.
  const bool closed = stream && std::fclose(stream.release()) == 0;
  if (!closed || streamFailed)
  {
    error = "cannot write " + streamPath;
    return false;
  }
  return true;
}
