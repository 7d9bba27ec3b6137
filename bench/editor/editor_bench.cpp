// The editor's drawing cost: a full redraw of the 312 x 296 editor (background, three
// 60-frame knobs with their texts, the fader and its read-out, the switch, the texts and
// the meter), the per-tick repaint that the always-dirty meter causes, and, as the yardstick
// for both, a plain copy of the back buffer.
#include <benchmark/benchmark.h>

#include "EditorLayout.h"
#include "lice.h"

namespace
{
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

void BM_BackBufferCopy(benchmark::State& state)
{
  LICE_IBitmap* back = Editor().surface->GetDrawBitmap();
  LICE_MemBitmap screen(back->getWidth(), back->getHeight(), 4);
  for (auto _ : state)
  {
    LICE_Blit(&screen, back, 0, 0, 0, 0, back->getWidth(), back->getHeight(), 1.0f, LICE_BLIT_MODE_COPY);
    benchmark::DoNotOptimize(screen.getBits());
  }
}

void BM_FullRedraw(benchmark::State& state)
{
  EditorLayout& layout = Editor();
  IRECT all(0, 0, EditorLayout::kWidth, EditorLayout::kHeight);
  int i = 0;
  for (auto _ : state)
  {
    StepMeter(layout, ++i);
    layout.surface->Draw(&all);
    benchmark::DoNotOptimize(layout.surface->GetDrawBitmap()->getBits());
  }
}

void BM_MeterTick(benchmark::State& state)
{
  EditorLayout& layout = Editor();
  IRECT all(0, 0, EditorLayout::kWidth, EditorLayout::kHeight);
  layout.surface->Draw(&all);
  int i = 0;
  for (auto _ : state)
  {
    StepMeter(layout, ++i);
    IRECT dirty;
    layout.surface->IsDirty(&dirty);
    layout.surface->Draw(&dirty);
    benchmark::DoNotOptimize(layout.surface->GetDrawBitmap()->getBits());
  }
}
}

BENCHMARK(BM_BackBufferCopy);
BENCHMARK(BM_FullRedraw);
BENCHMARK(BM_MeterTick);
BENCHMARK_MAIN();
