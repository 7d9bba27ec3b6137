#include "Quorlin.h"

#include "DenormalFlush.h"
#include "IGraphicsMac.h"
#include "PlugConfig.h"
#include "QuorlinEditor.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace
{
constexpr int kHostParamCount = Quorlin::kNumParams;
constexpr int kNumPresets = 2;
constexpr int kSideChainChannels = 0;
constexpr int kAboutTextSize = 200;

// The loudness meters' set-up: mode 0, attack and release 0.3 s at 44.1 kHz.
constexpr double kMeterTime = 0.0;
constexpr double kMeterAttack = 0.3;
constexpr double kMeterHold = 0.0;
constexpr double kMeterRelease = 0.3;
constexpr double kMeterOffset = 0.0;
constexpr double kMeterSampleRate = 44100.0;
constexpr int kMeterMode = 0;
constexpr double kMeterExtra = 0.0;

constexpr double kGainDefaultDb = PhaseSonifier::kDefaultGainDb;
constexpr double kGainMinDb = -61.0;
constexpr double kGainMaxDb = 0.0;
constexpr double kGainStepDb = 0.1;
constexpr double kThresholdDefault = PhaseSonifier::kDefaultThreshold;
constexpr double kDecayDefault = PhaseSonifier::kDefaultDecaySeconds;
constexpr double kDummyDefault = 0.0;
}  // namespace

// Host main thread (the host adapter's process constructor): builds one instance; the
// process-wide lock serialises the construction of instances.
IPlugBase* MakePlug()
{
  static WDL_Mutex factoryMutex;
  WDL_MutexLock lock(&factoryMutex);
  return new Quorlin(IPlugInstanceInfo());
}

Quorlin::Quorlin(IPlugInstanceInfo instanceInfo)
  : IPlugRTAS(instanceInfo, kHostParamCount, kNumParams, kPlugChannelIO, kNumPresets, kPlugName, kPlugProductName,
              kPlugMfrName, kPlugVersion, kPlugUniqueId, kPlugMfrId, kPlugLatency, false, false, false,
              kSideChainChannels),
    signal(GetSampleRate())
{
  for (MultiMeter& meter : multiMeters)
    meter.Init(kMeterTime, kMeterAttack, kMeterHold, kMeterRelease, kMeterOffset, kMeterSampleRate, kMeterMode,
               kMeterExtra);
  InitParams();
  BuildEditor();
  MakePresets();
}

// The core deletes the editor surface only after this object's own parts are gone; the
// surface's idle thread calls into the plug-in, so it ends first.
Quorlin::~Quorlin()
{
  if (IGraphics* gui = GetGUI()) gui->CloseThread();
}

void Quorlin::InitParams()
{
  GetParam(kDry)->InitDouble("Dry", kGainDefaultDb, kGainMinDb, kGainMaxDb, kGainStepDb, "dB", "", 1.0);
  GetParam(kDry)->SetDisplayText(static_cast<int>(kGainMinDb), " -inf");
  GetParam(kWet)->InitDouble("Wet", kGainDefaultDb, kGainMinDb, kGainMaxDb, kGainStepDb, "dB", "", 1.0);
  GetParam(kWet)->SetDisplayText(static_cast<int>(kGainMinDb), " -inf");
  GetParam(kThreshold)->InitDouble("Threshold", kThresholdDefault, -1.0, 1.0, 0.01, "", "", 1.0);
  GetParam(kSonificationType)->InitEnum("Sonification Type", Sonification::kClipping, 2, "", "");
  GetParam(kSonificationType)->SetDisplayText(Sonification::kContinuous, "Continuous");
  GetParam(kSonificationType)->SetDisplayText(Sonification::kClipping, "Clipping");
  GetParam(kDecay)->InitDouble("Decay", kDecayDefault, 0.05, 1.0, 0.05, "sec.", "", 1.0);
  for (int i = 0; i < kNumDummies; ++i)
  {
    char name[IParam::kTextSize];
    std::snprintf(name, sizeof name, "Dummy%d", i + 1);
    GetParam(kFirstDummy + i)->InitDouble(name, kDummyDefault, 0.0, 1.0, 0.1, "", "", 1.0);
  }
}

