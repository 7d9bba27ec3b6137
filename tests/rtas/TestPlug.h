#pragma once
// A small plug-in for the adapter's tests, with Quorlin's identity. Its processing
// doubles every input into its output, so a bypassed block is told apart by its samples.
// The layout of its parameters, and whether it has an editor, is chosen before the
// factory runs.
#include "IPlugRTAS.h"

#include <atomic>
#include <vector>

class RecordingGraphics;

class TestPlug : public IPlugRTAS
{
public:
  enum class Layout
  {
    Quorlin,        // Quorlin's fourteen parameters
    MixedKinds,     // an int, a bool, an int over 0.5 .. 2.5, a non-automatable double
    ThrowingReset,  // Quorlin's parameters; Reset throws
    WithEditor,     // Quorlin's parameters and a 312 x 296 editor like Quorlin's
  };

  // What the plug-in saw when the editor bridge told it that the editor opened.
  struct GUIOpenCall
  {
    bool windowOpen;
    int dirtyControls;
  };

  static constexpr int kNumParams = 14;
  static constexpr double kGain = 2.0;
  static constexpr int kEditorWidth = 312;
  static constexpr int kEditorHeight = 296;
  // The editor's controls: the background, a knob for parameter 3, a meter the audio
  // thread feeds.
  static constexpr int kNumEditorControls = 3;
  static constexpr int kMeterControl = 2;

  // The layout the next MakePlug builds. Host main thread.
  static void SetNextLayout(Layout layout);

  explicit TestPlug(Layout layout);
  // Stops the editor's idle thread while this object is still whole: the core deletes
  // the editor only after this destructor has run.
  ~TestPlug() override;

  void Reset() override;
  void OnParamChange(int paramIdx) override;
  void ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames) override;
  void OnIdle() override { idleCalls.fetch_add(1); }
  double GetMeterReading() const override { return meter.load(); }
  // Host UI thread.
  void OnGUIOpen() override;
  void OnGUIClose() override { guiCloseCalls.fetch_add(1); }

  // The editor of the WithEditor layout; null otherwise.
  RecordingGraphics* Editor() const;

  std::atomic<int> resetCalls{0};
  std::atomic<int> paramChanges{0};
  std::atomic<int> blocks{0};
  std::atomic<int> idleCalls{0};
  std::atomic<int> lastFrames{-1};
  // The first sample the hook saw on input 1 in the last block.
  std::atomic<double> firstSampleOfInput1{0.0};
  std::atomic<double> meter{0.0};
  std::vector<GUIOpenCall> guiOpens;  // host UI thread only
  std::atomic<int> guiCloseCalls{0};

private:
  void InitQuorlinParams();
  void InitMixedParams();
  void MakeEditor();

  Layout layout;
};
