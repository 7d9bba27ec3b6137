#pragma once
// PNG decoding into 8-bit A, R, G, B pixels (palette, grey, 1- to 16-bit samples and
// transparency chunks all converted; alpha 255 where the file has none).
// Threads: any thread (the editor's constructor loads images); no shared state.
#include "lice_bitmap.h"

// Returns the decoded image: in a new LICE_MemBitmap the caller owns when bmp is
// null, otherwise in bmp (resized). Null when the file cannot be opened or decoded;
// bmp may then have been resized.
LICE_IBitmap* LICE_LoadPNG(const char* filename, LICE_IBitmap* bmp = nullptr);
