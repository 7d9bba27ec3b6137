#pragma once
// The host's real-time thread: renders a whole buffer through an instance block by
// block on its own std::thread, while the main thread stays free for control changes,
// chunks and progress. After each block it takes the meter reading for the trace.
#include "AudioBuffer.h"
#include "MeterTrace.h"
#include "PlugInInstance.h"

#include <atomic>
#include <cstdint>
#include <thread>

class RenderThread
{
public:
  // output must have the input's length; its channel count is the connected outputs.
  RenderThread(const PlugInInstance& instance, const AudioBuffer& input, AudioBuffer& output, int blockSize,
               MeterTrace* meter = nullptr);
  ~RenderThread();
  RenderThread(const RenderThread&) = delete;
  RenderThread& operator=(const RenderThread&) = delete;

  // Host main thread.
  void start();
  // Waits for the last block; the library's result of the first failed block, or DIGI_OK.
  int32_t wait();
  bool isFinished() const { return finished.load(std::memory_order_acquire); }
  double progress() const;

  // Renders on the calling thread, for callers that need no second thread.
  int32_t runHere();

private:
  int32_t renderAll();

  const PlugInInstance& instance;
  const AudioBuffer& input;
  AudioBuffer& output;
  const int blockSize;
  MeterTrace* const meter;
  std::atomic<size_t> framesDone {0};
  std::atomic<bool> finished {false};
  int32_t result = DIGI_OK;
  std::thread thread;
};
