#pragma once
// The output files of one run, each written to its own temporary file and all moved into
// place together once every one of them has been written, so that a failed run leaves
// none of them behind.
#include "AtomicOutputFile.h"

#include <memory>
#include <string>
#include <vector>

class StagedOutputs
{
public:
  // The temporary file to write the destination's content to; null (with error) when it
  // cannot be made, or when the destination is already staged.
  const AtomicOutputFile* stage(const std::string& destination, std::string& error);
  // Moves every staged file into place; false with a message on the first that fails.
  bool commitAll(std::string& error);
  std::vector<std::string> destinations() const;

private:
  std::vector<std::unique_ptr<AtomicOutputFile>> files;
};
