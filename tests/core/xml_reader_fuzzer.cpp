// libFuzzer's entry: every input goes through every reader of outside state in the core;
// a reader that leaves an unsound state ends the run with a description of it.
#include "XmlReaderFuzzer.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static XmlReaderFuzzer fuzzer;
  const std::string fault = fuzzer.Read(data, size);
  if (!fault.empty())
  {
    std::fprintf(stderr, "%s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
