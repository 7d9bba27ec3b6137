#pragma once
// Typed text into a fixed buffer of UTF-8.
#include <cstddef>

#include "CoreFoundation/CFString.h"

// Writes the string as zero-terminated UTF-8 into the buffer (size > 0). A text that does
// not fit is cut after the last whole character that does, so the receiver never sees a
// broken character; a character without a UTF-8 form (a lone surrogate) ends the text too.
// Returns the number of bytes written before the terminator.
size_t CopyUtf8Prefix(CFStringRef string, char* buffer, size_t size);
