// Replays the XML reader fuzz target's corpus, its seeds and the inputs that once went
// wrong, in every build: the sanitizer builds and the valgrind run check them as well.
#include "XmlReaderFuzzer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
constexpr int kCorpusInputs = 12;

std::string ReadBytes(const std::filesystem::path& path)
{
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
}  // namespace

TEST(XmlReaderCorpus, EveryInputLeavesASoundState)
{
  XmlReaderFuzzer fuzzer;
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(XML_READER_CORPUS_DIR))
  {
    const std::string bytes = ReadBytes(entry.path());
    EXPECT_EQ(fuzzer.Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "")
        << entry.path().filename().string();
    ++inputs;
  }
  EXPECT_EQ(inputs, kCorpusInputs);
}
