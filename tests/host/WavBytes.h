#pragma once
// The bytes of small PCM WAV files laid out field by field, for the headers libsndfile's
// own writer never makes: odd fields, extra chunks, the extensible format, a data size
// left unknown. Cut them with substr.
#include <cstdint>
#include <string>

namespace wavbytes
{

constexpr uint32_t kUnknownDataSize = 0xFFFFFFFFu;

struct PcmWav
{
  uint16_t channels = 2;
  uint16_t bitsPerSample = 16;
  uint32_t frames = 10;
  uint32_t sampleRate = 8000;
  // 0: the channels times the sample bytes, as the format wants it.
  uint16_t blockAlign = 0;
  // WAVE_FORMAT_EXTENSIBLE with the PCM sub-format instead of plain PCM.
  bool extensible = false;
  // A LIST INFO chunk between the format and the data chunk, as many editors write.
  bool infoList = false;
  // 0: the size of the samples that follow.
  uint32_t dataSize = 0;
};

inline void put16(std::string& bytes, uint32_t value)
{
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>((value >> 8) & 0xFF);
}

inline void put32(std::string& bytes, uint32_t value)
{
  put16(bytes, value & 0xFFFF);
  put16(bytes, value >> 16);
}

inline std::string chunk(const std::string& id, const std::string& body)
{
  std::string bytes = id;
  put32(bytes, static_cast<uint32_t>(body.size()));
  return bytes + body + (body.size() % 2 ? std::string(1, '\0') : std::string());
}

inline std::string formatChunk(const PcmWav& wav)
{
  constexpr uint16_t kPcm = 1;
  constexpr uint16_t kExtensible = 0xFFFE;
  constexpr uint16_t kExtensionBytes = 22;
  constexpr uint32_t kFrontChannels = 3;
  // The GUID of the PCM sub-format after its first two bytes (the format code 1).
  static const char kPcmGuidTail[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";
  const uint32_t sampleBytes = (wav.bitsPerSample + 7u) / 8u;
  const uint16_t blockAlign = wav.blockAlign ? wav.blockAlign : static_cast<uint16_t>(wav.channels * sampleBytes);
  std::string body;
  put16(body, wav.extensible ? kExtensible : kPcm);
  put16(body, wav.channels);
  put32(body, wav.sampleRate);
  put32(body, wav.sampleRate * blockAlign);
  put16(body, blockAlign);
  put16(body, wav.bitsPerSample);
  if (wav.extensible)
  {
    put16(body, kExtensionBytes);
    put16(body, wav.bitsPerSample);
    put32(body, kFrontChannels);
    put16(body, kPcm);
    body.append(kPcmGuidTail, sizeof kPcmGuidTail - 1);
  }
  return chunk("fmt ", body);
}

inline std::string infoList()
{
  return chunk("LIST", "INFO" + chunk("ISFT", std::string("Quorlin test writer", 20)));
}

inline std::string bytesOf(const PcmWav& wav)
{
  const uint32_t sampleBytes = (wav.bitsPerSample + 7u) / 8u;
  std::string samples;
  for (uint32_t i = 0; i < wav.frames * wav.channels * sampleBytes; ++i)
  {
    samples += static_cast<char>((i * 37u + 11u) & 0xFF);
  }
  std::string data = "data";
  put32(data, wav.dataSize ? wav.dataSize : static_cast<uint32_t>(samples.size()));
  data += samples;
  const std::string body = "WAVE" + formatChunk(wav) + (wav.infoList ? infoList() : std::string()) + data;
  std::string bytes = "RIFF";
  put32(bytes, static_cast<uint32_t>(body.size()));
  return bytes + body;
}

// Where the samples begin: the bytes of the header up to and with the data chunk's header.
inline size_t headerBytes(const std::string& bytes)
{
  return bytes.find("data") + 8;
}

}  // namespace wavbytes
