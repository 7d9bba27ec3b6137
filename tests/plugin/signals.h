#pragma once
// Test signals and measurements shared by the plug-in's tests.
#include <cmath>
#include <vector>

namespace signals
{

constexpr double kPi = 3.141592653589793;

// A sine that never lands on an exact zero at a sample instant (phase offset 0.1 rad).
inline std::vector<double> Sine(int frames, double hz, double rate, double amplitude = 0.5)
{
  std::vector<double> out(frames);
  for (int i = 0; i < frames; ++i) out[i] = amplitude * std::sin(2.0 * kPi * hz * i / rate + 0.1);
  return out;
}

inline std::vector<double> Negated(std::vector<double> in)
{
  for (double& x : in) x = -x;
  return in;
}

// Frequency from the rising zero crossings (linearly interpolated) between the first and the last.
inline double ZeroCrossingFrequency(const std::vector<double>& x, double rate)
{
  double first = -1.0;
  double last = -1.0;
  int crossings = 0;
  for (size_t i = 1; i < x.size(); ++i)
  {
    if (x[i - 1] < 0.0 && x[i] >= 0.0)
    {
      const double at = (i - 1) + (-x[i - 1]) / (x[i] - x[i - 1]);
      if (crossings == 0) first = at;
      last = at;
      ++crossings;
    }
  }
  if (crossings < 2) return 0.0;
  return (crossings - 1) * rate / (last - first);
}

inline double Peak(const std::vector<double>& x)
{
  double peak = 0.0;
  for (double v : x) peak = std::fmax(peak, std::fabs(v));
  return peak;
}

inline double Rms(const std::vector<double>& x)
{
  double sum = 0.0;
  for (double v : x) sum += v * v;
  return std::sqrt(sum / x.size());
}

}  // namespace signals
