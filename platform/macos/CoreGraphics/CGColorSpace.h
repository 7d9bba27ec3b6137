#pragma once
// Colour spaces: device RGB, or one made from a platform (ColorSync) profile. Colour spaces
// are CFTypes with real reference counts; drawing treats both as RGB without conversion.
#include "CoreFoundation/CFBase.h"

struct CGColorSpace;
typedef CGColorSpace* CGColorSpaceRef;

CGColorSpaceRef CGColorSpaceCreateDeviceRGB();
// From a CMProfileRef (Services/ColorSync.h); null for a null profile.
CGColorSpaceRef CGColorSpaceCreateWithPlatformColorSpace(const void* platformColorSpaceReference);
CGColorSpaceRef CGColorSpaceRetain(CGColorSpaceRef space);
void CGColorSpaceRelease(CGColorSpaceRef space);
