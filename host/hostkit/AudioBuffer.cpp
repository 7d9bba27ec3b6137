/*
 * Channels start silent and equally long; a rate of zero or less gives zero seconds.
 */
#include "AudioBuffer.h"

AudioBuffer::AudioBuffer(int channels, size_t frames, int sampleRate)
  : data(static_cast<size_t>(channels), std::vector<float>(frames, 0.0f)), rate(sampleRate)
{}

double AudioBuffer::seconds() const
{
  return rate > 0 ? static_cast<double>(frames()) / rate : 0.0;
}
