#pragma once
// The drawing kit in one include: bitmaps, pixel operations, PNG loading and fonts.
#include "lice_bitmap.h"
#include "lice_draw.h"
#include "lice_png.h"
#include "lice_text.h"
#include "swell.h"
