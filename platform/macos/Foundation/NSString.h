#pragma once
// Immutable Foundation strings (Unicode). Class factories give autoreleased strings; null
// text or bytes invalid in the encoding give nil. Any thread.
#include "Foundation/NSObject.h"

#include <string>

typedef NSUInteger NSStringEncoding;
typedef unsigned short unichar;

enum : NSStringEncoding
{
  NSASCIIStringEncoding = 1,
  NSUTF8StringEncoding = 4,
  NSMacOSRomanStringEncoding = 30
};

class NSString : public NSObject
{
public:
  static NSString* alloc();
  NSString* initWithUTF8String(const char* text);
  NSString* initWithCString_encoding(const char* text, NSStringEncoding encoding);

  static NSString* string();
  static NSString* stringWithUTF8String(const char* text);
  static NSString* stringWithCString_encoding(const char* text, NSStringEncoding encoding);
  static NSString* stringWithString(NSString* other);

  // Length in UTF-16 units.
  NSUInteger length() const;
  // The UTF-16 unit at the index; 0 past the end.
  unichar characterAtIndex(NSUInteger index) const;
  // The leading decimal integer (blanks skipped, an optional sign), 0 when none; clamped to
  // the int range.
  int intValue() const;
  // Valid while the string lives.
  const char* UTF8String() const;
  // The text in Mac Roman ('?' for characters it lacks); valid while the string lives.
  const char* cString() const;
  BOOL isEqualToString(NSString* other) const;

  // Paths ("/" separated). Each gives an autoreleased string.
  NSString* lastPathComponent() const;
  NSString* pathExtension() const;
  NSString* stringByDeletingPathExtension() const;
  NSString* stringByDeletingLastPathComponent() const;
  NSString* stringByAppendingPathComponent(NSString* component) const;
  // A leading "~" (alone or before "/") becomes $HOME.
  NSString* stringByExpandingTildeInPath() const;

  const std::string& utf8() const { return text; }

protected:
  static NSString* make(std::string utf8);
  std::string text;

private:
  mutable std::string romanText;
};

// A string whose text can change.
class NSMutableString : public NSString
{
public:
  static NSMutableString* alloc();
  static NSMutableString* stringWithUTF8String(const char* text);
  // Inserts at a UTF-16 index (the end when past it).
  void insertString_atIndex(NSString* inserted, NSUInteger index);
  void appendString(NSString* appended);
  void setString(NSString* replacement);
};
