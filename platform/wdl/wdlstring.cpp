/*
 * Holds the text in one realloc'd block; length leaves out the terminator, capacity counts it.
 * Assignment, Set and the formatted writers all pass through Append, which asks Reserve for room
 * before it writes. When memory runs out the edit is dropped without a report, so a Set that fails
 * leaves the string empty.
 */
#include "wdlstring.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

WDL_String& WDL_String::operator=(const WDL_String& other)
{
  if (this != &other) Set(other.Get());
  return *this;
}

WDL_String::~WDL_String()
{
  std::free(buffer);
}

bool WDL_String::Reserve(int newLength)
{
  if (newLength < capacity) return true;
  // A length of 10 reserves 16 bytes, so the text can reach 15 before the next realloc.
  const int newCapacity = newLength + 1 + newLength / 2;
  char* grown = static_cast<char*>(std::realloc(buffer, static_cast<size_t>(newCapacity)));
  if (!grown) return false;
  buffer = grown;
  capacity = newCapacity;
  return true;
}

void WDL_String::Set(const char* text, int maxlen)
{
  length = 0;
  if (buffer) buffer[0] = 0;
  Append(text, maxlen);
}

void WDL_String::Append(const char* text, int maxlen)
{
  if (!text) return;
  // With a limit, strnlen stops there, so text needs no terminator within its first maxlen bytes.
  int add = static_cast<int>(maxlen > 0 ? strnlen(text, static_cast<size_t>(maxlen)) : std::strlen(text));
  if (!Reserve(length + add)) return;
  // text may point into our own buffer, so move rather than copy.
  std::memmove(buffer + length, text, static_cast<size_t>(add));
  length += add;
  buffer[length] = 0;
}

void WDL_String::AppendVFormatted(int maxlen, const char* format, va_list args)
{
  if (maxlen <= 0) return;
  std::vector<char> work(static_cast<size_t>(maxlen));
  std::vsnprintf(work.data(), work.size(), format, args);
  Append(work.data());
}

void WDL_String::SetFormatted(int maxlen, const char* format, ...)
{
  Set("");
  va_list args;
  va_start(args, format);
  AppendVFormatted(maxlen, format, args);
  va_end(args);
}

void WDL_String::AppendFormatted(int maxlen, const char* format, ...)
{
  va_list args;
  va_start(args, format);
  AppendVFormatted(maxlen, format, args);
  va_end(args);
}

void WDL_String::SetLen(int newLength)
{
  if (newLength < 0) newLength = 0;
  if (newLength > length)
  {
    if (!Reserve(newLength)) return;
    std::memset(buffer + length, ' ', static_cast<size_t>(newLength - length));
  }
  length = newLength;
  // Setting length 0 on a string never written gets here without a block.
  if (buffer) buffer[length] = 0;
}

void WDL_String::DeleteSub(int position, int count)
{
  if (position < 0 || position >= length || count <= 0) return;
  if (count > length - position) count = length - position;
  // The extra byte carries the terminator along: cutting 3 at position 2 of 6 moves 2 bytes.
  std::memmove(buffer + position, buffer + position + count, static_cast<size_t>(length - position - count + 1));
  length -= count;
}
