/*
 * A non-empty temporary name means there is a file still to be moved or removed. The caller opens,
 * fills the temporary path and finishes writing before it commits, since the rename publishes
 * whatever the file holds then.
 */
#include "AtomicOutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{

constexpr mode_t kOutputMode = 0644;

std::string describeErrno(const std::string& what, const std::string& path)
{
  return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

AtomicOutputFile::AtomicOutputFile(std::string destinationPath) : destination(std::move(destinationPath)) {}

AtomicOutputFile::~AtomicOutputFile()
{
  discard();
}

bool AtomicOutputFile::open()
{
  // Opening again first removes an uncommitted file from an earlier open.
  discard();
  std::string pattern = destination + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0)
  {
    message = describeErrno("cannot create a file beside", destination);
    return false;
  }
  // mkstemp creates the file readable by its owner alone, and the rename would carry that mode to
  // the destination.
  fchmod(fd, kOutputMode);
  close(fd);
  temporary = name.data();
  committed = false;
  return true;
}

bool AtomicOutputFile::commit()
{
  if (temporary.empty())
  {
    message = "nothing was written for " + destination;
    return false;
  }
  if (std::rename(temporary.c_str(), destination.c_str()) != 0)
  {
    message = describeErrno("cannot write", destination);
    discard();
    return false;
  }
  // With the name cleared, the destructor finds nothing to remove.
  temporary.clear();
  committed = true;
  return true;
}

void AtomicOutputFile::discard()
{
  if (!temporary.empty() && !committed)
  {
    std::remove(temporary.c_str());
  }
  temporary.clear();
}
