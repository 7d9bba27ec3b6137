#pragma once
// The application object. NSApplicationLoad prepares AppKit inside a Carbon program: it
// makes the shared application once and answers YES; calls are counted
// (macos::NSApplicationLoadCount). The application knows its key and main windows and the
// event being delivered (currentEvent, nil between events). postEvent:atStart: queues an
// event made from a Carbon event again, for the key window (at the head with atStart), so
// that the loop sends its Carbon event to that window's handlers; other events are only
// counted. UI thread, except NSApplicationLoad (any thread).
#include "Foundation/NSObject.h"

class NSEvent;
class NSWindow;

class NSApplication : public NSObject
{
public:
  static NSApplication* sharedApplication();

  NSWindow* keyWindow() const { return key; }
  NSWindow* mainWindow() const { return main; }
  NSEvent* currentEvent() const { return current; }
  void postEvent_atStart(NSEvent* event, BOOL atStart);
  long postedEventCount() const { return posted; }

  // The platform's own.
  void SetKeyWindow(NSWindow* window) { key = window; }
  void SetMainWindow(NSWindow* window) { main = window; }
  void WindowGone(NSWindow* window);
  // Retains the event being delivered (nil: none).
  void SetCurrentEvent(NSEvent* event);

private:
  NSApplication() = default;
  NSWindow* key = nil;
  NSWindow* main = nil;
  NSEvent* current = nil;
  long posted = 0;
};

BOOL NSApplicationLoad();
// The shared application, nil before it is made.
NSApplication* NSAppInstance();
