#pragma once
// A handler installed on a window before the editor opens there, so that it comes after the
// editor's in the window's chain: it records the events the editor passes on, and answers
// as the host's own handlers would.
#include <vector>

#include "Carbon/Carbon.h"

class NextHandler
{
public:
  explicit NextHandler(WindowRef window);
  ~NextHandler();
  NextHandler(const NextHandler&) = delete;
  NextHandler& operator=(const NextHandler&) = delete;

  struct Seen
  {
    EventClass eventClass;
    EventKind kind;
  };
  std::vector<Seen> seen;
  OSStatus answer = noErr;

  size_t Count(EventClass eventClass, EventKind kind) const;

private:
  static OSStatus Handle(EventHandlerCallRef, EventRef event, void* userData);
  EventHandlerRef handler = nullptr;
};
