#pragma once
// Addresses: a URL from its text (nil for text that is empty or holds a blank or a control
// character) or a file URL from a path. Class factories give autoreleased objects. Any thread.
#include "Foundation/NSString.h"

class NSURL : public NSObject
{
public:
  static NSURL* URLWithString(NSString* text);
  // "file://" followed by the path (a relative path is taken from the working folder).
  static NSURL* fileURLWithPath(NSString* path);

  NSString* absoluteString() const;
  BOOL isFileURL() const { return fileURL; }

private:
  NSURL(std::string text, bool fileURL) : text(std::move(text)), fileURL(fileURL) {}
  std::string text;
  bool fileURL;
};
