// Render cost per sample of both sonification modes at several block sizes, measured side
// by side in one run:
//   Reference   the yardstick meter loop (ReferenceMeter.h) on float buffers
//   Chain       the measuring chain alone (presence, phase meter, reading, glide, meter hand-off)
//   Bare        the measuring chain and sonification in a plain loop on double buffers
//   BareCopy    the same with the float-to-double-to-float copy of two channels
//   Adapter     whole blocks through the host library's render call and the adapter's
//               RenderAudio (channel set-up, instance mutex, the core's buffers), linked in
//   Bundle      the same through DigiRender of the built bundle, loaded as the host loads it
// each on a decorrelated signal (tone or alarm sounding), on stereo noise, and on silence
// after two minutes of silence that followed loud signal, when unflushed state would be
// denormal. BareNoFlush runs the bare loop without flushing denormals, to show what that costs.
// Paired and Table run several paths in alternation, stretch by stretch, and report their
// costs and the medians of the per-stretch ratios directly.
// Time / block size is the cost per sample frame (both channels); items_per_second counts frames.
#include "DenormalFlush.h"
#include "DigiHostApi.h"
#include "PhaseSonifier.h"
#include "PlugInLibrary.h"
#include "Quorlin.h"
#include "ReferenceMeter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <tuple>
#include <string>
#include <vector>

namespace
{

constexpr int kRate = 48000;
constexpr int kLoopFrames = 16384;  // the signal repeats after this many frames
constexpr int kLoudSeconds = 2;
constexpr int kSilenceSeconds = 120;
constexpr double kPi = 3.141592653589793;
constexpr int kStretchFrames = 8192;  // frames per timed stretch of the paired comparison

enum Input
{
  kSignal = 0,
  kSilenceAfterLoud = 1,
  kNoise = 2
};

// Signal and host buffers start on a cache line, as the plug-in's own buffers do, so that
// where the heap happens to place them cannot change what a path costs from one build of
// this program to the next.
template <class T>
struct CacheLineAllocator
{
  using value_type = T;
  static constexpr std::align_val_t kLine{64};
  CacheLineAllocator() = default;
  template <class U>
  CacheLineAllocator(const CacheLineAllocator<U>&)
  {}
  T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kLine)); }
  void deallocate(T* p, size_t) { ::operator delete(p, kLine); }
  bool operator==(const CacheLineAllocator&) const { return true; }
  bool operator!=(const CacheLineAllocator&) const { return false; }
};
template <class T>
using LineVector = std::vector<T, CacheLineAllocator<T>>;

struct Signal
{
  LineVector<double> left, right;
  LineVector<float> leftF, rightF;
};

// Two sines at unrelated frequencies give a reading near 0: both modes sound their tones.
Signal MakeSignal(double amplitude)
{
  Signal s;
  for (int i = 0; i < kLoopFrames; ++i)
  {
    s.left.push_back(amplitude * std::sin(2.0 * kPi * 220.0 * i / kRate + 0.1));
    s.right.push_back(amplitude * std::sin(2.0 * kPi * 331.0 * i / kRate + 0.3));
  }
  s.leftF.assign(s.left.begin(), s.left.end());
  s.rightF.assign(s.right.begin(), s.right.end());
  return s;
}

const Signal& Loud()
{
  static const Signal loud = MakeSignal(0.5);
  return loud;
}

const Signal& Silent()
{
  static const Signal silent = MakeSignal(0.0);
  return silent;
}

// Uncorrelated stereo noise, uniform in -0.5..0.5 (xorshift64*, the same on every run).
Signal MakeNoise()
{
  Signal s;
  uint64_t state = 0x9e3779b97f4a7c15ull;
  auto next = [&state] {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return static_cast<double>((state * 0x2545f4914f6cdd1dull) >> 11) / 9007199254740992.0 - 0.5;
  };
  for (int i = 0; i < kLoopFrames; ++i)
  {
    s.left.push_back(next());
    s.right.push_back(next());
  }
  s.leftF.assign(s.left.begin(), s.left.end());
  s.rightF.assign(s.right.begin(), s.right.end());
  return s;
}

