/*
 * Finds bundles from the paths of loaded modules, reads their identifiers by a text search of
 * Info.plist, and resolves resource files under the bundle folder. The static lookups go through
 * BundleRegistry, which keeps one bundle per folder behind a mutex, so repeated lookups return the
 * same object. Path and identifier strings are made afresh on each call.
 */
#include "Foundation/NSBundle.h"

#include "internal/Objects.h"

#include <dirent.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

namespace
{

constexpr const char* kMacOSFolder = "/Contents/MacOS/";
constexpr const char* kInfoPlist = "/Contents/Info.plist";
constexpr const char* kResourcesFolder = "/Contents/Resources";
constexpr std::streamsize kLongestPlist = 1 << 20;

bool IsFile(const std::string& path)
{
  // stat follows symbolic links, so a link to a regular file passes and a folder does not.
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

char LowerASCII(char c)
{
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerASCII(x) == LowerASCII(y); });
}

struct FolderCloser
{
  void operator()(DIR* folder) const { closedir(folder); }
};

// The name of the file in the folder that matches `name` but for the case of its letters
// (ASCII letters; the first in byte order should several match), or empty.
std::string FileNamedIgnoringCase(const std::string& folder, const std::string& name)
{
  // Closes the listing on each return path; unique_ptr does not call its deleter for the null that
  // a failed opendir gives.
  std::unique_ptr<DIR, FolderCloser> listing(opendir(folder.c_str()));
  if (!listing) return std::string();
  std::string found;
  while (const dirent* entry = readdir(listing.get()))
  {
    const std::string candidate = entry->d_name;
    // readdir promises no order, so keeping the smallest name makes the result repeatable. IsFile
    // comes last because it costs a system call.
    if (SameIgnoringCase(candidate, name) && (found.empty() || candidate < found) && IsFile(folder + "/" + candidate))
      found = candidate;
  }
  return found;
}

std::string ReadSmallFile(const std::string& path)
{
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::string();
  // Reads at most kLongestPlist bytes and then trims to what arrived. A longer file is cut off,
  // and a missing file gives the same empty result as an empty one.
  std::string text(static_cast<size_t>(kLongestPlist), '\0');
  file.read(&text[0], kLongestPlist);
  text.resize(static_cast<size_t>(file.gcount()));
  return text;
}

// The <string> value that follows <key>name</key> in a property list, or empty.
std::string PlistString(const std::string& plist, const std::string& name)
{
  const std::string key = "<key>" + name + "</key>";
  const size_t keyAt = plist.find(key);
  if (keyAt == std::string::npos) return std::string();
  const std::string open = "<string>";
  const size_t valueAt = plist.find(open, keyAt + key.size());
  const size_t nextKey = plist.find("<key>", keyAt + key.size());
  // The value must come before the next key, or a key with another kind of value would take a
  // later key's string. In <key>A</key><true/><key>B</key><string>x</string>, A gives empty and B
  // gives x.
  if (valueAt == std::string::npos || (nextKey != std::string::npos && nextKey < valueAt)) return std::string();
  const size_t start = valueAt + open.size();
  const size_t end = plist.find("</string>", start);
  return end == std::string::npos ? std::string() : plist.substr(start, end - start);
}

// The bundle folder of a module at X/Contents/MacOS/<file>, or empty.
std::string BundleFolderOf(const std::string& modulePath)
{
  const size_t at = modulePath.rfind(kMacOSFolder);
  // The file must sit directly in the folder: /p/A.bundle/Contents/MacOS/a gives /p/A.bundle,
  // while /p/A.bundle/Contents/MacOS/sub/a gives empty.
  if (at == std::string::npos || modulePath.find('/', at + std::string(kMacOSFolder).size()) != std::string::npos)
    return std::string();
  return modulePath.substr(0, at);
}

int CollectModule(dl_phdr_info* info, size_t, void* paths)
{
  // Modules reported without a name are skipped, as they have no path to search.
  if (info->dlpi_name && info->dlpi_name[0]) static_cast<std::vector<std::string>*>(paths)->push_back(info->dlpi_name);
  // Zero tells dl_iterate_phdr to go on to the next module.
  return 0;
}

std::string ProgramPath()
{
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", &path[0], path.size() - 1);
  if (length <= 0) return std::string();
  // readlink adds no terminating null, so its result sets the length.
  path.resize(static_cast<size_t>(length));
  return path;
}

}  // namespace

// The bundles found so far, by folder; they live as long as the process.
class BundleRegistry
{
public:
  static BundleRegistry& Get()
  {
    static BundleRegistry registry;
    return registry;
  }

