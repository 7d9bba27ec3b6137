/*
 * Keeps the handlers of event targets and runs events through them. A dispatch copies the target's
 * matching handlers into a call reference, newest first, and runs them until one answers something
 * other than eventNotHandledErr; otherwise the target's standard behaviour answers. Input events
 * still unhandled climb to the next target. A target owns its handlers, while the registry holds
 * weak references that tell whether a handle from a caller is still good.
 */
#include "Carbon/CarbonEvents.h"

#include "internal/EventLoop.h"
#include "internal/Events.h"

#include <algorithm>
#include <unordered_map>

using macos::internal::CheckUIThread;

namespace
{

// Handlers by their reference, so that a stale or foreign reference is refused.
std::unordered_map<OpaqueEventHandlerRef*, std::weak_ptr<OpaqueEventHandlerRef>>& HandlerRegistry()
{
  static std::unordered_map<OpaqueEventHandlerRef*, std::weak_ptr<OpaqueEventHandlerRef>> registry;
  return registry;
}

bool IsInputClass(EventClass eventClass)
{
  // Only these classes climb from target to target; an event of another class, such as a window's
  // or control's, ends at the target it was sent to.
  return eventClass == kEventClassMouse || eventClass == kEventClassKeyboard || eventClass == kEventClassTextInput ||
         eventClass == kEventClassCommand;
}

}  // namespace

// One dispatch of an event along one target's chain. Handlers are taken as they stand at the
// start; one removed meanwhile is skipped.
struct OpaqueEventHandlerCallRef
{
  // Shared, so the target outlives the dispatch even if a handler drops its last other owner.
  std::shared_ptr<OpaqueEventTargetRef> target;
  std::vector<std::shared_ptr<OpaqueEventHandlerRef>> chain;  // most recent first
  // Index of the handler after the one now running, where CallNextEventHandler resumes.
  size_t next = 0;
  bool finished = false;  // the rest of the chain and the standard behaviour have run

  // Each handler gets its own call reference. With a chain A, B, C, A runs with next = 1; if A
  // calls CallNextEventHandler, B, C and the standard behaviour run inside that call and mark it
  // finished, so the loop here does not run B again.
  OSStatus RunFrom(size_t index, EventRef event)
  {
    for (size_t i = index; i < chain.size(); ++i)
    {
      OpaqueEventHandlerRef& handler = *chain[i];
      // The chain's shared pointer keeps a removed handler's memory valid; this flag is what keeps
      // it from running.
      if (handler.removed) continue;
      OpaqueEventHandlerCallRef call;
      call.target = target;
      call.chain = chain;
      call.next = i + 1;
      const OSStatus result = handler.proc(&call, event, handler.userData);
      // The handler's own answer stands, even eventNotHandledErr, because the rest of the chain
      // has already run.
      if (call.finished)
      {
        finished = true;
        return result;
      }
      // Any other code stops the chain, errors included, not just noErr.
      if (result != eventNotHandledErr)
      {
        finished = true;
        return result;
      }
    }
    finished = true;
    // Tested after the handlers, so that a flag set while they ran still counts.
    if (target->ownerGone || !target->standardBehaviour) return eventNotHandledErr;
    return target->standardBehaviour(event);
  }
};

bool OpaqueEventHandlerRef::Takes(EventClass eventClass, EventKind kind) const
{
  return std::any_of(types.begin(), types.end(), [&](const EventTypeSpec& type) {
    return type.eventClass == eventClass && type.eventKind == kind;
  });
}

OpaqueEventTargetRef::~OpaqueEventTargetRef()
{
  // Marks the handlers removed and forgets their references, so that RemoveEventHandler refuses a
  // handle kept past its target instead of following a dangling pointer.
  for (auto& handler : handlers)
  {
    handler->removed = true;
    handler->target = nullptr;
    HandlerRegistry().erase(handler.get());
  }
}

namespace macos
{
namespace internal
{

std::shared_ptr<OpaqueEventTargetRef> MakeEventTarget()
{
  return std::make_shared<OpaqueEventTargetRef>();
}

OSStatus DispatchEvent(EventRef event, EventTargetRef target)
{
  if (!event || !target) return paramErr;
  // The extra reference keeps the event alive if a handler releases it.
  EventHolder hold(RetainEvent(event));
  // Works only for targets owned by a shared_ptr, which is how MakeEventTarget creates them.
  std::shared_ptr<OpaqueEventTargetRef> current = target->shared_from_this();
  while (current)
  {
    OpaqueEventHandlerCallRef call;
    call.target = current;
    // Handlers are appended on installation, so walking backwards puts the newest first. One
    // installed during the dispatch misses this target's chain.
    for (auto handler = current->handlers.rbegin(); handler != current->handlers.rend(); ++handler)
      if ((*handler)->Takes(event->eventClass, event->kind)) call.chain.push_back(*handler);
    const OSStatus result = call.RunFrom(0, event);
    if (result != eventNotHandledErr || !IsInputClass(event->eventClass) || !current->next || current->ownerGone)
      return result;
    // Asked after the handlers have run, so a parent changed by them is the one that gets the
    // event.
    EventTargetRef next = current->next();
    current = next ? next->shared_from_this() : nullptr;
  }
  return eventNotHandledErr;
}

EventRef MakeEvent(EventClass eventClass, EventKind kind)
{
  return new OpaqueEventRef(eventClass, kind, LoopClockNow());
}

}  // namespace internal
}  // namespace macos

