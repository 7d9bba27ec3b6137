/*
 * Joins the streaming reader and writer to a buffer by passing pointers to its channels, so a
 * whole file moves in one call.
 */
#include "AudioFile.h"

#include "AudioFileReader.h"
#include "AudioFileWriter.h"

#include <vector>

namespace AudioFile
{

bool read(const std::string& path, AudioBuffer& buffer, std::string& error)
{
  AudioFileReader reader;
  if (!reader.open(path, error))
  {
    return false;
  }
  // Filling a local buffer leaves the caller's untouched when reading fails.
  AudioBuffer loaded(reader.channels(), reader.frames(), reader.sampleRate());
  std::vector<float*> channels;
  for (int c = 0; c < loaded.channels(); ++c)
  {
    channels.push_back(loaded.channel(c));
  }
  if (!reader.read(channels.data(), loaded.frames(), error))
  {
    return false;
  }
  buffer = std::move(loaded);
  return true;
}

bool write(const std::string& path, const AudioBuffer& buffer, std::string& error)
{
  std::vector<const float*> channels;
  for (int c = 0; c < buffer.channels(); ++c)
  {
    channels.push_back(buffer.channel(c));
  }
  AudioFileWriter writer;
  // Each step runs only if the previous one succeeded; closing explicitly lets a failure to finish
  // the file be reported.
  return writer.open(path, buffer.channels(), buffer.sampleRate(), error) &&
         writer.write(channels.data(), buffer.frames(), error) && writer.close(error);
}

}  // namespace AudioFile
