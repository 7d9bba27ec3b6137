#include "AudioFile.h"

#include <sndfile.h>

#include <algorithm>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr sf_count_t kChunkFrames = 4096;

struct SndfileCloser
{
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

// Why the path cannot be read as a file, or empty when it can be tried.
std::string whyNotAFile(const std::string& path)
{
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    return "no such file";
  }
  return S_ISREG(info.st_mode) ? std::string() : std::string("not a regular file");
}

bool readFrames(SNDFILE* file, const SF_INFO& info, AudioBuffer& buffer)
{
  std::vector<float> interleaved(static_cast<size_t>(kChunkFrames * info.channels));
  size_t position = 0;
  while (position < buffer.frames()) {
    const sf_count_t wanted = std::min<sf_count_t>(kChunkFrames, static_cast<sf_count_t>(buffer.frames() - position));
    const sf_count_t got = sf_readf_float(file, interleaved.data(), wanted);
    if (got <= 0) {
      return false;
    }
    for (sf_count_t frame = 0; frame < got; ++frame) {
      for (int c = 0; c < info.channels; ++c) {
        buffer.channel(c)[position + static_cast<size_t>(frame)] = interleaved[static_cast<size_t>(frame * info.channels + c)];
      }
    }
    position += static_cast<size_t>(got);
  }
  return true;
}

}  // namespace

namespace AudioFile {

bool read(const std::string& path, AudioBuffer& buffer, std::string& error)
{
  const std::string reason = whyNotAFile(path);
  if (!reason.empty()) {
    error = "cannot read " + path + ": " + reason;
    return false;
  }
  SF_INFO info {};
  SndfileHandle file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) {
    error = "cannot read " + path + ": " + sf_strerror(nullptr);
    return false;
  }
  if (info.channels < 1 || info.channels > kMaxChannels) {
    error = path + " has " + std::to_string(info.channels) + " channels; only mono and stereo files can be rendered";
    return false;
  }
  if (info.samplerate <= 0 || info.frames < 0) {
    error = path + " has no valid sample rate or length";
    return false;
  }
  AudioBuffer loaded(info.channels, static_cast<size_t>(info.frames), info.samplerate);
  if (!readFrames(file.get(), info, loaded)) {
    error = "cannot read " + path + ": the file ends before its stated length";
    return false;
  }
  buffer = std::move(loaded);
  return true;
}

bool write(const std::string& path, const AudioBuffer& buffer, std::string& error)
{
  SF_INFO info {};
  info.samplerate = buffer.sampleRate();
  info.channels = buffer.channels();
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SndfileHandle file(sf_open(path.c_str(), SFM_WRITE, &info));
  if (!file) {
    error = "cannot write " + path + ": " + sf_strerror(nullptr);
    return false;
  }
  // The peak chunk carries the time of writing: without it the same audio gives the same file.
  sf_command(file.get(), SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
  std::vector<float> interleaved(static_cast<size_t>(kChunkFrames * info.channels));
  for (size_t position = 0; position < buffer.frames();) {
    const size_t count = std::min<size_t>(kChunkFrames, buffer.frames() - position);
    for (size_t frame = 0; frame < count; ++frame) {
      for (int c = 0; c < info.channels; ++c) {
        interleaved[frame * static_cast<size_t>(info.channels) + static_cast<size_t>(c)] = buffer.channel(c)[position + frame];
      }
    }
    if (sf_writef_float(file.get(), interleaved.data(), static_cast<sf_count_t>(count)) != static_cast<sf_count_t>(count)) {
      error = "cannot write " + path + ": " + sf_strerror(file.get());
      return false;
    }
    position += count;
  }
  if (sf_close(file.release()) != 0) {
    error = "cannot finish " + path;
    return false;
  }
  return true;
}

}  // namespace AudioFile
