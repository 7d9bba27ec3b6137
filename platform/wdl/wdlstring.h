#pragma once
// Growable zero-terminated text. Get() never returns null: an empty string reads "".
#include <cstdarg>

class WDL_String
{
public:
  WDL_String() = default;
  explicit WDL_String(const char* text) { Set(text); }
  WDL_String(const WDL_String& other) { Set(other.Get()); }
  WDL_String& operator=(const WDL_String& other);
  ~WDL_String();

  // Sets the text; with maxlen > 0 at most maxlen bytes are taken.
  void Set(const char* text, int maxlen = 0);
  void Append(const char* text, int maxlen = 0);
  // printf-style; the result is cut to maxlen - 1 characters.
  void SetFormatted(int maxlen, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void AppendFormatted(int maxlen, const char* format, ...) __attribute__((format(printf, 3, 4)));
  // Sets the length, cutting or padding with blanks; the text stays zero-terminated.
  void SetLen(int length);
  // Removes count bytes starting at position.
  void DeleteSub(int position, int count);

  char* Get() const { return buffer ? buffer : const_cast<char*>(""); }
  int GetLength() const { return length; }

private:
  bool Reserve(int newLength);
  void AppendVFormatted(int maxlen, const char* format, va_list args);

  char* buffer = nullptr;
  int length = 0;
  int capacity = 0;
};
