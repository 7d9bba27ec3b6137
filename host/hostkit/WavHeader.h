#pragma once
// What a RIFF WAVE file's own header says about its length: the size its data chunk
// promises, whether or not the file still holds it, or that the file ends before its
// data chunk begins. Only the chunk headers in front of the data are read, each into a
// fixed buffer, whatever their size fields say.
#include <cstdint>
#include <string>

namespace WavHeader
{

// The data size a streaming writer leaves in the header when it does not know the length.
constexpr uint32_t kUnknownDataBytes = 0xFFFFFFFFu;

enum class Extent
{
  NotWave,   // no RIFF WAVE file, or its chunks in front of the data are malformed
  CutShort,  // the start of a RIFF WAVE file that ends before its data chunk's header is whole
  Whole,     // the data chunk's header is there
};

struct Layout
{
  Extent extent = Extent::NotWave;
  uint64_t fileBytes = 0;
  // The data chunk's size field, when the header is whole.
  uint32_t dataBytes = 0;
};

Layout read(const std::string& path);

}  // namespace WavHeader
