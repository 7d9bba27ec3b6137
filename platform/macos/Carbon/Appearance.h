#pragma once
// The Appearance Manager's theme cursors; the cursor set last is readable by tests
// (macos::ScriptedUser::ThemeCursor). UI thread.
#include "MacTypes.h"

typedef UInt32 ThemeCursor;

enum : ThemeCursor
{
  kThemeArrowCursor = 0,
  kThemeIBeamCursor = 4,
  kThemePointingHandCursor = 10
};

OSStatus SetThemeCursor(ThemeCursor cursor);
