// The editor's drawing cost: a full redraw of the 312 x 296 editor (background, three
// 60-frame knobs with their texts, the fader and its read-out, the switch, the texts and
// the meter), the per-tick repaint that the always-dirty meter causes, and, as the yardstick
// for both, a plain memcpy of the back buffer. Paired runs the three in alternation, stretch
// by stretch with the order rotating, and reports the medians of the per-stretch ratios.
#include <benchmark/benchmark.h>

#include "EditorLayout.h"
#include "lice.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace
{
constexpr int kRepeatsPerStretch = 50;

EditorLayout& Editor()
{
  static EditorLayout layout(QUORLIN_SOURCE_DIR "/plugin");
  return layout;
}

// Moves the meter a little on every call, as the audio thread does between ticks.
void StepMeter(EditorLayout& layout, int i)
{
  layout.surface->SetControlFromPlug(layout.meterIdx, 0.25 + 0.5 * ((i % 100) / 100.0));
}

// The back buffer copied whole to a buffer of the same size.
class BackBufferCopy
{
public:
  explicit BackBufferCopy(LICE_IBitmap* back)
    : back(back), bytes(sizeof(LICE_pixel) * back->getRowSpan() * back->getHeight()), screen(bytes)
  {}
  void Run()
  {
    std::memcpy(screen.data(), back->getBits(), bytes);
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }

private:
  LICE_IBitmap* back;
  size_t bytes;
  std::vector<unsigned char> screen;
};

void FullRedraw(EditorLayout& layout, int i)
{
  IRECT all(0, 0, EditorLayout::kWidth, EditorLayout::kHeight);
  StepMeter(layout, i);
  layout.surface->Draw(&all);
  benchmark::DoNotOptimize(layout.surface->GetDrawBitmap()->getBits());
}

void MeterTick(EditorLayout& layout, int i)
{
  StepMeter(layout, i);
  IRECT dirty;
  layout.surface->IsDirty(&dirty);
  layout.surface->Draw(&dirty);
  benchmark::DoNotOptimize(layout.surface->GetDrawBitmap()->getBits());
}

void BM_BackBufferCopy(benchmark::State& state)
{
  BackBufferCopy copy(Editor().surface->GetDrawBitmap());
  for (auto _ : state) copy.Run();
}

void BM_FullRedraw(benchmark::State& state)
{
  EditorLayout& layout = Editor();
  int i = 0;
  for (auto _ : state) FullRedraw(layout, ++i);
}

void BM_MeterTick(benchmark::State& state)
{
  EditorLayout& layout = Editor();
  IRECT all(0, 0, EditorLayout::kWidth, EditorLayout::kHeight);
  layout.surface->Draw(&all);
  int i = 0;
  for (auto _ : state) MeterTick(layout, ++i);
}

double Median(std::vector<double> values)
{
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

void BM_Paired(benchmark::State& state)
{
  using Clock = std::chrono::steady_clock;
  constexpr int kPaths = 3;
  enum Path
  {
    kCopy,
    kRedraw,
    kTick
  };
  EditorLayout& layout = Editor();
  BackBufferCopy copy(layout.surface->GetDrawBitmap());
  std::vector<double> ns[kPaths], redrawRatio, tickRatio;
  int i = 0;
  int round = 0;
  for (auto _ : state)
  {
    double elapsed[kPaths] = {};
    for (int k = 0; k < kPaths; ++k)
    {
      const int path = (k + round) % kPaths;
      if (path == kTick)
      {
        IRECT all(0, 0, EditorLayout::kWidth, EditorLayout::kHeight);
        layout.surface->Draw(&all);
      }
      const Clock::time_point start = Clock::now();
      for (int r = 0; r < kRepeatsPerStretch; ++r)
      {
        if (path == kCopy) copy.Run();
        if (path == kRedraw) FullRedraw(layout, ++i);
        if (path == kTick) MeterTick(layout, ++i);
      }
      elapsed[path] = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kRepeatsPerStretch;
    }
    ++round;
    for (int path = 0; path < kPaths; ++path) ns[path].push_back(elapsed[path]);
    redrawRatio.push_back(elapsed[kRedraw] / elapsed[kCopy]);
    tickRatio.push_back(elapsed[kTick] / elapsed[kCopy]);
  }
  state.counters["copy_ns"] = Median(ns[kCopy]);
  state.counters["redraw_ns"] = Median(ns[kRedraw]);
  state.counters["tick_ns"] = Median(ns[kTick]);
  state.counters["redraw/copy"] = Median(redrawRatio);
  state.counters["tick/copy"] = Median(tickRatio);
}
}

BENCHMARK(BM_BackBufferCopy);
BENCHMARK(BM_FullRedraw);
BENCHMARK(BM_MeterTick);
BENCHMARK(BM_Paired)->MinTime(3.0);
BENCHMARK_MAIN();
