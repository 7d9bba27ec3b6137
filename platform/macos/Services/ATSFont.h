#pragma once
// Font families by name. Every non-empty name has a family number, stable for the process
// (from 1 in the order of first look-up; macos::FontFamilyName gives the name back); a null
// or empty name gives kInvalidFontFamily. Any thread.
#include "CoreFoundation/CFString.h"

typedef UInt32 ATSFontFamilyRef;
typedef UInt32 ATSOptionFlags;

enum : ATSOptionFlags
{
  kATSOptionFlagsDefault = 0
};

constexpr ATSFontFamilyRef kInvalidFontFamily = 0xFFFFFFFFu;

ATSFontFamilyRef ATSFontFamilyFindFromName(CFStringRef name, ATSOptionFlags options);
