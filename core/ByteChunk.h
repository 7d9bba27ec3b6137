#pragma once
// A growable byte buffer in which parameter state and preset values travel. Values are
// stored as their raw native bytes, one after the other, without tags; only a string
// carries its length in front. Every read checks the bytes present, whatever a stored
// length says, since chunks come from the host or from files.
#include "heapbuf.h"
#include "wdlstring.h"

#include <cstdint>
#include <cstring>

class ByteChunk
{
public:
  static constexpr int kGranularity = 4096;

  ByteChunk() : bytes(kGranularity) {}
  ByteChunk(const ByteChunk&) = delete;
  ByteChunk& operator=(const ByteChunk&) = delete;

  int Size() const { return bytes.GetSize(); }
  unsigned char* GetBytes() const { return bytes.Get(); }

  // Sets the size, keeping the leading bytes; new bytes are undefined until written.
  // Returns the resulting size (the old one when the storage cannot grow).
  int Resize(int newSize)
  {
    bytes.Resize(newSize);
    return Size();
  }

  // Appends the raw bytes of *value; returns the new size, or 0 when the storage
  // cannot grow (nothing is written then).
  template <class T>
  int Put(const T* value)
  {
    const int oldSize = Size();
    if (static_cast<long long>(oldSize) + static_cast<long long>(sizeof(T)) > INT32_MAX) return 0;
    const int newSize = oldSize + static_cast<int>(sizeof(T));
    if (!bytes.Resize(newSize)) return 0;
    std::memcpy(bytes.Get() + oldSize, value, sizeof(T));
    return newSize;
  }

  // Reads sizeof(T) bytes at startPos into *value; returns the position behind them,
  // or -1 (value untouched) when they are not all present.
  template <class T>
  int Get(T* value, int startPos) const
  {
    if (startPos < 0 || static_cast<long long>(startPos) + static_cast<long long>(sizeof(T)) > Size()) return -1;
    std::memcpy(value, bytes.Get() + startPos, sizeof(T));
    return startPos + static_cast<int>(sizeof(T));
  }

  // Appends the text's length as an int32, then its bytes without the terminator.
  // Returns the new size, or 0 when the storage cannot grow.
  int PutStr(const char* text)
  {
    const size_t length = std::strlen(text);
    if (length > static_cast<size_t>(INT32_MAX - Size() - static_cast<int>(sizeof(int32_t)))) return 0;
    const int32_t storedLength = static_cast<int32_t>(length);
    const int oldSize = Size();
    const int newSize = oldSize + static_cast<int>(sizeof(int32_t)) + storedLength;
    if (!bytes.Resize(newSize)) return 0;
    std::memcpy(bytes.Get() + oldSize, &storedLength, sizeof(int32_t));
    if (length) std::memcpy(bytes.Get() + oldSize + sizeof(int32_t), text, length);
    return newSize;
  }

  // Reads a counted text at startPos. Returns -1 when the length cannot be read, is
  // negative, or the end it names is not addressable. Otherwise returns the end
  // (startPos + 4 + length, also when that lies past the bytes present); the string
  // gets the text, cut at its first zero byte, or "" when it is empty or incomplete.
  int GetStr(WDL_String* str, int startPos) const
  {
    int32_t length = 0;
    const int textPos = Get(&length, startPos);
    if (textPos < 0 || length < 0) return -1;
    const long long end = static_cast<long long>(textPos) + length;
    if (end > INT32_MAX) return -1;
    if (length > 0 && end <= Size())
      str->Set(reinterpret_cast<const char*>(bytes.Get() + textPos), length);
    else
      str->Set("");
    return static_cast<int>(end);
  }

private:
  WDL_TypedBuf<unsigned char> bytes;
};
