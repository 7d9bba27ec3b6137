#pragma once
// Pixel operations of the drawing kit: 1:1 blits, rectangle fills and one-pixel
// lines, each clipped to the bitmaps involved.
//
// Mode: the low byte picks the operation, LICE_BLIT_USE_ALPHA additionally weights
// every pixel by its source alpha (for fills: weight x colour alpha / 255).
// Weight 0 changes nothing; copy at full effect replaces the pixels exactly.
//
// Threads: called on the editor's UI thread; they touch only the bitmaps passed, so
// callers on other threads need only keep those bitmaps to themselves.
#include "lice_bitmap.h"

constexpr int LICE_BLIT_MODE_COPY = 0;
constexpr int LICE_BLIT_MODE_ADD = 1;
constexpr int LICE_BLIT_MODE_DODGE = 2;
constexpr int LICE_BLIT_MODE_MASK = 0xff;
constexpr int LICE_BLIT_USE_ALPHA = 0x10000;

// Copies the w x h area at (srcx, srcy) of src to (dstx, dsty) of dest.
void LICE_Blit(LICE_IBitmap* dest, LICE_IBitmap* src, int dstx, int dsty, int srcx, int srcy, int w, int h,
               float weight, int mode);

void LICE_FillRect(LICE_IBitmap* dest, int x, int y, int w, int h, LICE_pixel color, float weight, int mode);

// Draws both end points. With antialias the line is drawn with coverage-weighted
// pixel pairs (Wu's method).
void LICE_Line(LICE_IBitmap* dest, int x1, int y1, int x2, int y2, LICE_pixel color, float weight, int mode,
               bool antialias);
