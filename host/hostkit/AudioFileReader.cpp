#include "AudioFileReader.h"

#include <algorithm>
#include <sys/stat.h>

namespace
{

// Why the path cannot be read as a file, or empty when it can be tried.
std::string whyNotAFile(const std::string& path)
{
  struct stat status
  {};
  if (stat(path.c_str(), &status) != 0)
  {
    return "no such file";
  }
  if (!S_ISREG(status.st_mode))
  {
    return "not a regular file";
  }
  return status.st_size == 0 ? std::string("the file is empty") : std::string();
}

// The bytes libsndfile reads for one sample of a WAV file's encoding: the sample width
// alone, whatever the header's block align says. 0 for encodings read in blocks.
size_t sampleBytes(int format)
{
  switch (format & SF_FORMAT_SUBMASK)
  {
  case SF_FORMAT_PCM_S8:
  case SF_FORMAT_PCM_U8:
  case SF_FORMAT_ULAW:
  case SF_FORMAT_ALAW: return 1;
  case SF_FORMAT_PCM_16: return 2;
  case SF_FORMAT_PCM_24: return 3;
  case SF_FORMAT_PCM_32:
  case SF_FORMAT_FLOAT: return 4;
  case SF_FORMAT_DOUBLE: return 8;
  default: return 0;
  }
}

}  // namespace

bool AudioFileReader::open(const std::string& filePath, std::string& error)
{
  const std::string reason = whyNotAFile(filePath);
  if (!reason.empty())
  {
    error = "cannot read " + filePath + ": " + reason;
    return false;
  }
  const WavHeader::Layout header = WavHeader::read(filePath);
  SF_INFO opened{};
  SndfilePtr handle(sf_open(filePath.c_str(), SFM_READ, &opened));
  if (header.extent == WavHeader::Extent::CutShort && (!handle || opened.frames == 0))
  {
    error = filePath + " is cut short inside its header: the file ends after " + std::to_string(header.fileBytes) +
            " bytes, before any of its audio";
    return false;
  }
  if (!handle)
  {
    error = "cannot read " + filePath + ": " + sf_strerror(nullptr);
    return false;
  }
  if (opened.channels < 1 || opened.channels > kMaxChannels)
  {
    error =
        filePath + " has " + std::to_string(opened.channels) + " channels; only mono and stereo files can be rendered";
    return false;
  }
  if (opened.samplerate <= 0 || opened.frames < 0)
  {
    error = filePath + " has no valid sample rate or length";
    return false;
  }
  path = filePath;
  info = opened;
  file = std::move(handle);
  interleaved.assign(kChunkFrames * static_cast<size_t>(info.channels), 0.0f);
  checkPromisedLength(header);
  return true;
}

// libsndfile reads what a cut WAV file still holds without a word; its header tells what
// is missing, in frames as libsndfile counts them.
void AudioFileReader::checkPromisedLength(const WavHeader::Layout& header)
{
  cutShort.clear();
  const int type = info.format & SF_FORMAT_TYPEMASK;
  const uint64_t frameBytes = sampleBytes(info.format) * static_cast<uint64_t>(info.channels);
  if ((type != SF_FORMAT_WAV && type != SF_FORMAT_WAVEX) || header.extent != WavHeader::Extent::Whole ||
      header.dataBytes == WavHeader::kUnknownDataBytes || frameBytes == 0)
  {
    return;
  }
  const uint64_t promised = header.dataBytes / frameBytes;
  if (promised <= static_cast<uint64_t>(info.frames))
  {
    return;
  }
  cutShort = path + " is cut short: its header promises " + std::to_string(promised) + " frames, but it holds " +
             std::to_string(info.frames) + "; the frames it holds are rendered";
}

bool AudioFileReader::read(float* const* channels, size_t frames, std::string& error)
{
  const size_t width = static_cast<size_t>(info.channels);
  for (size_t done = 0; done < frames;)
  {
    const size_t wanted = std::min(kChunkFrames, frames - done);
    // A missing handle counts as zero frames read, which takes the same error path as a short
    // read. Chunks copied before the failure stay in the caller's channels.
    const sf_count_t got = file ? sf_readf_float(file.get(), interleaved.data(), static_cast<sf_count_t>(wanted)) : 0;
    if (got != static_cast<sf_count_t>(wanted))
    {
      error = "cannot read " + path + ": the file ends before its stated length";
      return false;
    }
    for (size_t frame = 0; frame < wanted; ++frame)
    {
      for (size_t c = 0; c < width; ++c)
      {
        // In stereo, frame 3 of channel 1 comes from index 3 * 2 + 1 = 7.
        channels[c][done + frame] = interleaved[frame * width + c];
      }
    }
    done += wanted;
  }
  return true;
}
