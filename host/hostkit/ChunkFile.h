#pragma once
// A settings chunk saved to a file: the record exactly as the plug-in gave it, header
// and body. Reading checks that the file holds exactly one whole record.
#include <cstdint>
#include <string>
#include <vector>

namespace ChunkFile
{

// Largest file taken as a chunk, far above any settings record.
constexpr size_t kMaxRecordBytes = 1 << 20;

bool read(const std::string& path, std::vector<uint8_t>& record, std::string& error);
bool write(const std::string& path, const std::vector<uint8_t>& record, std::string& error);

}  // namespace ChunkFile
