#pragma once
// Help tags. HMDisplayTag shows a tag (replacing a shown one) and HMHideTag hides it; what is
// shown is readable by tests (macos::ScriptedUser::CurrentHelpTag). UI thread.
#include "CoreFoundation/CFString.h"
#include "MacTypes.h"

typedef OSType HMContentType;
typedef SInt16 HMTagDisplaySide;

enum : SInt32
{
  kMacHelpVersion = 3
};

enum : HMContentType
{
  kHMNoContent = MacFourCC("none"),
  kHMCFStringContent = MacFourCC("cfst"),
  kHMCFStringLocalizedContent = MacFourCC("cfsl")
};

struct HMHelpContent
{
  HMContentType contentType;
  union
  {
    CFStringRef tagCFString;
    unsigned char tagString[256];
  } u;
};

enum : SInt32
{
  kHMMinimumContentIndex = 0,
  kHMMaximumContentIndex = 1
};

struct HMHelpContentRec
{
  SInt32 version;
  Rect absHotRect;  // global coordinates
  HMTagDisplaySide tagSide;
  HMHelpContent content[2];
};

// Copies the texts: the caller may release its strings afterwards.
OSStatus HMDisplayTag(const HMHelpContentRec* content);
OSStatus HMHideTag();
