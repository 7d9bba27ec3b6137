#pragma once
// Flush-to-zero and denormals-are-zero on the calling thread for the lifetime of the
// object; the previous floating-point mode comes back on destruction. Decaying mean
// squares and envelopes would otherwise sink into denormal numbers during long silence,
// where every operation on them costs many times a normal one.
#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>

class ScopedDenormalFlush
{
public:
  ScopedDenormalFlush() : saved(_mm_getcsr()) { _mm_setcsr(saved | kFlushToZero | kDenormalsAreZero); }
  ~ScopedDenormalFlush() { _mm_setcsr(saved); }
  ScopedDenormalFlush(const ScopedDenormalFlush&) = delete;
  ScopedDenormalFlush& operator=(const ScopedDenormalFlush&) = delete;

private:
  static constexpr unsigned kFlushToZero = 0x8000;
  static constexpr unsigned kDenormalsAreZero = 0x0040;
  unsigned saved;
};

#elif defined(__aarch64__)
#include <cstdint>

class ScopedDenormalFlush
{
public:
  ScopedDenormalFlush() : saved(Read()) { Write(saved | kFlushToZero); }
  ~ScopedDenormalFlush() { Write(saved); }
  ScopedDenormalFlush(const ScopedDenormalFlush&) = delete;
  ScopedDenormalFlush& operator=(const ScopedDenormalFlush&) = delete;

private:
  static constexpr uint64_t kFlushToZero = uint64_t{1} << 24;
  static uint64_t Read()
  {
    uint64_t fpcr;
    asm volatile("mrs %0, fpcr" : "=r"(fpcr));
    return fpcr;
  }
  static void Write(uint64_t fpcr) { asm volatile("msr fpcr, %0" : : "r"(fpcr)); }
  uint64_t saved;
};

#else
#error "ScopedDenormalFlush: no flush-to-zero control known for this processor"
#endif
