#pragma once
// Bounded copy into a fixed text field: what does not fit is cut, and the field is
// always zero-terminated. A null source gives an empty field.
#include <cstddef>
#include <cstring>

inline void CopyTextField(char* dst, size_t dstSize, const char* src)
{
  if (dstSize == 0) return;
  size_t length = 0;
  if (src)
    while (length + 1 < dstSize && src[length]) ++length;
  if (length) std::memcpy(dst, src, length);
  dst[length] = '\0';
}

template <size_t N>
void CopyTextField(char (&dst)[N], const char* src)
{
  CopyTextField(dst, N, src);
}
