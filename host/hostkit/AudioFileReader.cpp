/*
 * Opens a file through libsndfile, checks its shape, then delivers its frames in order as separate
 * channels. Opening has to succeed first, because it sets the channel count and sizes the
 * interleaved buffer that reading relies on. A WAV file shorter than its header says is still
 * accepted, with the difference kept as a message.
 */
#include "AudioFileReader.h"

#include "WavHeader.h"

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
  // stat follows symbolic links, so a link to a regular file passes while a folder or pipe is
  // refused.
  return S_ISREG(status.st_mode) ? std::string() : std::string("not a regular file");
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
  SF_INFO opened{};
  SndfilePtr handle(sf_open(filePath.c_str(), SFM_READ, &opened));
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
  // Members change only after all checks have passed, so a failed open leaves an earlier file
  // usable.
  path = filePath;
  info = opened;
  file = std::move(handle);
  interleaved.assign(kChunkFrames * static_cast<size_t>(info.channels), 0.0f);
  checkPromisedLength();
  return true;
}

// libsndfile reads what a cut WAV file still holds without a word; its header tells what is missing.
void AudioFileReader::checkPromisedLength()
{
  cutShort.clear();
  uint64_t promised = 0;
  // The header is looked up for WAV files only. A promise of 48000 frames against 30000 held sets
  // the message; equal counts leave it empty.
  if ((info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_WAV || !WavHeader::promisedFrames(path, promised) ||
      promised <= static_cast<uint64_t>(info.frames))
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
