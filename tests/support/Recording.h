#pragma once
// What the recording tests share: a hash that sums up a case, the same noise on every
// machine, and the comparison of a case's line with the recording made once from a known
// good build. With QUORLIN_RECORD_TO=<file> in the environment, every case appends its line
// to that file instead of comparing (only when the results are meant to change).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

// 64-bit FNV-1a over bytes.
class RecordingHash
{
public:
  void AddBytes(const void* data, size_t size)
  {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) state = (state ^ bytes[i]) * 0x100000001b3ull;
  }
  // The bytes of a value as it lies in memory.
  template <class T>
  void Add(T value)
  {
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    AddBytes(bytes, sizeof bytes);
  }
  std::string Hex() const
  {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(state));
    return text;
  }

private:
  uint64_t state = 0xcbf29ce484222325ull;
};

// xorshift64*: the same 64 noise bits on every machine.
class RecordingNoise
{
public:
  uint64_t NextBits()
  {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545f4914f6cdd1dull;
  }

private:
  uint64_t state = 0x9e3779b97f4a7c15ull;
};

// A recording file: one line per case, the case's name first, then its hashes.
class Recording
{
public:
  explicit Recording(const char* path)
  {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
    {
      const std::string::size_type space = line.find(' ');
      if (space != std::string::npos) lines[line.substr(0, space)] = line;
    }
  }

  // Compares a case's line with its recorded line, or appends it when recording.
  void Check(const std::string& line) const
  {
    if (const char* recordTo = std::getenv("QUORLIN_RECORD_TO"))
    {
      std::ofstream(recordTo, std::ios::app) << line << "\n";
      return;
    }
    const std::string name = line.substr(0, line.find(' '));
    const auto found = lines.find(name);
    ASSERT_NE(found, lines.end()) << "no recording of " << name;
    EXPECT_EQ(line, found->second);
  }

private:
  std::map<std::string, std::string> lines;
};
