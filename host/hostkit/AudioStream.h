#pragma once
// Where a render takes its input from and puts its output, block by block, so that a
// file never has to be held in memory whole. Blocks are non-interleaved 32-bit float
// channels, as the host hands them to the plug-in library. BufferSource and BufferSink
// stream from and into audio held in memory.
#include "AudioBuffer.h"

#include <cstddef>
#include <string>

class AudioSource
{
public:
  virtual ~AudioSource() = default;
  virtual int channels() const = 0;
  virtual int sampleRate() const = 0;
  // The frames the source delivers in all.
  virtual size_t frames() const = 0;
  // The next frames into channels()[0 .. channels() - 1]; false with a message when they
  // cannot be had.
  virtual bool read(float* const* channels, size_t frames, std::string& error) = 0;
};

class AudioSink
{
public:
  virtual ~AudioSink() = default;
  // Appends frames of channels [0 .. the sink's channel count - 1]; false with a message on failure.
  virtual bool write(const float* const* channels, size_t frames, std::string& error) = 0;
};

class BufferSource : public AudioSource
{
public:
  // Delivers the buffer's first frames (all of them when frames exceeds its length).
  explicit BufferSource(const AudioBuffer& buffer, size_t frames = static_cast<size_t>(-1));

  int channels() const override { return buffer.channels(); }
  int sampleRate() const override { return buffer.sampleRate(); }
  size_t frames() const override { return total; }
  bool read(float* const* channels, size_t frames, std::string& error) override;

private:
  const AudioBuffer& buffer;
  size_t total;
  size_t position = 0;
};

class BufferSink : public AudioSink
{
public:
  explicit BufferSink(AudioBuffer& buffer) : buffer(buffer) {}

  bool write(const float* const* channels, size_t frames, std::string& error) override;

private:
  AudioBuffer& buffer;
  size_t position = 0;
};
