#include "FileIdentity.h"

#include <sys/stat.h>

std::optional<FileIdentity> FileIdentity::of(const std::string& path)
{
  struct stat status
  {};
  if (path.empty() || stat(path.c_str(), &status) != 0)
  {
    return std::nullopt;
  }
  return FileIdentity(status.st_dev, status.st_ino);
}
