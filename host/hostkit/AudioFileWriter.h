#pragma once
// Writes a 32-bit float WAV file block by block, so that what the plug-in produced reaches
// the file unrounded and only one chunk of interleaved frames is held. The file carries
// no peak chunk, whose time stamp would make the same audio give different files.
#include "AudioStream.h"
#include "SndfilePtr.h"

#include <string>
#include <vector>

class AudioFileWriter : public AudioSink
{
public:
  static constexpr size_t kChunkFrames = 4096;

  // Creates (or empties) the file; false with a message on failure.
  bool open(const std::string& path, int channels, int sampleRate, std::string& error);
  bool write(const float* const* channels, size_t frames, std::string& error) override;
  // Finishes the file's header; false with a message on failure. Also done, unchecked, on destruction.
  bool close(std::string& error);

private:
  std::string path;
  int width = 0;
  SndfilePtr file;
  std::vector<float> interleaved;
};