const Signal& Noise()
{
  static const Signal noise = MakeNoise();
  return noise;
}

const Signal& SignalFor(Input input)
{
  if (input == kNoise) return Noise();
  return input == kSignal ? Loud() : Silent();
}

void SetCounters(benchmark::State& state, int blockSize)
{
  state.SetItemsProcessed(state.iterations() * blockSize);
}

// Each configuration is set up (and preconditioned) once and reused by every run of it.
template <class Chain, class... Args>
Chain& Cached(int mode, Input input, bool flush, int blockSize, Args... args)
{
  static std::map<std::tuple<int, int, bool, int>, std::unique_ptr<Chain>> cache;
  std::unique_ptr<Chain>& chain = cache[{mode, input, flush, blockSize}];
  if (!chain)
  {
    chain = std::make_unique<Chain>(mode, args...);
    chain->Precondition(input, blockSize);
  }
  return *chain;
}

// Wraps a position within the looped signal so that every block fits.
int NextBlockStart(int at, int blockSize)
{
  return at + 2 * blockSize > kLoopFrames ? 0 : at + blockSize;
}

// The bare signal processing, on double buffers.
class BareChain
{
public:
  BareChain(int mode, bool flush) : sonifier(kRate), flush(flush)
  {
    sonifier.SetMode(mode);
    outL.resize(kLoopFrames);
    outR.resize(kLoopFrames);
  }

  void Run(const double* inL, const double* inR, double* oL, double* oR, int n)
  {
    if (flush)
    {
      const ScopedDenormalFlush guard;
      Process(inL, inR, oL, oR, n);
    }
    else
    {
      Process(inL, inR, oL, oR, n);
    }
  }

  // Loud signal, then silence long enough for decaying state to reach the denormal range.
  void Precondition(Input input, int blockSize)
  {
    if (input != kSilenceAfterLoud) return;
    int at = 0;
    for (int done = 0; done < kLoudSeconds * kRate; done += blockSize, at = NextBlockStart(at, blockSize))
      Block(Loud(), at, blockSize);
    for (int done = 0; done < kSilenceSeconds * kRate; done += blockSize, at = NextBlockStart(at, blockSize))
      Block(Silent(), at, blockSize);
  }

  void Block(const Signal& s, int at, int n) { Run(&s.left[at], &s.right[at], &outL[at], &outR[at], n); }

  PhaseSonifier sonifier;
  LineVector<double> outL, outR;

private:
  void Process(const double* inL, const double* inR, double* oL, double* oR, int n)
  {
    if (sonifier.sonification.mode == Sonification::kContinuous)
      sonifier.ProcessContinuous(inL, inR, oL, oR, n);
    else
      sonifier.ProcessClipping(inL, inR, oL, oR, n);
  }

  bool flush;
};

void Bare(benchmark::State& state, int mode, Input input, bool flush)
{
  const int blockSize = static_cast<int>(state.range(0));
  BareChain& chain = Cached<BareChain>(mode, input, flush, blockSize, flush);
  const Signal& s = SignalFor(input);
  int at = 0;
  for (auto _ : state)
  {
    chain.Block(s, at, blockSize);
    benchmark::DoNotOptimize(chain.outL[at]);
    at = NextBlockStart(at, blockSize);
  }
  SetCounters(state, blockSize);
}

// The bare chain behind the float-to-double-to-float copy of two channels.
class CopiedChain
{
public:
  explicit CopiedChain(int blockSize)
    : inL(blockSize), inR(blockSize), oL(blockSize), oR(blockSize), outL(blockSize), outR(blockSize)
  {}

