/*
 * Walks the chunks of a RIFF file from the front, remembering the block size from the format chunk
 * until the data chunk turns up, whose size field divided by it gives the frame count.
 */
#include "WavHeader.h"

#include <cstring>
#include <fstream>

namespace
{

constexpr size_t kChunkHeaderBytes = 8;
constexpr size_t kFormatBytes = 16;
constexpr size_t kBlockAlignOffset = 12;

uint32_t littleEndian32(const unsigned char* bytes)
{
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

uint16_t littleEndian16(const unsigned char* bytes)
{
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

bool readBytes(std::ifstream& file, unsigned char* bytes, size_t count)
{
  return static_cast<bool>(file.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(count)));
}

}  // namespace

namespace WavHeader
{

bool promisedFrames(const std::string& path, uint64_t& frames)
{
  std::ifstream file(path, std::ios::binary);
  unsigned char riff[12];
  if (!readBytes(file, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
  {
    return false;
  }
  uint16_t blockAlign = 0;
  unsigned char chunk[kChunkHeaderBytes];
  while (readBytes(file, chunk, sizeof chunk))
  {
    const uint32_t size = littleEndian32(chunk + 4);
    if (std::memcmp(chunk, "data", 4) == 0)
    {
      // A data chunk ahead of the format chunk leaves no block size to divide by.
      if (blockAlign == 0)
      {
        return false;
      }
      // A size of 176400 with 4 bytes a frame gives 44100 frames.
      frames = size / blockAlign;
      return true;
    }
    // RIFF pads odd-sized chunks to an even length, so a size of 5 skips 6 bytes.
    uint64_t skip = size + (size & 1u);
    if (std::memcmp(chunk, "fmt ", 4) == 0)
    {
      unsigned char format[kFormatBytes];
      if (size < kFormatBytes || !readBytes(file, format, sizeof format))
      {
        return false;
      }
      blockAlign = littleEndian16(format + kBlockAlignOffset);
      // The first 16 bytes are already read; a format chunk of 18 leaves 2 to skip.
      skip -= kFormatBytes;
    }
    if (!file.seekg(static_cast<std::streamoff>(skip), std::ios::cur))
    {
      return false;
    }
  }
  return false;
}

}  // namespace WavHeader
