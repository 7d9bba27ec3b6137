#include <strings.h>

#include <cstring>

#include "AutoreleasePool.h"
#include "Foundation/Foundation.h"
#include "IGraphicsMac.h"
#include "lice_png.h"

namespace
{
constexpr const char* kImageType = "png";

// The text behind the name's last ".", or the whole name when it has none.
const char* Extension(const char* name)
{
  const char* dot = std::strrchr(name, '.');
  return dot ? dot + 1 : name;
}
}  // namespace

// UI thread, from the bitmap cache: the bundle's Contents/Resources/<base name>.png.
LICE_IBitmap* LoadImgFromResourceOSX(const char* bundleId, const char* name)
{
  if (!name) return nullptr;
  const AutoreleasePool pool;
  if (strcasecmp(Extension(name), kImageType) != 0) return nullptr;
  NSBundle* bundle = NSBundle::bundleWithIdentifier(NSString::stringWithUTF8String(bundleId));
  NSString* fullName = NSString::stringWithCString_encoding(name, NSMacOSRomanStringEncoding);
  NSString* baseName = fullName ? fullName->lastPathComponent()->stringByDeletingPathExtension() : nil;
  if (!bundle || !baseName) return nullptr;
  NSString* path = bundle->pathForResource_ofType(baseName, NSString::stringWithUTF8String(kImageType));
  if (!path) return nullptr;
  const char* file = path->cString();
  if (!file || !*file) return nullptr;
  return LICE_LoadPNG(file, nullptr);
}