  void Block(BareChain& chain, const Signal& s, int at)
  {
    const int n = static_cast<int>(inL.size());
    for (int i = 0; i < n; ++i)
    {
      inL[i] = s.leftF[at + i];
      inR[i] = s.rightF[at + i];
    }
    chain.Run(inL.data(), inR.data(), oL.data(), oR.data(), n);
    for (int i = 0; i < n; ++i)
    {
      outL[i] = static_cast<float>(oL[i]);
      outR[i] = static_cast<float>(oR[i]);
    }
    benchmark::DoNotOptimize(outL.data());
    benchmark::DoNotOptimize(outR.data());
  }

private:
  LineVector<double> inL, inR, oL, oR;
  LineVector<float> outL, outR;
};

void BareCopy(benchmark::State& state, int mode, Input input)
{
  const int blockSize = static_cast<int>(state.range(0));
  BareChain& chain = Cached<BareChain>(mode, input, true, blockSize, true);
  CopiedChain copied(blockSize);
  const Signal& s = SignalFor(input);
  int at = 0;
  for (auto _ : state)
  {
    copied.Block(chain, s, at);
    at = NextBlockStart(at, blockSize);
  }
  SetCounters(state, blockSize);
}

// The library entry points a hosted instance is driven through.
const DigiEntryPoints& LinkedLibrary()
{
  static const DigiEntryPoints linked = [] {
    DigiEntryPoints e;
    e.createInstance = &DigiCreateInstance;
    e.freeInstance = &DigiFreeInstance;
    e.render = &DigiRender;
    e.controlValueFromNumber = &DigiControlValueFromNumber;
    e.setControlValue = &DigiSetControlValue;
    return e;
  }();
  return linked;
}

void Fail(const char* what)
{
  std::fprintf(stderr, "audio_bench: %s failed\n", what);
  std::exit(1);
}

// The built bundle, opened and loaded once for the whole run as the host program loads it.
const DigiEntryPoints& BundleLibrary()
{
  static PlugInLibrary bundle;
  if (!bundle.isLoaded())
  {
    std::string error;
    if (!bundle.load(QUORLIN_BUNDLE_PATH, error))
    {
      std::fprintf(stderr, "audio_bench: %s\n", error.c_str());
      std::exit(1);
    }
  }
  return bundle.entry();
}

// One instance of the plug-in in a host library, rendered through its C interface.
class HostedInstance
{
public:
  HostedInstance(const DigiEntryPoints& digi, int mode, int blockSize)
    : digi(digi), blockSize(blockSize), outL(blockSize), outR(blockSize)
  {
    if (digi.createInstance(0, kRate, blockSize, 0, &instance) != DIGI_OK) Fail("create");
    const int32_t control = Quorlin::kSonificationType + IPlugRTAS::kFirstParamControl;
    int32_t value = 0;
    if (digi.controlValueFromNumber(instance, control, mode, &value) != DIGI_OK ||
        digi.setControlValue(instance, control, value) != DIGI_OK)
      Fail("mode");
  }
  ~HostedInstance() { digi.freeInstance(instance); }
  HostedInstance(const HostedInstance&) = delete;
  HostedInstance& operator=(const HostedInstance&) = delete;

  void Precondition(Input input, int)
  {
    if (input != kSilenceAfterLoud) return;
    int at = 0;
    for (int done = 0; done < kLoudSeconds * kRate; done += blockSize, at = NextBlockStart(at, blockSize))
      Block(Loud(), at);
    for (int done = 0; done < kSilenceSeconds * kRate; done += blockSize, at = NextBlockStart(at, blockSize))
      Block(Silent(), at);
  }

  void Block(const Signal& s, int at)
  {
    float* inputs[2] = {const_cast<float*>(&s.leftF[at]), const_cast<float*>(&s.rightF[at])};
    float* outputs[2] = {outL.data(), outR.data()};
    if (digi.render(instance, inputs, outputs, blockSize, 2, 2) != DIGI_OK) Fail("render");
  }

  float FirstOut() const { return outL[0]; }

private:
  const DigiEntryPoints& digi;
  int32_t instance = 0;
  int blockSize;
  LineVector<float> outL, outR;
};

