#include "WavHeader.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace
{

constexpr size_t kRiffHeaderBytes = 12;
constexpr size_t kChunkHeaderBytes = 8;
constexpr uint32_t kFormatBytes = 16;
constexpr const char* kRiffId = "RIFF";
constexpr const char* kWaveId = "WAVE";
constexpr size_t kIdBytes = 4;
constexpr size_t kWaveIdOffset = 8;

uint32_t littleEndian32(const unsigned char* bytes)
{
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

bool readBytes(std::ifstream& file, uint64_t position, unsigned char* bytes, size_t count)
{
  return file.seekg(static_cast<std::streamoff>(position)) &&
         file.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(count));
}

// Whether the bytes read as far as they go as a RIFF header: "RIFF", any size, "WAVE".
bool startsAsRiffWave(const unsigned char* bytes, size_t count)
{
  for (size_t i = 0; i < count; ++i)
  {
    const bool riff = i < kIdBytes && bytes[i] != static_cast<unsigned char>(kRiffId[i]);
    const bool wave = i >= kWaveIdOffset && bytes[i] != static_cast<unsigned char>(kWaveId[i - kWaveIdOffset]);
    if (riff || wave)
    {
      return false;
    }
  }
  return true;
}

// Walks the chunks after the RIFF header up to the data chunk's header.
WavHeader::Layout walkChunks(std::ifstream& file, WavHeader::Layout layout)
{
  unsigned char chunk[kChunkHeaderBytes];
  for (uint64_t position = kRiffHeaderBytes; position + kChunkHeaderBytes <= layout.fileBytes;)
  {
    if (!readBytes(file, position, chunk, sizeof chunk))
    {
      layout.extent = WavHeader::Extent::NotWave;
      return layout;
    }
    const uint32_t size = littleEndian32(chunk + kIdBytes);
    if (std::memcmp(chunk, "data", kIdBytes) == 0)
    {
      layout.extent = WavHeader::Extent::Whole;
      layout.dataBytes = size;
      return layout;
    }
    if (std::memcmp(chunk, "fmt ", kIdBytes) == 0 && size < kFormatBytes)
    {
      layout.extent = WavHeader::Extent::NotWave;
      return layout;
    }
    position += kChunkHeaderBytes + size + (size & 1u);
  }
  layout.extent = WavHeader::Extent::CutShort;
  return layout;
}

}  // namespace

namespace WavHeader
{

Layout read(const std::string& path)
{
  Layout layout;
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  const std::streamoff end = file ? static_cast<std::streamoff>(file.tellg()) : 0;
  if (end <= 0)
  {
    return layout;
  }
  layout.fileBytes = static_cast<uint64_t>(end);
  unsigned char riff[kRiffHeaderBytes];
  const size_t held = static_cast<size_t>(std::min<uint64_t>(layout.fileBytes, kRiffHeaderBytes));
  if (!readBytes(file, 0, riff, held) || !startsAsRiffWave(riff, held))
  {
    return layout;
  }
  if (held < kRiffHeaderBytes)
  {
    layout.extent = Extent::CutShort;
    return layout;
  }
  return walkChunks(file, layout);
}

}  // namespace WavHeader
