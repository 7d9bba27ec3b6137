#pragma once
// The application object. NSApplicationLoad prepares AppKit inside a Carbon program: it
// makes the shared application once and answers YES; calls are counted
// (macos::NSApplicationLoadCount). Any thread.
#include "Foundation/NSObject.h"

class NSApplication : public NSObject
{
public:
  static NSApplication* sharedApplication();

private:
  NSApplication() = default;
};

BOOL NSApplicationLoad();
// The shared application, nil before it is made.
NSApplication* NSAppInstance();
