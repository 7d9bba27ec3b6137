#pragma once
// Bundles of loaded modules. A module loaded from X/Contents/MacOS/<file> with
// X/Contents/Info.plist beside it is the bundle X, known by the CFBundleIdentifier of that
// plist. bundleWithIdentifier: looks through the modules loaded in the process now (also
// modules loaded after an earlier look-up); a bundle object, once found, lives as long as
// the process. Any thread.
#include "Foundation/NSString.h"

class NSBundle : public NSObject
{
public:
  static NSBundle* bundleWithIdentifier(NSString* identifier);
  // The bundle of the running program when it lies in one, else one for its folder.
  static NSBundle* mainBundle();

  // Contents/Resources/<name>.<type> when that file exists, else nil; autoreleased. A null
  // or empty type looks for <name> as it is. As on the Mac's file system, letter case does
  // not matter: an exact match first, else the first whose name differs only in case.
  NSString* pathForResource_ofType(NSString* name, NSString* type);
  NSString* bundleIdentifier();
  NSString* bundlePath();
  NSString* executablePath();
  NSString* resourcePath();

private:
  NSBundle(std::string path, std::string identifier, std::string executable);
  std::string path;
  std::string identifier;
  std::string executable;
  friend class BundleRegistry;
};
