// The editor's road to the screen on the Mac surface, at scale 1, measured in alternation
// with its yardsticks so that a busy machine disturbs them alike (MacRoad):
//   copy      a plain memcpy of the back buffer
//   draw      the drawing itself: the meter moved, IsDirty and Draw on the test surface
//   road      the same editor on the Mac surface in a host window: the meter moved, one
//             timer tick through the event loop (IsDirty, the pane invalidated), the paint
//             (Draw) and DrawScreen's copy into the window
// MacCleanTick: one timer tick of an editor on which nothing is dirty, against the copy.
// Counters: the road's cost beyond the drawing in copies (goal <= 2) and the clean tick's
// cost in copies (goal < 0.05). QuorlinCreate times creating a Quorlin instance, editor
// included, once its images are cached (goal <= 2 ms).
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "EditorLayout.h"
#include "IGraphicsMac.h"
#include "IStockControls.h"
#include "LoadedModule.h"
#include "PlugConfig.h"
#include "IPlugProcess.h"
#include "QuorlinEditor.h"
#include "Scripted/Screen.h"
#include "TestPlug.h"
#include "lice.h"

namespace
{
using Clock = std::chrono::steady_clock;
constexpr int kRounds = 200;  // of each path per timed stretch
constexpr double kTick = 1.0 / kPlugEditorFps;

// An editor on a Mac surface, open in a host window of its size at scale 1 while the object
// lives; only one is open at a time, so that each loop run ticks only its timer.
struct WindowEditor
{
  WindowEditor() : plug(new TestPlug(EditorLayout::kNumParams))
  {
    macos::UseSteppedClock();
    surface = new IGraphicsMac(plug.get(), EditorLayout::kWidth, EditorLayout::kHeight, kPlugEditorFps);
    for (int i = 0; i < EditorLayout::kNumParams; ++i)
      plug->GetParam(i)->InitDouble("", 0.5, 0.0, 1.0, 0.01, "", "", 1.0);
  }
  void Open()
  {
    plug->AttachGraphics(surface);
    macos::WindowDescription description;
    description.width = EditorLayout::kWidth;
    description.height = EditorLayout::kHeight;
    window = macos::CreateHostWindow(description);
    surface->OpenWindow(window, nullptr, 0, 0);
    RunCurrentEventLoop(kTick);
  }
  ~WindowEditor()
  {
    plug.reset();
    DisposeWindow(window);
  }

  std::unique_ptr<TestPlug> plug;
  IGraphicsMac* surface;
  WindowRef window = nullptr;
};

// The test layout's editor, made first so that the images are cached for the Mac surfaces.
EditorLayout& TestSurfaceEditor()
{
  static EditorLayout layout(QUORLIN_SOURCE_DIR "/plugin");
  return layout;
}

double MeterValue(int i)
{
  return 0.25 + 0.5 * ((i % 100) / 100.0);
}

template <class Step>
double Seconds(Step step)
{
  const auto start = Clock::now();
  for (int i = 0; i < kRounds; ++i) step(i);
  return std::chrono::duration<double>(Clock::now() - start).count() / kRounds;
}

// A plain copy of the back buffer, the yardstick of both road benchmarks.
struct BackBufferCopy
{
  explicit BackBufferCopy(LICE_IBitmap* back)
    : back(back), bytes(static_cast<size_t>(back->getRowSpan()) * back->getHeight() * sizeof(LICE_pixel)), screen(bytes)
  {}
  double Seconds()
  {
    return ::Seconds([&](int) {
      std::memcpy(screen.data(), back->getBits(), bytes);
      benchmark::DoNotOptimize(screen.data());
    });
  }
  LICE_IBitmap* back;
  size_t bytes;
  std::vector<unsigned char> screen;
};

void BM_MacRoad(benchmark::State& state)
{
  EditorLayout& test = TestSurfaceEditor();
  WindowEditor road;
  const int meter = QuorlinEditor::LayOut(*road.surface, road.plug.get()).meter;
  road.Open();
  BackBufferCopy copy(road.surface->GetDrawBitmap());
  const long paintsBefore = macos::PaintCount(road.window);
  double copied = 0, drawn = 0, ticked = 0;
  int stretches = 0;
  for (auto _ : state)
  {
    copied += copy.Seconds();
    drawn += Seconds([&](int i) {
      test.surface->SetControlFromPlug(test.meterIdx, MeterValue(i));
      IRECT dirty;
      test.surface->IsDirty(&dirty);
      test.surface->Draw(&dirty);
    });
    ticked += Seconds([&](int i) {
      road.surface->SetControlFromPlug(meter, MeterValue(i));
      RunCurrentEventLoop(kTick);
    });
    ++stretches;
  }
  if (macos::PaintCount(road.window) - paintsBefore < static_cast<long>(stretches) * kRounds)
    state.SkipWithError("the road did not paint on every tick");
  state.counters["copy_us"] = 1e6 * copied / stretches;
  state.counters["draw_us"] = 1e6 * drawn / stretches;
  state.counters["road_us"] = 1e6 * ticked / stretches;
  state.counters["road_beyond_draw_in_copies"] = (ticked - drawn) / copied;
}

void BM_MacCleanTick(benchmark::State& state)
{
  WindowEditor clean;
  const IColor background(255, 95, 109, 151);
  clean.surface->AttachPanelBackground(&background);
  IColor colour(255, 0, 35, 150);
  for (int i = 0; i < 10; ++i)
    clean.surface->AttachControl(new IPanelControl(clean.plug.get(), IRECT(10 * i, 10, 10 * i + 8, 18), &colour));
  clean.Open();
  BackBufferCopy copy(clean.surface->GetDrawBitmap());
  const long paintsBefore = macos::PaintCount(clean.window);
  double copied = 0, ticked = 0;
  int stretches = 0;
  for (auto _ : state)
  {
    copied += copy.Seconds();
    ticked += Seconds([&](int) { RunCurrentEventLoop(kTick); });
    ++stretches;
  }
  if (macos::PaintCount(clean.window) != paintsBefore) state.SkipWithError("the clean editor painted");
  state.counters["copy_us"] = 1e6 * copied / stretches;
  state.counters["tick_us"] = 1e6 * ticked / stretches;
  state.counters["tick_in_copies"] = ticked / copied;
}

void BM_QuorlinCreate(benchmark::State& state)
{
  static LoadedModule bundle(dlopen(QUORLIN_BUNDLE_PATH "/Contents/MacOS/Quorlin.so", RTLD_NOW));
  if (!bundle)
  {
    state.SkipWithError("the bundle could not be loaded");
    return;
  }
  std::unique_ptr<IPlugBase> warm(MakePlug());
  if (!warm->GetGUI()->GetControl(3) || !static_cast<IGraphicsMac*>(warm->GetGUI())->bundleId.GetLength())
    state.SkipWithError("no editor");
  for (auto _ : state)
  {
    std::unique_ptr<IPlugBase> plug(MakePlug());
    benchmark::DoNotOptimize(plug.get());
    state.PauseTiming();
    plug.reset();
    state.ResumeTiming();
  }
}
}  // namespace

BENCHMARK(BM_MacRoad)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(BM_MacCleanTick)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(BM_QuorlinCreate)->Unit(benchmark::kMicrosecond);