  NSBundle* ByIdentifier(const std::string& identifier)
  {
    std::vector<std::string> modules;
    // The paths are gathered before the lock is taken, so the registry's mutex is not held during
    // the loader's walk.
    dl_iterate_phdr(CollectModule, &modules);
    std::lock_guard<std::mutex> lock(mutex);
    for (const std::string& module : modules)
    {
      const std::string folder = BundleFolderOf(module);
      if (folder.empty()) continue;
      NSBundle* bundle = Find(folder, module);
      // Only modules loaded now are searched, so a bundle already in the map is not found by
      // identifier once its module is gone.
      if (bundle && bundle->identifier == identifier) return bundle;
    }
    return nullptr;
  }

  NSBundle* Main()
  {
    const std::string program = ProgramPath();
    std::lock_guard<std::mutex> lock(mutex);
    const std::string folder = BundleFolderOf(program);
    if (!folder.empty())
      if (NSBundle* bundle = Find(folder, program)) return bundle;
    const size_t slash = program.rfind('/');
    // Without a readable bundle around it, the program's own folder serves as the bundle, with no
    // identifier: /opt/t/run gives /opt/t. An unknown program path gives ".".
    return Make(slash == std::string::npos ? std::string(".") : program.substr(0, slash), std::string(), program);
  }

private:
  // The bundle at the folder when its Info.plist can be read (made on first look).
  NSBundle* Find(const std::string& folder, const std::string& module)
  {
    auto found = bundles.find(folder);
    if (found != bundles.end()) return found->second.get();
    const std::string plist = ReadSmallFile(folder + kInfoPlist);
    // A failed read is not remembered, so the next lookup tries the file again.
    if (plist.empty()) return nullptr;
    return Make(folder, PlistString(plist, "CFBundleIdentifier"), module);
  }

  // Like Find, this takes no lock: the caller must already hold the mutex, which is not recursive.
  // If the folder has a bundle, that one is returned and the identifier and executable passed in
  // are ignored.
  NSBundle* Make(const std::string& folder, const std::string& identifier, const std::string& executable)
  {
    auto& slot = bundles[folder];
    if (!slot) slot.reset(new NSBundle(folder, identifier, executable));
    return slot.get();
  }

  struct Deleter
  {
    // The registry gives up its reference through release, following the objects' reference
    // counting, instead of deleting the bundle directly.
    void operator()(NSBundle* bundle) const { bundle->release(); }
  };

  std::mutex mutex;
  std::map<std::string, std::unique_ptr<NSBundle, Deleter>> bundles;
};

NSBundle::NSBundle(std::string path, std::string identifier, std::string executable)
  : path(std::move(path)), identifier(std::move(identifier)), executable(std::move(executable))
{
  // Bundles live as long as the process: they are not counted among the objects a caller
  // could leak.
  macos::internal::CountObject(macos::ObjectKind::Foundation, -1);
}

NSBundle* NSBundle::bundleWithIdentifier(NSString* identifier)
{
  // Bundles without an identifier hold an empty string, so an empty request would match one of
  // them.
  if (!identifier || identifier->utf8().empty()) return nullptr;
  return BundleRegistry::Get().ByIdentifier(identifier->utf8());
}

NSBundle* NSBundle::mainBundle()
{
  return BundleRegistry::Get().Main();
}

NSString* NSBundle::pathForResource_ofType(NSString* name, NSString* type)
{
  if (!name || name->utf8().empty()) return nullptr;
  const std::string folder = path + kResourcesFolder;
  std::string file = name->utf8();
  // A null or empty type adds no dot, so the name may carry its own extension; "icon" with type
  // "png" looks for icon.png.
  if (type && !type->utf8().empty()) file += "." + type->utf8();
  // An exact match wins, and the folder is listed only when there is none.
  if (IsFile(folder + "/" + file)) return NSString::stringWithUTF8String((folder + "/" + file).c_str());
  // The Mac's file system ignores the case of letters; a name in the folder itself is looked
  // for that way too.
  if (file.find('/') != std::string::npos) return nullptr;
  const std::string found = FileNamedIgnoringCase(folder, file);
  return found.empty() ? nullptr : NSString::stringWithUTF8String((folder + "/" + found).c_str());
}

NSString* NSBundle::bundleIdentifier()
{
  // A bundle without an identifier gives null here, not an empty string.
  return identifier.empty() ? nullptr : NSString::stringWithUTF8String(identifier.c_str());
}

NSString* NSBundle::bundlePath()
{
  return NSString::stringWithUTF8String(path.c_str());
}

NSString* NSBundle::executablePath()
{
  return NSString::stringWithUTF8String(executable.c_str());
}

NSString* NSBundle::resourcePath()
{
  return NSString::stringWithUTF8String((path + kResourcesFolder).c_str());
}
