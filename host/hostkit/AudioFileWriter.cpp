/*
 * Interleaves the caller's channels chunk by chunk into a float WAV file. The calls go open, any
 * number of writes, then close, and each write continues where the last one ended.
 */
#include "AudioFileWriter.h"

#include <algorithm>

bool AudioFileWriter::open(const std::string& filePath, int channels, int sampleRate, std::string& error)
{
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  file.reset(sf_open(filePath.c_str(), SFM_WRITE, &info));
  if (!file)
  {
    error = "cannot write " + filePath + ": " + sf_strerror(nullptr);
    return false;
  }
  // This has to precede the first write, as libsndfile settles the header's chunks once audio data
  // goes out.
  sf_command(file.get(), SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
  path = filePath;
  width = channels;
  interleaved.assign(kChunkFrames * static_cast<size_t>(channels), 0.0f);
  return true;
}

bool AudioFileWriter::write(const float* const* channels, size_t frames, std::string& error)
{
  if (!file)
  {
    error = "cannot write " + path + ": the file is not open";
    return false;
  }
  const size_t stride = static_cast<size_t>(width);
  for (size_t done = 0; done < frames;)
  {
    const size_t count = std::min(kChunkFrames, frames - done);
    for (size_t frame = 0; frame < count; ++frame)
    {
      for (size_t c = 0; c < stride; ++c)
      {
        interleaved[frame * stride + c] = channels[c][done + frame];
      }
    }
    // A partial write counts as failure, for example 4000 frames accepted out of 4096.
    if (sf_writef_float(file.get(), interleaved.data(), static_cast<sf_count_t>(count)) !=
        static_cast<sf_count_t>(count))
    {
      error = "cannot write " + path + ": " + sf_strerror(file.get());
      return false;
    }
    done += count;
  }
  return true;
}

bool AudioFileWriter::close(std::string& error)
{
  if (!file)
  {
    error = "cannot finish " + path + ": the file is not open";
    return false;
  }
  // Releasing the handle first means it is closed once, even when sf_close fails; a second close()
  // then reports that the file is not open.
  if (sf_close(file.release()) != 0)
  {
    error = "cannot finish " + path;
    return false;
  }
  return true;
}
