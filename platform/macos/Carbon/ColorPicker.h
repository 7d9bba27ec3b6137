#pragma once
// The Carbon colour picker: modal, answered by the scripted user (Scripted/ScriptedUser.h),
// which records the place, the prompt and the starting colour. A place of (0, 0) (or
// (-1, -1)) is the system's default place. UI thread.
#include "QuickDraw/QuickDraw.h"

// A Pascal string: the length byte, then that many Mac Roman bytes.
typedef const unsigned char* ConstStr255Param;

// True when the user chose a colour, which is written to outColor; false (outColor
// untouched) when the picker was cancelled.
Boolean GetColor(Point where, ConstStr255Param prompt, const RGBColor* inColor, RGBColor* outColor);