// An instance in the library linked into this program.
class LinkedInstance : public HostedInstance
{
public:
  LinkedInstance(int mode, int blockSize) : HostedInstance(LinkedLibrary(), mode, blockSize) {}
};

// An instance in the loaded bundle.
class BundleInstance : public HostedInstance
{
public:
  BundleInstance(int mode, int blockSize) : HostedInstance(BundleLibrary(), mode, blockSize) {}
};

template <class Instance>
void Hosted(benchmark::State& state, int mode, Input input)
{
  const int blockSize = static_cast<int>(state.range(0));
  Instance& hosted = Cached<Instance>(mode, input, true, blockSize, blockSize);
  const Signal& s = SignalFor(input);
  int at = 0;
  for (auto _ : state)
  {
    hosted.Block(s, at);
    benchmark::DoNotOptimize(hosted.FirstOut());
    at = NextBlockStart(at, blockSize);
  }
  SetCounters(state, blockSize);
}

// The measuring chain alone, chunk by chunk as the block routines run it.
class MeasuringChain
{
public:
  explicit MeasuringChain(int) : sonifier(kRate) {}
  void Precondition(Input, int) {}

  void Block(const Signal& s, int at, int n)
  {
    const ScopedDenormalFlush flush;
    for (int done = 0; done < n; done += PhaseSonifier::kChunkFrames)
    {
      const int chunk = std::min(PhaseSonifier::kChunkFrames, n - done);
      sonifier.MeasureChunk(&s.left[at + done], &s.right[at + done], chunk, measured);
    }
    benchmark::DoNotOptimize(measured.reading[0]);
  }

  PhaseSonifier sonifier;
  PhaseSonifier::Measurements measured;
};

// The yardstick, on the same signal in float.
class ReferenceChain
{
public:
  explicit ReferenceChain(int) : meter(kRate) {}
  void Precondition(Input, int) {}

  void Block(const Signal& s, int at, int n)
  {
    const ScopedDenormalFlush flush;
    meter.Block(&s.leftF[at], &s.rightF[at], n);
    benchmark::DoNotOptimize(meter.Correlation());
  }

  ReferenceMeter meter;
};

template <class Chain>
void Measuring(benchmark::State& state, Input input)
{
  const int blockSize = static_cast<int>(state.range(0));
  Chain& chain = Cached<Chain>(0, input, true, blockSize);
  const Signal& s = SignalFor(input);
  int at = 0;
  for (auto _ : state)
  {
    chain.Block(s, at, blockSize);
    at = NextBlockStart(at, blockSize);
  }
  SetCounters(state, blockSize);
}

