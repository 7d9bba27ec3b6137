#pragma once
// The Quorlin plug-in: a phase correlation meter whose reading is also made audible, as a
// continuous tone following the decorrelation or as an alarm below a threshold. One object
// per plug-in instance, made by MakePlug.
#include "IPlugRTAS.h"
#include "MultiMeter.h"
#include "PhaseSonifier.h"

class Quorlin : public IPlugRTAS
{
public:
  using Sonification = ::Sonification;

  enum EParams
  {
    kDry = 0,
    kWet,
    kThreshold,
    kSonificationType,
    kDecay,
    kFirstDummy,
    kNumDummies = 9,
    kNumParams = kFirstDummy + kNumDummies
  };

  // Host main thread, inside MakePlug: parameters, the editor and the factory presets.
  explicit Quorlin(IPlugInstanceInfo instanceInfo);
  // Host main thread: stops the editor's idle thread before any part of the plug-in goes.
  ~Quorlin() override;

  // Host main thread, once after the host's sample rate is set.
  void Reset() override;
  // Editor, automation or restore thread; takes the instance mutex (recursively).
  void OnParamChange(int paramIdx) override;
  // Audio thread, with the instance mutex held.
  void ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames) override;
  // UI thread.
  bool HostRequestingAboutBox() override;
  // Any thread: the meter value 0..1 (correlation -1..+1) as of the last sample processed.
  double GetMeterReading() const override { return signal.MeterValue(); }

  // Audio thread: one block of each sonification mode over the connected channels.
  void addContinuousSonificationNew1(double** inputs, double** outputs, int nFrames);
  void addClippingSonificationNew1(double** inputs, double** outputs, int nFrames);

  // The signal-processing state, for inspection; read it only while no block runs.
  const PhaseSonifier& Signal() const { return signal; }
  const MultiMeter& LoudnessMeter(int idx) const { return multiMeters[idx]; }

private:
  struct Channels
  {
    const double* inL;
    const double* inR;
    double* outL;
    double* outR;
  };

  void InitParams();
  // The editor surface with its layout, attached to the core.
  void BuildEditor();
  void MakePresets();
  // Audio thread: the latest meter value into the editor's meter control.
  void HandOffMeterToEditor();
  // The connected inputs and outputs of the block, in order; null for a missing side.
  Channels ConnectedChannels(double** inputs, double** outputs) const;

  MultiMeter multiMeters[2];
  PhaseSonifier signal;
  int meterControlIdx = -1;
};
