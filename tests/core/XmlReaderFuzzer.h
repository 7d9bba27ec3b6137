#pragma once
// Feeds one input to every reader of outside state in the core: as a counted XML state
// text, as an XML preset file (loaded, checked and made into a preset) and as a raw state
// body. Then checks what the readers left: every parameter finite and within its range,
// every value of a created preset finite. The fuzz target and the test that replays its
// corpus both run inputs through it.
#include "TestPlug.h"

#include <cstddef>
#include <cstdint>
#include <string>

class XmlReaderFuzzer
{
public:
  // The vendor and plug-in name the readers expect, in state texts and files alike.
  static constexpr const char* kVendor = "KEVO";
  static constexpr const char* kPluginName = "Quorlin";

  XmlReaderFuzzer();
  ~XmlReaderFuzzer();
  XmlReaderFuzzer(const XmlReaderFuzzer&) = delete;
  XmlReaderFuzzer& operator=(const XmlReaderFuzzer&) = delete;

  // Empty when every reader left a sound state, else what was found wrong.
  std::string Read(const uint8_t* data, size_t size);

private:
  void ResetParams();
  std::string CheckParams(const char* reader) const;
  std::string ReadStateText(const uint8_t* data, size_t size);
  std::string ReadPresetFile(const uint8_t* data, size_t size);
  std::string ReadRawBody(const uint8_t* data, size_t size);

  TestPlug plug;
  std::string folder;  // with a trailing slash; empty when it could not be made
};
