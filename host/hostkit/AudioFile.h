#pragma once
// Reading any audio file libsndfile knows and writing 32-bit float WAV files, so that
// what the plug-in produced reaches the file unrounded.
#include "AudioBuffer.h"

#include <string>

namespace AudioFile {

constexpr int kMaxChannels = 2;

// Reads a mono or stereo file at its own sample rate; false with a message otherwise.
bool read(const std::string& path, AudioBuffer& buffer, std::string& error);

// Writes the buffer to path (which the caller makes atomic); false with a message on failure.
bool write(const std::string& path, const AudioBuffer& buffer, std::string& error);

}  // namespace AudioFile
