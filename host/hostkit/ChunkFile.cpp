/*
 * Carries a settings record between memory and disk unchanged, and accepts a file only if the size
 * stored in its first four bytes equals its length. The caller's record is replaced only after
 * that check.
 */
#include "ChunkFile.h"

#include "DigiHostApi.h"

#include <cstring>
#include <fstream>

namespace ChunkFile
{

bool read(const std::string& path, std::vector<uint8_t>& record, std::string& error)
{
  std::ifstream file(path, std::ios::binary);
  if (!file)
  {
    error = "cannot read the chunk file " + path;
    return false;
  }
  std::vector<uint8_t> bytes;
  char buffer[4096];
  // The last, partial read fails but still has a count: 5000 bytes arrive as 4096, then 904, then
  // none.
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0)
  {
    bytes.insert(bytes.end(), buffer, buffer + file.gcount());
    if (bytes.size() > kMaxRecordBytes)
    {
      error = path + " is too large to be a settings chunk";
      return false;
    }
  }
  if (file.bad())
  {
    error = "cannot read the chunk file " + path;
    return false;
  }
  int32_t size = 0;
  if (bytes.size() >= sizeof size)
  {
    std::memcpy(&size, bytes.data(), sizeof size);
  }
  // The header-size test also rejects negative sizes before the cast to an unsigned type.
  if (bytes.size() < static_cast<size_t>(DIGI_CHUNK_HEADER_SIZE) || size < DIGI_CHUNK_HEADER_SIZE ||
      static_cast<size_t>(size) != bytes.size())
  {
    error = path + " is not a whole settings chunk (" + std::to_string(bytes.size()) + " bytes)";
    return false;
  }
  record = std::move(bytes);
  return true;
}

bool write(const std::string& path, const std::vector<uint8_t>& record, std::string& error)
{
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
  // Closing flushes, so the check below also catches errors that appear only then.
  file.close();
  if (!file)
  {
    error = "cannot write the chunk file " + path;
    return false;
  }
  return true;
}

}  // namespace ChunkFile
