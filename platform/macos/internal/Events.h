#pragma once
// The objects behind events, event targets and handlers.
#include "Carbon/CarbonEvents.h"
#include "internal/Objects.h"

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

struct OpaqueEventRef : macos::internal::CFObject
{
  struct Parameter
  {
    EventParamType type = 0;
    std::vector<UInt8> data;
  };

  OpaqueEventRef(EventClass eventClass, EventKind kind, EventTime when)
    : CFObject(macos::ObjectKind::Event, macos::internal::kTypeEvent), eventClass(eventClass), kind(kind), when(when)
  {}

  EventClass eventClass;
  EventKind kind;
  EventTime when;
  std::map<EventParamName, Parameter> parameters;
};

struct OpaqueEventHandlerRef
{
  OpaqueEventTargetRef* target = nullptr;
  EventHandlerUPP proc = nullptr;
  void* userData = nullptr;
  std::vector<EventTypeSpec> types;
  bool removed = false;

  bool Takes(EventClass eventClass, EventKind kind) const;
};

struct OpaqueEventTargetRef : std::enable_shared_from_this<OpaqueEventTargetRef>
{
  OpaqueEventTargetRef() = default;
  ~OpaqueEventTargetRef();
  OpaqueEventTargetRef(const OpaqueEventTargetRef&) = delete;
  OpaqueEventTargetRef& operator=(const OpaqueEventTargetRef&) = delete;

  // In installation order; dispatch runs them from the back.
  std::vector<std::shared_ptr<OpaqueEventHandlerRef>> handlers;
  // What the platform does with an event the handlers left (eventNotHandledErr: nothing).
  std::function<OSStatus(EventRef)> standardBehaviour;
  // Where input events the target leaves go next (null: nowhere).
  std::function<EventTargetRef()> next;
  // Set when the window or view owning the target is destroyed while a dispatch still holds
  // the target: its standard behaviour and its next target are no longer asked.
  bool ownerGone = false;
};

namespace macos
{
namespace internal
{

std::shared_ptr<OpaqueEventTargetRef> MakeEventTarget();
// Dispatch without the thread check (the loop and the platform's own sends).
OSStatus DispatchEvent(EventRef event, EventTargetRef target);
// A new event (one reference) stamped with the loop's clock.
EventRef MakeEvent(EventClass eventClass, EventKind kind);

template <class T>
void SetParameter(EventRef event, EventParamName name, EventParamType type, const T& value)
{
  SetEventParameter(event, name, type, sizeof(T), &value);
}

// False when the event lacks the parameter or has it in another type or size.
template <class T>
bool GetParameter(EventRef event, EventParamName name, EventParamType type, T* value)
{
  UInt32 size = 0;
  T read{};
  if (GetEventParameter(event, name, type, nullptr, sizeof(T), &size, &read) != noErr || size != sizeof(T))
    return false;
  *value = read;
  return true;
}

// Releases an event at the end of a scope.
struct EventHolder
{
  explicit EventHolder(EventRef event) : event(event) {}
  ~EventHolder() { ReleaseEvent(event); }
  EventHolder(const EventHolder&) = delete;
  EventHolder& operator=(const EventHolder&) = delete;
  EventRef event;
};

}  // namespace internal
}  // namespace macos
