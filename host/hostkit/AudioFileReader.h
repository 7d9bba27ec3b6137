#pragma once
// Reads a mono or stereo audio file of any format libsndfile knows, block by block: only
// one chunk of interleaved frames is held, however long the file is.
#include "AudioStream.h"
#include "SndfilePtr.h"
#include "WavHeader.h"

#include <string>
#include <vector>

class AudioFileReader : public AudioSource
{
public:
  static constexpr int kMaxChannels = 2;
  // Frames read from the file at a time, whatever the block size asked for.
  static constexpr size_t kChunkFrames = 4096;

  // False with a message when the file cannot be read, has no valid rate, length or
  // channel count, or is a WAV file cut short before its audio begins.
  bool open(const std::string& path, std::string& error);

  int channels() const override { return info.channels; }
  int sampleRate() const override { return info.samplerate; }
  // The frames the file holds.
  size_t frames() const override { return static_cast<size_t>(info.frames); }
  // Why the file holds fewer frames than its header promises; empty when it holds them all
  // or its header leaves the length unknown.
  const std::string& shortfall() const { return cutShort; }

  bool read(float* const* channels, size_t frames, std::string& error) override;

private:
  void checkPromisedLength(const WavHeader::Layout& header);

  std::string path;
  SF_INFO info{};
  SndfilePtr file;
  std::vector<float> interleaved;
  std::string cutShort;
};