void Quorlin::BuildEditor()
{
  auto surface = std::make_unique<IGraphicsMac>(this, kPlugEditorWidth, kPlugEditorHeight, kPlugEditorFps);
  surface->bundleId.Set(kPlugBundleId);
  meterControlIdx = QuorlinEditor::LayOut(*surface, this).meter;
  AttachGraphics(surface.release());
}

void Quorlin::MakePresets()
{
  const double d = kDummyDefault;
  MakePreset("Detect Clipping", kGainDefaultDb, kGainDefaultDb, kThresholdDefault, int{Sonification::kClipping},
             kDecayDefault, d, d, d, d, d, d, d, d, d);
  MakePreset("Sonify Audio", kGainDefaultDb, kGainDefaultDb, kThresholdDefault, int{Sonification::kContinuous},
             kDecayDefault, d, d, d, d, d, d, d, d, d);
}

void Quorlin::Reset()
{
  WDL_MutexLock lock(GetMutex());
  if (GetSampleRate() != signal.setupSampleRate) signal.SetUp(GetSampleRate(), PhaseSonifier::kResetWindowSeconds);
}

void Quorlin::OnParamChange(int paramIdx)
{
  WDL_MutexLock lock(GetMutex());
  if (paramIdx < kDry || paramIdx > kDecay) return;
  // A restored state is outside input: a value that is not a number must not reach the
  // oscillators (whose table index it would become), so it changes nothing.
  const double v = GetParam(paramIdx)->value;
  if (!std::isfinite(v)) return;
  switch (paramIdx)
  {
  case kDry: signal.SetDryDb(v); break;
  case kWet: signal.SetWetDb(v); break;
  case kThreshold: signal.SetThreshold(v); break;
  case kSonificationType: signal.SetMode(static_cast<int32_t>(v)); break;
  case kDecay: signal.SetDecaySeconds(v); break;
  default: break;
  }
}

void Quorlin::ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames)
{
  const ScopedDenormalFlush flush;
  if (signal.sonification.mode == Sonification::kContinuous)
    addContinuousSonificationNew1(inputs, outputs, nFrames);
  else
    addClippingSonificationNew1(inputs, outputs, nFrames);
  HandOffMeterToEditor();
}

// The meter shows the reading at the editor's next tick, so the block's last value is the
// one it needs; the store is one atomic word and never blocks.
void Quorlin::HandOffMeterToEditor()
{
  if (IGraphics* gui = GetGUI()) gui->SetControlFromPlug(meterControlIdx, signal.MeterValue());
}

// Inline into both block routines, which ask it once a block.
inline Quorlin::Channels Quorlin::ConnectedChannels(double** inputs, double** outputs) const
{
  const int inRecords = NInChannels();
  const int outRecords = NOutChannels();
  int nIn = 0;
  for (int i = 0; i < inRecords; ++i) nIn += IsInChannelConnected(i) ? 1 : 0;
  int nOut = 0;
  for (int i = 0; i < outRecords; ++i) nOut += IsOutChannelConnected(i) ? 1 : 0;
  return Channels{nIn >= 1 ? inputs[0] : nullptr, nIn >= 2 ? inputs[1] : nullptr, nOut >= 1 ? outputs[0] : nullptr,
                  nOut >= 2 ? outputs[1] : nullptr};
}

void Quorlin::addContinuousSonificationNew1(double** inputs, double** outputs, int nFrames)
{
  const Channels c = ConnectedChannels(inputs, outputs);
  signal.ProcessContinuous(c.inL, c.inR, c.outL, c.outR, nFrames);
}

void Quorlin::addClippingSonificationNew1(double** inputs, double** outputs, int nFrames)
{
  const Channels c = ConnectedChannels(inputs, outputs);
  signal.ProcessClipping(c.inL, c.inR, c.outL, c.outR, nFrames);
}

bool Quorlin::HostRequestingAboutBox()
{
  char text[kAboutTextSize] = {};
  IGraphics* gui = nullptr;
  {
    WDL_MutexLock lock(GetMutex());
    gui = GetGUI();
    if (gui)
      std::snprintf(text, sizeof text, "Publisher: %s\nBuild: %s\nVersion: %s\nFormat: %s\nArchitecture: %s",
                    kPlugMfrName, kPlugBuildDate, kPlugVersionText, GetAPIString(), GetArchString());
  }
  if (gui) gui->ShowMessageBox(text, kPlugName, 0);
  return true;
}
