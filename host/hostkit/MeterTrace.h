#pragma once
// The phase meter's reading over time, as read from the plug-in after render blocks, and
// its CSV form: a header line "seconds,meter_reading,correlation", then one line per
// reading. The meter's own reading runs 0..1; the correlation it stands for, the -1..+1
// of the meter's label, is 2 x reading - 1.
// Readings are kept in memory, or, once streamTo() has opened a file, written to it as
// they come, so that a trace of any length takes no memory.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct MeterReading
{
  double seconds = 0.0;
  double meterReading = 0.0;

  double correlation() const { return 2.0 * meterReading - 1.0; }
};

class MeterTrace
{
public:
  // Readings closer together than this are thinned out, so tiny blocks do not make huge files.
  static constexpr double kDefaultIntervalSeconds = 0.01;
  static constexpr const char* kCsvHeader = "seconds,meter_reading,correlation\n";

  explicit MeterTrace(double intervalSeconds = kDefaultIntervalSeconds);

  // Reserves room so that add() does not allocate on the render thread; nothing to do when streaming.
  void reserveFor(double totalSeconds);
  // Keeps the reading when it lies at least one interval after the last kept one.
  void add(double seconds, double meterReading);

  // The kept readings; none when streaming.
  const std::vector<MeterReading>& readings() const { return kept; }
  std::string csv() const;
  bool write(const std::string& path, std::string& error) const;

  // Starts writing the CSV to path: the header now, each kept reading as it comes.
  bool streamTo(const std::string& path, std::string& error);
  // Ends the streamed file; false with a message when any of it could not be written.
  bool finishStream(std::string& error);

private:
  struct FileCloser
  {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  double interval;
  std::vector<MeterReading> kept;
  bool anyKept = false;
  double lastKeptSeconds = 0.0;
  std::unique_ptr<std::FILE, FileCloser> stream;
  std::string streamPath;
  bool streamFailed = false;
};
