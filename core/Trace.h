#pragma once
// The diagnostic hook and its time stamp.

// Does nothing; its callers still evaluate their arguments. Any thread.
void Trace(const char* function, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

// The current local time with its UTC offset, as "YYYYMMDD HH:MM +HHMM", in one
// process-wide buffer that every call overwrites. Host main thread.
const char* CurrentTime();
