#pragma once
// The kit's two busiest pixel loops, four pixels a step where SSE2 is at hand: a row
// copied "over" by source alpha, and a box of glyph coverage laid over in one colour.
// Both compose alpha "over" the old one and give the same bytes as mixing pixel by pixel.
// Threads: the caller's; they touch only the pixels passed.
#include <cstdint>

#include "lice_bitmap.h"

// Rows of a whole number of these pixels are mixed without a slower last step.
constexpr int LICE_MIX_STEP = 4;

// Every destination pixel mixed with its source pixel at the weight
// (weight * source alpha + 127) / 255, with weight 0..256.
void LICE_MixRowByAlpha(LICE_pixel* dest, const LICE_pixel* src, int count, int weight);

// A box of width x rows destination pixels, every one mixed with the colour at the weight
// c + c / 128, where c = coverage * opacity / 255 (opacity 0..255). Spans are counted in
// pixels and coverage bytes.
void LICE_CoverBox(LICE_pixel* dest, int destSpan, const uint8_t* coverage, int coverageSpan, int width, int rows,
                   LICE_pixel color, int opacity);
