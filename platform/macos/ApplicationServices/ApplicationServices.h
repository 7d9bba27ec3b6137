#pragma once
#include "CoreFoundation/CoreFoundation.h"
#include "CoreGraphics/CoreGraphics.h"
#include "QuickDraw/QuickDraw.h"
#include "Services/ATSFont.h"
#include "Services/ColorSync.h"
#include "Services/Gestalt.h"