OSStatus CreateEvent(const void*, EventClass eventClass, EventKind kind, EventTime when, EventAttributes,
                     EventRef* event)
{
  // The allocator and the attributes are ignored; a time of 0 means the loop's present time.
  if (!event) return paramErr;
  *event = new OpaqueEventRef(eventClass, kind, when == 0 ? macos::internal::LoopClockNow() : when);
  return noErr;
}

EventRef RetainEvent(EventRef event)
{
  if (event) event->Retain();
  return event;
}

void ReleaseEvent(EventRef event)
{
  if (event) event->Release();
}

EventClass GetEventClass(EventRef event)
{
  return event ? event->eventClass : 0;
}

EventKind GetEventKind(EventRef event)
{
  return event ? event->kind : 0;
}

EventTime GetEventTime(EventRef event)
{
  return event ? event->when : 0;
}

OSStatus SetEventParameter(EventRef event, EventParamName name, EventParamType type, UInt32 size, const void* data)
{
  if (!event || (size > 0 && !data)) return paramErr;
  // Setting a name again replaces both its type and its bytes. The bytes are copied, so the
  // caller's buffer may go; for a pointer or reference only its value is kept.
  OpaqueEventRef::Parameter& parameter = event->parameters[name];
  parameter.type = type;
  const auto* bytes = static_cast<const UInt8*>(data);
  parameter.data.assign(bytes, bytes + size);
  return noErr;
}

OSStatus GetEventParameter(EventRef event, EventParamName name, EventParamType desiredType, EventParamType* actualType,
                           UInt32 bufferSize, UInt32* actualSize, void* data)
{
  if (!event) return paramErr;
  auto found = event->parameters.find(name);
  if (found == event->parameters.end()) return eventParameterNotFoundErr;
  const OpaqueEventRef::Parameter& parameter = found->second;
  if (desiredType != typeWildCard && desiredType != parameter.type) return errAECoercionFail;
  if (actualType) *actualType = parameter.type;
  // The full stored size, even when less is copied: 8 stored bytes read into a buffer of 4 give 4
  // bytes, a size of 8 and noErr. Null data makes the call a size query.
  if (actualSize) *actualSize = static_cast<UInt32>(parameter.data.size());
  if (data) std::memcpy(data, parameter.data.data(), std::min<size_t>(bufferSize, parameter.data.size()));
  return noErr;
}

EventTargetRef GetApplicationEventTarget()
{
  static std::shared_ptr<OpaqueEventTargetRef> application = macos::internal::MakeEventTarget();
  return application.get();
}

OSStatus InstallEventHandler(EventTargetRef target, EventHandlerUPP handler, ItemCount numTypes,
                             const EventTypeSpec* list, void* userData, EventHandlerRef* outRef)
{
  CheckUIThread("InstallEventHandler");
  if (!target || !handler || (numTypes > 0 && !list)) return paramErr;
  auto installed = std::make_shared<OpaqueEventHandlerRef>();
  installed->target = target;
  installed->proc = handler;
  installed->userData = userData;
  installed->types.assign(list, list + numTypes);
  // The target holds the owning reference and the registry a weak one. Installing the same
  // procedure twice gives two handlers, and both can run.
  target->handlers.push_back(installed);
  HandlerRegistry()[installed.get()] = installed;
  if (outRef) *outRef = installed.get();
  return noErr;
}

OSStatus RemoveEventHandler(EventHandlerRef handler)
{
  CheckUIThread("RemoveEventHandler");
  // Looked up by address before anything is read through it, so a stale handle is refused without
  // being dereferenced.
  auto found = HandlerRegistry().find(handler);
  if (!handler || found == HandlerRegistry().end()) return paramErr;
  std::shared_ptr<OpaqueEventHandlerRef> installed = found->second.lock();
  HandlerRegistry().erase(found);
  if (!installed || !installed->target) return paramErr;
  // A dispatch under way has its own copy of the chain, so erasing from the target's list alone
  // would not stop the handler from running there.
  installed->removed = true;
  auto& handlers = installed->target->handlers;
  handlers.erase(std::remove(handlers.begin(), handlers.end(), installed), handlers.end());
  installed->target = nullptr;
  return noErr;
}

OSStatus AddEventTypesToHandler(EventHandlerRef handler, ItemCount numTypes, const EventTypeSpec* list)
{
  if (!handler || HandlerRegistry().count(handler) == 0 || (numTypes > 0 && !list)) return paramErr;
  // Chains are built when a dispatch reaches a target, so added types count from the next one on.
  handler->types.insert(handler->types.end(), list, list + numTypes);
  return noErr;
}

OSStatus CallNextEventHandler(EventHandlerCallRef callRef, EventRef event)
{
  CheckUIThread("CallNextEventHandler");
  if (!callRef || !event) return paramErr;
  // A second call from the same handler gets this answer instead of running the rest of the chain
  // twice.
  if (callRef->finished) return eventNotHandledErr;
  return callRef->RunFrom(callRef->next, event);
}

OSStatus SendEventToEventTarget(EventRef event, EventTargetRef target)
{
  CheckUIThread("SendEventToEventTarget");
  return macos::internal::DispatchEvent(event, target);
}
