#pragma once
// The host's real-time thread: streams a source through an instance block by block on its
// own std::thread, into a sink, while the main thread stays free for control changes,
// chunks, progress or an event loop. After each block it takes the meter reading for the
// trace. Only one block of input and output is held, however long the source is. The
// render is offline: reading and writing files between blocks misses no deadline.
#include "AudioBuffer.h"
#include "AudioStream.h"
#include "MeterTrace.h"
#include "PlugInInstance.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RenderThread
{
public:
  // Host main thread. The output sink takes outputChannels channels (1 or 2).
  RenderThread(const PlugInInstance& instance, AudioSource& input, AudioSink& output, int outputChannels, int blockSize,
               MeterTrace* meter = nullptr);
  // Audio held in memory; output must have the input's length, and its channel count is
  // the connected outputs.
  RenderThread(const PlugInInstance& instance, const AudioBuffer& input, AudioBuffer& output, int blockSize,
               MeterTrace* meter = nullptr);
  ~RenderThread();
  RenderThread(const RenderThread&) = delete;
  RenderThread& operator=(const RenderThread&) = delete;

  // Host main thread.
  void start();
  // Waits for the last block; the library's result of the first failed block, or DIGI_OK.
  int32_t wait();
  // Waits at most timeout for the last block; true once it is done.
  bool waitFor(std::chrono::milliseconds timeout);
  bool isFinished() const { return finished.load(std::memory_order_acquire); }
  // Any thread: the render ends after the block in hand, as if the source ended there.
  void stop() { stopping.store(true, std::memory_order_relaxed); }
  double progress() const;
  double secondsDone() const;
  double totalSeconds() const;
  // Why reading the source or writing the sink failed, which ends the render; empty when neither did.
  // Valid after wait().
  const std::string& streamError() const { return ioError; }

  // Renders on the calling thread, for callers that need no second thread.
  int32_t runHere();

private:
  void prepare(int outputs);
  int32_t renderAll();
  void markFinished();

  const PlugInInstance& instance;
  const size_t blockSize;
  MeterTrace* const meter;
  std::unique_ptr<BufferSource> ownedSource;
  std::unique_ptr<BufferSink> ownedSink;
  AudioSource* input = nullptr;
  AudioSink* output = nullptr;
  int inputChannels = 0;
  int outputChannels = 0;
  std::vector<std::vector<float>> inputBlock;
  std::vector<std::vector<float>> outputBlock;
  std::atomic<size_t> framesDone{0};
  std::atomic<bool> finished{false};
  std::atomic<bool> stopping{false};
  std::mutex finishMutex;
  std::condition_variable finishedSignal;
  int32_t result = DIGI_OK;
  std::string ioError;
  std::thread thread;
};
