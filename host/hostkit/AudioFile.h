#pragma once
// Whole audio files to and from memory, for short audio such as the built-in test signal:
// reading any mono or stereo file libsndfile knows, writing 32-bit float WAV files.
// Long files are streamed with AudioFileReader and AudioFileWriter instead.
#include "AudioBuffer.h"

#include <string>

namespace AudioFile
{

// Reads a mono or stereo file at its own sample rate; false with a message otherwise.
bool read(const std::string& path, AudioBuffer& buffer, std::string& error);

// Writes the buffer to path (which the caller makes atomic); false with a message on failure.
bool write(const std::string& path, const AudioBuffer& buffer, std::string& error);

}  // namespace AudioFile