double Median(std::vector<double> values)
{
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// The three paths in alternation, stretch by stretch, so that a busy machine disturbs them
// alike; the counters are medians over the stretches, in ns per sample frame, and the
// median of the per-stretch ratios.
void Paired(benchmark::State& state, int mode, Input input)
{
  using Clock = std::chrono::steady_clock;
  const int blockSize = static_cast<int>(state.range(0));
  const int blocksPerStretch = std::max(1, kStretchFrames / blockSize);
  const double framesPerStretch = double(blocksPerStretch) * blockSize;
  BareChain& chain = Cached<BareChain>(mode, input, true, blockSize, true);
  LinkedInstance& hosted = Cached<LinkedInstance>(mode, input, true, blockSize, blockSize);
  CopiedChain copied(blockSize);
  const Signal& s = SignalFor(input);
  std::vector<double> bareNs, copyNs, adapterNs, copyRatio, adapterRatio;
  int at = 0;
  for (auto _ : state)
  {
    int position[3] = {at, at, at};
    double elapsed[3] = {};
    for (int k = 0; k < 3; ++k)
    {
      const int path = (k + static_cast<int>(bareNs.size())) % 3;  // rotate which path runs first
      const Clock::time_point start = Clock::now();
      for (int b = 0; b < blocksPerStretch; ++b)
      {
        int& p = position[path];
        if (path == 0) chain.Block(s, p, blockSize);
        if (path == 1) copied.Block(chain, s, p);
        if (path == 2) hosted.Block(s, p);
        p = NextBlockStart(p, blockSize);
      }
      elapsed[path] = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / framesPerStretch;
    }
    at = position[0];
    bareNs.push_back(elapsed[0]);
    copyNs.push_back(elapsed[1]);
    adapterNs.push_back(elapsed[2]);
    copyRatio.push_back(elapsed[1] / elapsed[0]);
    adapterRatio.push_back(elapsed[2] / elapsed[0]);
  }
  state.counters["bare_ns"] = Median(bareNs);
  state.counters["copy_ns"] = Median(copyNs);
  state.counters["adapter_ns"] = Median(adapterNs);
  state.counters["copy/bare"] = Median(copyRatio);
  state.counters["adapter/bare"] = Median(adapterRatio);
}

// The paths the speed goals compare, in alternation stretch by stretch with the order
// rotating, on stereo noise: the measuring chain against the reference loop, and the block
// routine against the render call linked in and in the loaded bundle. The counters are the
// medians over the stretches, in ns per sample frame, and the medians of the per-stretch ratios.
void Table(benchmark::State& state, int mode)
{
  using Clock = std::chrono::steady_clock;
  constexpr int kPaths = 5;
  enum Path
  {
    kReference,
    kChain,
    kBare,
    kLinked,
    kBundle
  };
  const int blockSize = static_cast<int>(state.range(0));
  const int blocksPerStretch = std::max(1, kStretchFrames / blockSize);
  const double framesPerStretch = double(blocksPerStretch) * blockSize;
  ReferenceChain& reference = Cached<ReferenceChain>(0, kNoise, true, blockSize);
  MeasuringChain& measuring = Cached<MeasuringChain>(0, kNoise, true, blockSize);
  BareChain& bare = Cached<BareChain>(mode, kNoise, true, blockSize, true);
  LinkedInstance& linked = Cached<LinkedInstance>(mode, kNoise, true, blockSize, blockSize);
  BundleInstance& bundle = Cached<BundleInstance>(mode, kNoise, true, blockSize, blockSize);
  const Signal& s = Noise();
  std::vector<double> ns[kPaths];
  std::vector<double> chainRatio, linkedRatio, bundleRatio;
  int at = 0;
  int round = 0;
  for (auto _ : state)
  {
    double elapsed[kPaths] = {};
    for (int k = 0; k < kPaths; ++k)
    {
      const int path = (k + round) % kPaths;
      int p = at;
      const Clock::time_point start = Clock::now();
      for (int b = 0; b < blocksPerStretch; ++b, p = NextBlockStart(p, blockSize))
      {
        switch (path)
        {
        case kReference: reference.Block(s, p, blockSize); break;
        case kChain: measuring.Block(s, p, blockSize); break;
        case kBare: bare.Block(s, p, blockSize); break;
        case kLinked: linked.Block(s, p); break;
        default: bundle.Block(s, p); break;
        }
      }
      elapsed[path] = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / framesPerStretch;
    }
    ++round;
    at = NextBlockStart(at, blockSize);
    for (int path = 0; path < kPaths; ++path) ns[path].push_back(elapsed[path]);
    chainRatio.push_back(elapsed[kChain] / elapsed[kReference]);
    linkedRatio.push_back(elapsed[kLinked] / elapsed[kBare]);
    bundleRatio.push_back(elapsed[kBundle] / elapsed[kBare]);
  }
  const char* names[kPaths] = {"reference_ns", "chain_ns", "bare_ns", "linked_ns", "bundle_ns"};
  for (int path = 0; path < kPaths; ++path) state.counters[names[path]] = Median(ns[path]);
  state.counters["chain/reference"] = Median(chainRatio);
  state.counters["linked/bare"] = Median(linkedRatio);
  state.counters["bundle/bare"] = Median(bundleRatio);
}

// The least of the repetitions: on a shared machine the least disturbed run.
double Least(const std::vector<double>& values)
{
  return *std::min_element(values.begin(), values.end());
}

void RegisterAll()
{
  struct ModeName
  {
    int mode;
    const char* name;
  };
  const ModeName modes[] = {{Sonification::kContinuous, "Continuous"}, {Sonification::kClipping, "Clipping"}};
  const struct
  {
    Input input;
    const char* name;
  } inputs[] = {{kSignal, "Signal"}, {kSilenceAfterLoud, "SilenceAfterLoud"}, {kNoise, "Noise"}};
  benchmark::RegisterBenchmark("Reference/Noise", [](benchmark::State& st) { Measuring<ReferenceChain>(st, kNoise); })
      ->Arg(32)
      ->Arg(256)
      ->Arg(1024)
      ->ComputeStatistics("min", Least);
  benchmark::RegisterBenchmark("Chain/Noise", [](benchmark::State& st) { Measuring<MeasuringChain>(st, kNoise); })
      ->Arg(32)
      ->Arg(256)
      ->Arg(1024)
      ->ComputeStatistics("min", Least);
  for (const ModeName& m : modes)
  {
    benchmark::RegisterBenchmark(("Table/" + std::string(m.name) + "/Noise").c_str(),
                                 [mode = m.mode](benchmark::State& st) { Table(st, mode); })
        ->Arg(32)
        ->Arg(256)
        ->MinTime(3.0);
    for (const auto& in : inputs)
    {
      const std::string suffix = std::string(m.name) + "/" + in.name;
      const int mode = m.mode;
      const Input input = in.input;
      benchmark::RegisterBenchmark(("Bare/" + suffix).c_str(),
                                   [=](benchmark::State& st) { Bare(st, mode, input, true); })
          ->Arg(32)
          ->Arg(256)
          ->Arg(1024)
          ->ComputeStatistics("min", Least);
      benchmark::RegisterBenchmark(("BareCopy/" + suffix).c_str(),
                                   [=](benchmark::State& st) { BareCopy(st, mode, input); })
          ->Arg(32)
          ->Arg(256)
          ->Arg(1024)
          ->ComputeStatistics("min", Least);
      benchmark::RegisterBenchmark(("Adapter/" + suffix).c_str(),
                                   [=](benchmark::State& st) { Hosted<LinkedInstance>(st, mode, input); })
          ->Arg(32)
          ->Arg(256)
          ->Arg(1024)
          ->ComputeStatistics("min", Least);
      benchmark::RegisterBenchmark(("Bundle/" + suffix).c_str(),
                                   [=](benchmark::State& st) { Hosted<BundleInstance>(st, mode, input); })
          ->Arg(32)
          ->Arg(256)
          ->Arg(1024)
          ->ComputeStatistics("min", Least);
    }
    for (const auto& in : inputs)
    {
      const int mode = m.mode;
      const Input input = in.input;
      benchmark::RegisterBenchmark(("Paired/" + std::string(m.name) + "/" + in.name).c_str(),
                                   [=](benchmark::State& st) { Paired(st, mode, input); })
          ->Arg(32)
          ->Arg(256)
          ->Arg(1024)
          ->MinTime(2.0);
    }
    benchmark::RegisterBenchmark(("BareNoFlush/" + std::string(m.name) + "/SilenceAfterLoud").c_str(),
                                 [mode = m.mode](benchmark::State& st) { Bare(st, mode, kSilenceAfterLoud, false); })
        ->Arg(256)
        ->ComputeStatistics("min", Least);
  }
}

}  // namespace

int main(int argc, char** argv)
{
  if (DigiLoad() != DIGI_OK)
  {
    std::fprintf(stderr, "audio_bench: the plug-in library did not load\n");
    return 1;
  }
  // Loaded before any instance is cached, so that the bundle outlives the cached instances
  // at exit and they are freed while its code is still there.
  BundleLibrary();
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DigiUnload();
  return 0;
}
