#pragma once
// What a RIFF WAVE file's own header says about its length: the frames its data chunk
// promises, whether or not the file still holds them. Only the chunk headers in front of
// the data are read, each into a fixed buffer, whatever their size fields say.
#include <cstdint>
#include <string>

namespace WavHeader
{

// False when the file is no RIFF WAVE file, or its format or data chunk cannot be found.
bool promisedFrames(const std::string& path, uint64_t& frames);

}  // namespace WavHeader
