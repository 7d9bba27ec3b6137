#pragma once
// CoreFoundation's reference-counted objects. Every CF and CG object, and every menu, is a
// CFType: CFRetain adds a reference, CFRelease drops one and destroys the object with the
// last. The counts are real, so a test can tell what was made and not released
// (macos::LiveObjectCount in Scripted/Screen.h). Any thread (the counts are atomic).
#include "MacTypes.h"

typedef const void* CFTypeRef;
typedef long CFIndex;
typedef unsigned long CFOptionFlags;
typedef unsigned long CFTypeID;
typedef double CFTimeInterval;
typedef UInt32 CFStringEncoding;

struct __CFAllocator;
typedef const __CFAllocator* CFAllocatorRef;
// The default allocator (null) and the allocator that frees nothing: a no-copy object made
// with kCFAllocatorNull as its deallocator leaves the caller's bytes alone.
extern const CFAllocatorRef kCFAllocatorDefault;
extern const CFAllocatorRef kCFAllocatorNull;

struct __CFString;
typedef const __CFString* CFStringRef;
struct __CFURL;
typedef const __CFURL* CFURLRef;

struct CFRange
{
  CFIndex location;
  CFIndex length;
};

inline CFRange CFRangeMake(CFIndex location, CFIndex length)
{
  return CFRange{location, length};
}

CFTypeRef CFRetain(CFTypeRef object);
void CFRelease(CFTypeRef object);
CFIndex CFGetRetainCount(CFTypeRef object);
CFTypeID CFGetTypeID(CFTypeRef object);
CFTypeID CFStringGetTypeID();
