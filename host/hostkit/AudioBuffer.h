#pragma once
// Non-interleaved 32-bit float audio held in memory, the form in which the host hands
// blocks to the plug-in library.
#include <cstddef>
#include <vector>

class AudioBuffer
{
public:
  AudioBuffer() = default;
  AudioBuffer(int channels, size_t frames, int sampleRate);

  int channels() const { return static_cast<int>(data.size()); }
  size_t frames() const { return data.empty() ? 0 : data.front().size(); }
  int sampleRate() const { return rate; }
  double seconds() const;

  float* channel(int index) { return data[static_cast<size_t>(index)].data(); }
  const float* channel(int index) const { return data[static_cast<size_t>(index)].data(); }

private:
  std::vector<std::vector<float>> data;
  int rate = 0;
};
