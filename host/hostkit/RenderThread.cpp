#include "RenderThread.h"

#include <algorithm>

namespace
{

constexpr int kMaxChannels = 2;

}  // namespace

RenderThread::RenderThread(const PlugInInstance& plugIn, AudioSource& source, AudioSink& sink, int outputs, int frames,
                           MeterTrace* trace)
  : instance(plugIn), blockSize(static_cast<size_t>(std::max(frames, 1))), meter(trace), input(&source), output(&sink)
{
  prepare(outputs);
}

RenderThread::RenderThread(const PlugInInstance& plugIn, const AudioBuffer& in, AudioBuffer& out, int frames,
                           MeterTrace* trace)
  : instance(plugIn), blockSize(static_cast<size_t>(std::max(frames, 1))), meter(trace),
    ownedSource(std::make_unique<BufferSource>(in, out.frames())), ownedSink(std::make_unique<BufferSink>(out)),
    input(ownedSource.get()), output(ownedSink.get())
{
  prepare(out.channels());
}

// The block buffers, made here so that the render thread allocates nothing.
void RenderThread::prepare(int outputs)
{
  inputChannels = std::min(input->channels(), kMaxChannels);
  outputChannels = std::min(outputs, kMaxChannels);
  inputBlock.assign(static_cast<size_t>(inputChannels), std::vector<float>(blockSize));
  outputBlock.assign(static_cast<size_t>(outputChannels), std::vector<float>(blockSize));
  // Without a sample rate the length in seconds is unknown, so nothing is reserved.
  if (meter && input->sampleRate() > 0)
  {
    meter->reserveFor(totalSeconds());
  }
}

RenderThread::~RenderThread()
{
  // Destroying a std::thread that is still joinable ends the program. The join waits for the whole
  // render, as there is no early stop.
  if (thread.joinable())
  {
    thread.join();
  }
}

void RenderThread::start()
{
  // The result is stored after renderAll() returns, and so after the finished flag is up. Seeing
  // isFinished() is therefore not enough to read it; wait() is.
  thread = std::thread([this] { result = renderAll(); });
}

int32_t RenderThread::wait()
{
  if (thread.joinable())
  {
    thread.join();
  }
  return result;
}

bool RenderThread::waitFor(std::chrono::milliseconds timeout)
{
  std::unique_lock<std::mutex> lock(finishMutex);
  // The predicate is tested before sleeping and after each wake-up, so a render already done
  // returns at once and a spurious wake-up does not count as the end.
  return finishedSignal.wait_for(lock, timeout, [this] { return isFinished(); });
}

int32_t RenderThread::runHere()
{
  result = renderAll();
  return result;
}

double RenderThread::progress() const
{
  const size_t total = input->frames();
  // An empty source counts as fully done.
  return total == 0 ? 1.0 : static_cast<double>(framesDone.load(std::memory_order_relaxed)) / total;
}

double RenderThread::secondsDone() const
{
  const int rate = input->sampleRate();
  return rate > 0 ? static_cast<double>(framesDone.load(std::memory_order_relaxed)) / rate : 0.0;
}

double RenderThread::totalSeconds() const
{
  const int rate = input->sampleRate();
  return rate > 0 ? static_cast<double>(input->frames()) / rate : 0.0;
}

void RenderThread::markFinished()
{
  {
    // The flag is set under the mutex so that it cannot change between a waiter's test and its
    // sleep, which would lose the notification.
    std::lock_guard<std::mutex> lock(finishMutex);
    finished.store(true, std::memory_order_release);
  }
  finishedSignal.notify_all();
}

// Audio thread.
int32_t RenderThread::renderAll()
{
  const size_t total = input->frames();
  float* in[kMaxChannels] = {};
  float* out[kMaxChannels] = {};
  for (int c = 0; c < inputChannels; ++c)
  {
    in[c] = inputBlock[static_cast<size_t>(c)].data();
  }
  for (int c = 0; c < outputChannels; ++c)
  {
    out[c] = outputBlock[static_cast<size_t>(c)].data();
  }
  int32_t status = DIGI_OK;
  for (size_t position = 0; position < total && status == DIGI_OK && !stopping.load(std::memory_order_relaxed);)
  {
    const size_t frames = std::min(blockSize, total - position);
    if (!input->read(in, frames, ioError))
    {
      break;
    }
    // What the plug-in leaves unwritten comes out silent, not as the last block's samples.
    for (int c = 0; c < outputChannels; ++c)
    {
      std::fill_n(out[c], frames, 0.0f);
    }
    status = instance.render(in, out, static_cast<int32_t>(frames), inputChannels, outputChannels);
    if (status == DIGI_OK && !output->write(out, frames, ioError))
    {
      break;
    }
    position += frames;
    framesDone.store(position, std::memory_order_relaxed);
    if (meter)
    {
      meter->add(static_cast<double>(position) / input->sampleRate(), instance.meterReading());
    }
  }
  markFinished();
  return status;
}
