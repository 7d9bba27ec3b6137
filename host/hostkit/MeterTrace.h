#pragma once
// The phase meter's reading over time, as read from the plug-in after render blocks,
// and its CSV form: a header line "seconds,meter", then one line per reading.
#include <string>
#include <vector>

struct MeterReading
{
  double seconds = 0.0;
  double meter = 0.0;
};

class MeterTrace
{
public:
  // Readings closer together than this are thinned out, so tiny blocks do not make huge files.
  static constexpr double kDefaultIntervalSeconds = 0.01;

  explicit MeterTrace(double intervalSeconds = kDefaultIntervalSeconds);

  // Reserves room so that add() does not allocate on the render thread.
  void reserveFor(double totalSeconds);
  // Keeps the reading when it lies at least one interval after the last kept one.
  void add(double seconds, double meter);

  const std::vector<MeterReading>& readings() const { return kept; }
  std::string csv() const;
  bool write(const std::string& path, std::string& error) const;

private:
  double interval;
  std::vector<MeterReading> kept;
};
