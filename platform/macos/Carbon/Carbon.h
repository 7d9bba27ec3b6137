#pragma once
// The Carbon stand-in: CoreFoundation, CoreGraphics, QuickDraw ports, the HIToolbox
// (windows, views and controls, events, timers, menus, help tags, theme cursors) and the
// system services the editor asks for.
#include "Carbon/Appearance.h"
#include "Carbon/CarbonEvents.h"
#include "Carbon/ColorPicker.h"
#include "Carbon/HIView.h"
#include "Carbon/MacHelp.h"
#include "Carbon/MacWindows.h"
#include "Carbon/Menus.h"
#include "CoreFoundation/CoreFoundation.h"
#include "CoreGraphics/CoreGraphics.h"
#include "QuickDraw/QuickDraw.h"
#include "ApplicationServices/ApplicationServices.h"
