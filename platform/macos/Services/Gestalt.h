#pragma once
// Gestalt: the system version ('sysv', 0x1070 for 10.7.0 unless a test sets another, or
// makes the query fail: macos::SetSystemVersion / macos::SetGestaltFails in
// Scripted/Screen.h). Other selectors: gestaltUndefSelectorErr. Any thread.
#include "MacTypes.h"

enum : OSType
{
  gestaltSystemVersion = MacFourCC("sysv")
};

OSErr Gestalt(OSType selector, SInt32* response);
