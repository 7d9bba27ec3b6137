#include "AtomicOutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// Why no file can be made beside destination (mkstemp's errno is reason): the folder it
// goes into is named when that is missing or is no folder; otherwise the system's reason.
std::string whyNoFileBeside(const std::string& destination, int reason)
{
  const std::string parent = std::filesystem::path(destination).parent_path().string();
  const std::string folder = parent.empty() ? "." : parent;
  struct stat status
  {};
  if (reason == ENOENT || reason == ENOTDIR)
  {
    if (stat(folder.c_str(), &status) != 0)
    {
      return "cannot write " + destination + ": the folder " + folder + " does not exist";
    }
    if (!S_ISDIR(status.st_mode))
    {
      return "cannot write " + destination + ": " + folder + " is not a folder";
    }
  }
  return "cannot create a file beside " + destination + ": " + std::strerror(reason);
}

}  // namespace

AtomicOutputFile::AtomicOutputFile(std::string destinationPath) : destination(std::move(destinationPath)) {}

AtomicOutputFile::~AtomicOutputFile()
{
  discard();
}

bool AtomicOutputFile::open()
{
  discard();
  std::string pattern = destination + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0)
  {
    message = whyNoFileBeside(destination, errno);
    return false;
  }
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
