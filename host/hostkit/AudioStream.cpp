/*
 * Copies blocks between memory and the caller's channels, advancing a position that starts at zero
 * and never goes back.
 */
#include "AudioStream.h"

#include <algorithm>
#include <cstring>

BufferSource::BufferSource(const AudioBuffer& audio, size_t frames)
  : buffer(audio), total(std::min(frames, audio.frames()))
{}

bool BufferSource::read(float* const* channels, size_t frames, std::string& error)
{
  // Comparing with the remainder avoids overflow in position + frames: with 1000 in total and 900
  // read, 101 is refused and nothing is copied.
  if (frames > total - position)
  {
    error = "read past the end of the audio";
    return false;
  }
  for (int c = 0; c < buffer.channels(); ++c)
  {
    std::memcpy(channels[c], buffer.channel(c) + position, frames * sizeof(float));
  }
  position += frames;
  return true;
}

bool BufferSink::write(const float* const* channels, size_t frames, std::string& error)
{
  // The buffer never grows, so it must be sized beforehand.
  if (frames > buffer.frames() - position)
  {
    error = "wrote past the end of the audio";
    return false;
  }
  for (int c = 0; c < buffer.channels(); ++c)
  {
    std::memcpy(buffer.channel(c) + position, channels[c], frames * sizeof(float));
  }
  position += frames;
  return true;
}
