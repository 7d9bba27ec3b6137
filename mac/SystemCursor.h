#pragma once
// The surface's own cursors, built on first use from their pictures and kept for the rest
// of the process (a build that fails is tried again at the next use).
//
// Threads: user-interface thread.
class NSCursor;

enum ESystemCursor : int
{
  kArrowCursor = 0,
  kDiagonalResizeCursor = 1
};

// The cursor of the type, or null when it has no picture or cannot be built.
NSCursor* TTMakeSystemCursor(int type);
