// The settings chunk: one chunk, identified by the plug-in identifier, whose body is the
// plug-in's serialised state behind the library's 56-byte header.
#include "IPlugProcess.h"

#include "IPlugRTAS.h"

#include <cstring>

namespace
{
constexpr long kNumChunks = 1;
constexpr long kOnlyChunkIndex = 1;
constexpr int kBodySizePerParam = static_cast<int>(sizeof(double));
}  // namespace

ComponentResult IPlugProcess::GetNumChunks(long* count)
{
  *count = kNumChunks;
  return kNoErr;
}

ComponentResult IPlugProcess::GetIndexedChunkID(long index, unsigned long* chunkId)
{
  if (index != kOnlyChunkIndex) return DIGI_ERR_WRONG_CHUNK;
  *chunkId = plugId;
  return kNoErr;
}

ComponentResult IPlugProcess::GetChunkSize(unsigned long chunkId, long* size)
{
  if (chunkId != plugId) return DIGI_ERR_WRONG_CHUNK;
  ByteChunk state;
  if (!plug->SerializeState(&state)) return DIGI_ERR_WRONG_CHUNK;
  *size = kChunkHeaderSize + state.Size();
  return kNoErr;
}

ComponentResult IPlugProcess::GetChunk(unsigned long chunkId, SFicPlugInChunk* chunk)
{
  if (chunkId != plugId) return DIGI_ERR_WRONG_CHUNK;
  ByteChunk state;
  if (!plug->SerializeState(&state)) return DIGI_ERR_WRONG_CHUNK;
  chunk->size = kChunkHeaderSize + state.Size();
  if (state.Size() > 0) std::memcpy(ChunkBody(chunk), state.GetBytes(), static_cast<size_t>(state.Size()));
  return kNoErr;
}

// A record whose size field cannot hold the header is refused: its body length would be
// negative.
ComponentResult IPlugProcess::SetChunk(unsigned long chunkId, SFicPlugInChunk* chunk)
{
  if (chunkId != plugId || chunk->size < kChunkHeaderSize) return DIGI_ERR_WRONG_CHUNK;
  const int bodySize = chunk->size - kChunkHeaderSize;
  ByteChunk state;
  if (state.Resize(bodySize) != bodySize) return DIGI_ERR_OUT_OF_MEMORY;
  if (bodySize > 0) std::memcpy(state.GetBytes(), ChunkBody(chunk), static_cast<size_t>(bodySize));
  plug->UnserializeState(&state, 0);
  SendParamsToControls();
  IncrementChangeCounter();
  return kNoErr;
}

void IPlugProcess::SendParamsToControls()
{
  for (int i = 0; i < plug->NParams(); ++i)
  {
    long controlValue = 0;
    if (plug->ControlValueOfParam(i, &controlValue)) SetControlValue(i + IPlugRTAS::kFirstParamControl, controlValue);
  }
}

// A body too short for every parameter's value is not the running state: it is reported
// unequal without being read past its end.
ComponentResult IPlugProcess::CompareActiveChunk(SFicPlugInChunk* chunk, unsigned char* isEqual)
{
  if (static_cast<uint32_t>(chunk->chunkId) != plugId) return DIGI_ERR_WRONG_CHUNK;
  const long bodySize = static_cast<long>(chunk->size) - kChunkHeaderSize;
  const long neededSize = static_cast<long>(plug->NParams()) * kBodySizePerParam;
  *isEqual = bodySize >= neededSize && plug->CompareState(ChunkBody(chunk), 0) ? 1 : 0;
  return kNoErr;
}
