#pragma once
// Records the host and the plug-in library exchange: result codes, the settings chunk
// record and the host token record. Rectangles, points and window ports are the
// system's (QuickDraw).
#include "DigiHostApi.h"
#include "MacTypes.h"
#include "QuickDraw/QuickDraw.h"

#include <cstdint>

using ComponentResult = int32_t;
using ProcessCreator = class CEffectProcess* (*)();

constexpr ComponentResult kNoErr = DIGI_OK;
constexpr int32_t kNoControl = 0;

// The header of a settings chunk as the host stores it; the body follows at
// kChunkHeaderSize. Native byte order.
struct SFicPlugInChunk
{
  static constexpr int32_t kNameSize = 32;

  int32_t size;  // header plus body, in bytes
  int32_t version;
  int32_t manufacturerId;
  int32_t productId;
  int32_t typeId;
  int32_t chunkId;
  char name[kNameSize];
};

constexpr int32_t kChunkHeaderSize = DIGI_CHUNK_HEADER_SIZE;
static_assert(sizeof(SFicPlugInChunk) == kChunkHeaderSize, "the chunk header is 56 bytes");

inline unsigned char* ChunkBody(SFicPlugInChunk* chunk)
{
  return reinterpret_cast<unsigned char*>(chunk) + kChunkHeaderSize;
}

inline const unsigned char* ChunkBody(const SFicPlugInChunk* chunk)
{
  return reinterpret_cast<const unsigned char*>(chunk) + kChunkHeaderSize;
}

// A host token: a command a process sends to the host engine. 38 bytes, no padding.
#pragma pack(push, 2)
struct SFicSDSToken
{
  int32_t hostNameId;
  int32_t command;
  int32_t selector;
  int32_t vendor;
  int32_t target;
  int32_t targetNameId;
  int32_t argument1;
  int32_t argument2;
  int32_t reserved;
  int16_t length;
};
#pragma pack(pop)

constexpr int16_t kSDSTokenLength = 38;
static_assert(sizeof(SFicSDSToken) == kSDSTokenLength, "the token record is 38 bytes");
