/*
 * Keeps the current drawing context and a stack of saved ones in function-local statics shared by
 * the whole process. Saving pushes the current context and saves its CoreGraphics state; restoring
 * pops it, makes it current again and restores that state, so the calls must be paired.
 */
#include "AppKit/NSGraphicsContext.h"

#include "internal/Objects.h"

namespace
{

NSGraphicsContext*& Current()
{
  static NSGraphicsContext* current = nil;
  return current;
}

std::vector<NSGraphicsContext*>& Saved()
{
  static std::vector<NSGraphicsContext*> saved;
  return saved;
}

}  // namespace

NSGraphicsContext* NSGraphicsContext::graphicsContextWithGraphicsPort_flipped(void* port, BOOL flipped)
{
  if (!port) return nil;
  auto* made = new NSGraphicsContext();
  made->context = CGContextRetain(static_cast<CGContextRef>(port));
  made->flipped = flipped;
  return NSAutorelease(made);
}

NSGraphicsContext* NSGraphicsContext::currentContext()
{
  macos::internal::CheckUIThread("NSGraphicsContext currentContext");
  return Current();
}

void NSGraphicsContext::setCurrentContext(NSGraphicsContext* context)
{
  macos::internal::CheckUIThread("NSGraphicsContext setCurrentContext:");
  NSGraphicsContext* old = Current();
  // Retains the new context before the old one is released, so setting the context that is already
  // current cannot destroy it.
  Current() = NSRetain(context);
  if (old) old->release();
}

void NSGraphicsContext::saveGraphicsState()
{
  // Nil is pushed too when no context is current, which keeps saves and restores paired.
  Saved().push_back(NSRetain(Current()));
  if (Current()) CGContextSaveGState(Current()->context);
}

void NSGraphicsContext::restoreGraphicsState()
{
  if (Saved().empty()) return;
  NSGraphicsContext* restored = Saved().back();
  Saved().pop_back();
  setCurrentContext(restored);
  if (!restored) return;
  // Acts on the popped context, the one whose state was saved, even if another was made current in
  // between.
  CGContextRestoreGState(restored->context);
  // Drops the stack's reference; setCurrentContext has taken its own.
  restored->release();
}

void NSGraphicsContext::dealloc()
{
  CGContextRelease(context);
  NSObject::dealloc();
}
