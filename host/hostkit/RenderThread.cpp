#include "RenderThread.h"

#include <algorithm>

namespace {

constexpr int kMaxChannels = 2;

}  // namespace

RenderThread::RenderThread(const PlugInInstance& plugIn, const AudioBuffer& in, AudioBuffer& out, int frames,
                           MeterTrace* trace)
  : instance(plugIn), input(in), output(out), blockSize(frames), meter(trace)
{
  if (meter && input.sampleRate() > 0) {
    meter->reserveFor(input.seconds());
  }
}

RenderThread::~RenderThread()
{
  if (thread.joinable()) {
    thread.join();
  }
}

void RenderThread::start()
{
  thread = std::thread([this] { result = renderAll(); });
}

int32_t RenderThread::wait()
{
  if (thread.joinable()) {
    thread.join();
  }
  return result;
}

int32_t RenderThread::runHere()
{
  result = renderAll();
  return result;
}

double RenderThread::progress() const
{
  const size_t total = input.frames();
  return total == 0 ? 1.0 : static_cast<double>(framesDone.load(std::memory_order_relaxed)) / total;
}

// Audio thread.
int32_t RenderThread::renderAll()
{
  const int inputs = std::min(input.channels(), kMaxChannels);
  const int outputs = std::min(output.channels(), kMaxChannels);
  const size_t total = std::min(input.frames(), output.frames());
  float* in[kMaxChannels] = {};
  float* out[kMaxChannels] = {};
  int32_t status = DIGI_OK;
  for (size_t position = 0; position < total && status == DIGI_OK;) {
    const size_t frames = std::min(static_cast<size_t>(blockSize), total - position);
    for (int c = 0; c < inputs; ++c) {
      // The library takes writable channel pointers but only reads its inputs.
      in[c] = const_cast<float*>(input.channel(c)) + position;
    }
    for (int c = 0; c < outputs; ++c) {
      out[c] = output.channel(c) + position;
    }
    status = instance.render(in, out, static_cast<int32_t>(frames), inputs, outputs);
    position += frames;
    framesDone.store(position, std::memory_order_relaxed);
    if (meter) {
      meter->add(static_cast<double>(position) / input.sampleRate(), instance.meterReading());
    }
  }
  finished.store(true, std::memory_order_release);
  return status;
}
