#pragma once
// A folder of its own under /tmp for a test of the files the host reads and writes, taken
// away with all it holds when the test is done, and what a test reads back from it.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class ScratchFolder
{
public:
  // The folder is /tmp/<prefix>-XXXXXX, made new.
  explicit ScratchFolder(const std::string& prefix)
  {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    folder = mkdtemp(pattern.data());
  }
  ~ScratchFolder() { std::filesystem::remove_all(folder); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return folder; }

private:
  std::filesystem::path folder;
};

// Everything below the folder, as paths relative to it, sorted.
inline std::vector<std::string> entriesOf(const std::filesystem::path& folder)
{
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
  {
    names.push_back(std::filesystem::relative(entry.path(), folder).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The file's bytes; empty when it cannot be read.
inline std::string contentOf(const std::filesystem::path& path)
{
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}
