#pragma once
// A small plug-in for the adapter's tests, with Quorlin's identity. Its processing
// doubles every input into its output, so a bypassed block is told apart by its samples.
// The layout of its parameters is chosen before the factory runs.
#include "IPlugRTAS.h"

#include <atomic>

class TestPlug : public IPlugRTAS
{
public:
  enum class Layout
  {
    Quorlin,        // Quorlin's fourteen parameters
    MixedKinds,     // an int, a bool, an int over 0.5 .. 2.5, a non-automatable double
    ThrowingReset,  // Quorlin's parameters; Reset throws
  };

  static constexpr int kNumParams = 14;
  static constexpr double kGain = 2.0;

  // The layout the next MakePlug builds. Host main thread.
  static void SetNextLayout(Layout layout);

  explicit TestPlug(Layout layout);

  void Reset() override;
  void OnParamChange(int paramIdx) override;
  void ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames) override;
  void OnIdle() override { idleCalls.fetch_add(1); }
  double GetMeterReading() const override { return meter.load(); }

  std::atomic<int> resetCalls{0};
  std::atomic<int> paramChanges{0};
  std::atomic<int> blocks{0};
  std::atomic<int> idleCalls{0};
  std::atomic<int> lastFrames{-1};
  // The first sample the hook saw on input 1 in the last block.
  std::atomic<double> firstSampleOfInput1{0.0};
  std::atomic<double> meter{0.0};

private:
  void InitQuorlinParams();
  void InitMixedParams();

  Layout layout;
};
