/*
 * Holds the outputs of one run as a list of opened files: stage() adds a file only once its path
 * is new to the list and its open() has succeeded, and commitAll() and destinations() walk the
 * list in staging order.
 */
#include "StagedOutputs.h"

const AtomicOutputFile* StagedOutputs::stage(const std::string& destination, std::string& error)
{
  for (const auto& file : files)
  {
    if (file->destinationPath() == destination)
    {
      error = destination + " is given for two different outputs";
      return nullptr;
    }
  }
  auto file = std::make_unique<AtomicOutputFile>(destination);
  if (!file->open())
  {
    error = file->error();
    return nullptr;
  }
  files.push_back(std::move(file));
  // The vector owns pointers, so this address stays valid when later stage() calls make it grow.
  return files.back().get();
}

bool StagedOutputs::commitAll(std::string& error)
{
  for (const auto& file : files)
  {
    if (!file->commit())
    {
      error = file->error();
      return false;
    }
  }
  return true;
}

std::vector<std::string> StagedOutputs::destinations() const
{
  std::vector<std::string> paths;
  for (const auto& file : files)
  {
    paths.push_back(file->destinationPath());
  }
  return paths;
}
