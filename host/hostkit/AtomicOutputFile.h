#pragma once
// An output file that appears whole or not at all: everything is written to a temporary
// file in the destination's folder, which replaces the destination only on commit().
// A file never committed is removed when the object goes away.
#include <string>

class AtomicOutputFile
{
public:
  explicit AtomicOutputFile(std::string destination);
  ~AtomicOutputFile();
  AtomicOutputFile(const AtomicOutputFile&) = delete;
  AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

  // Creates the temporary file; false (with error()) when the folder is not writable.
  bool open();
  // The temporary file to write to; valid after a successful open().
  const std::string& temporaryPath() const { return temporary; }
  const std::string& destinationPath() const { return destination; }

  // Moves the temporary file onto the destination; false (with error()) on failure.
  bool commit();
  const std::string& error() const { return message; }

private:
  void discard();

  std::string destination;
  std::string temporary;
  std::string message;
  bool committed = false;
};
