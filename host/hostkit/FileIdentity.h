#pragma once
// Which file a path names, told by its device and inode with every symbolic link on the
// way followed: two paths name the same file however they are spelled (relative or
// absolute, through "." and "..", a link to the file or to a folder on the way, a hard
// link), and two files with the same bytes are still two files.
#include <optional>
#include <string>
#include <sys/types.h>

class FileIdentity
{
public:
  // The file at path; none when nothing is there (a file yet to be made is no file that exists).
  static std::optional<FileIdentity> of(const std::string& path);

  bool operator==(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
  bool operator!=(const FileIdentity& other) const { return !(*this == other); }

private:
  FileIdentity(dev_t deviceNumber, ino_t inodeNumber) : device(deviceNumber), inode(inodeNumber) {}

  dev_t device;
  ino_t inode;
};
