#pragma once
// The yardstick of the measuring chain's cost: the cheapest common design of a correlation
// meter. Per sample, in float, a one-pole low-pass at 2 kHz on each channel and one-pole
// averages (0.3 s) of l*r, l*l and r*r; one square root and one division per block give the
// correlation. It only measures: nothing of it is part of the product.
#include <cmath>

class ReferenceMeter
{
public:
  explicit ReferenceMeter(double sampleRate)
    : lowPass(static_cast<float>(1.0 - std::exp(-2.0 * kPi * kLowPassHz / sampleRate))),
      average(static_cast<float>(1.0 - std::exp(-1.0 / (kAverageSeconds * sampleRate))))
  {}

  void Block(const float* left, const float* right, int nFrames)
  {
    float l = lowL, r = lowR, lr = avgLR, ll = avgLL, rr = avgRR;
    for (int i = 0; i < nFrames; ++i)
    {
      l += lowPass * (left[i] - l);
      r += lowPass * (right[i] - r);
      lr += average * (l * r - lr);
      ll += average * (l * l - ll);
      rr += average * (r * r - rr);
    }
    lowL = l;
    lowR = r;
    avgLR = lr;
    avgLL = ll;
    avgRR = rr;
    correlation = lr / std::sqrt(ll * rr + kFloor);
  }

  float Correlation() const { return correlation; }

private:
  static constexpr double kPi = 3.141592653589793;
  static constexpr double kLowPassHz = 2000.0;
  static constexpr double kAverageSeconds = 0.3;
  static constexpr float kFloor = 1e-20f;

  float lowPass, average;
  float lowL = 0.0f, lowR = 0.0f, avgLR = 0.0f, avgLL = 0.0f, avgRR = 0.0f;
  float correlation = 0.0f;
};
