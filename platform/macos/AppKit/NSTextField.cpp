/*
 * A single-line editable text field that keeps its text as UTF-16 and converts to and from UTF-8
 * at its edges. Gaining focus starts editing with everything selected; each key then proposes a
 * whole new text to Offer, where the formatter may refuse it. Return, Enter, Tab or loss of focus
 * ends editing and tells the delegate. Setting the value from code bypasses the formatter.
 */
#include "AppKit/NSTextField.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSGraphicsContext.h"
#include "internal/Text.h"

namespace
{

constexpr char16_t kReturn = 13;
constexpr char16_t kEnter = 3;
constexpr char16_t kTab = 9;
constexpr char16_t kBackspace = 8;
constexpr char16_t kDelete = 127;
constexpr char16_t kFirstPrintable = 32;

template <class T>
void Replace(T*& held, T* value)
{
  // Retaining first matters when the value is the object already held: releasing it first could
  // destroy it.
  T* old = held;
  held = NSRetain(value);
  if (old) old->release();
}

}  // namespace

NSTextField* NSTextField::alloc()
{
  return new NSTextField();
}

NSTextField* NSTextField::initWithFrame(NSRect frame)
{
  NSView::initWithFrame(frame);
  fieldCell = new NSCell();
  return this;
}

void NSTextField::setStringValue(NSString* value)
{
  text = macos::internal::FromUTF8Lossy(value ? value->utf8() : std::string());
  setNeedsDisplay(YES);
}

NSString* NSTextField::stringValue() const
{
  return NSString::stringWithUTF8String(macos::internal::ToUTF8(text).c_str());
}

void NSTextField::setFont(NSFont* font)
{
  Replace(fieldFont, font);
}

void NSTextField::setFormatter(NSFormatter* formatter)
{
  Replace(fieldFormatter, formatter);
}

void NSTextField::setTextColor(NSColor* color)
{
  Replace(foreground, color);
}

void NSTextField::setBackgroundColor(NSColor* color)
{
  Replace(background, color);
}

BOOL NSTextField::becomeFirstResponder()
{
  editing = true;
  // The first key typed after gaining focus therefore replaces the whole text.
  allSelected = true;
  return YES;
}

BOOL NSTextField::resignFirstResponder()
{
  // Editing may have ended already through Return or Tab, and the delegate is not told twice.
  if (editing) EndEditing();
  return YES;
}

void NSTextField::EndEditing()
{
  // Cleared before the delegate is called, so losing focus during that call does not send a second
  // notification.
  editing = false;
  allSelected = false;
  if (!fieldDelegate) return;
  // The delegate may drop the last outside reference to the field; this one keeps it alive until
  // the call returns.
  retain();
  fieldDelegate->controlTextDidEndEditing(
      NSNotification::notificationWithName_object(NSControlTextDidEndEditingNotification, this));
  release();
}

void NSTextField::Offer(const std::u16string& proposed)
{
  if (fieldFormatter)
  {
    NSString* partial = NSString::stringWithUTF8String(macos::internal::ToUTF8(proposed).c_str());
    if (!fieldFormatter->isPartialStringValid_newEditingString_errorDescription(partial, nullptr, nullptr))
    {
      // A refusal leaves the text and the selection as they were and is only counted.
      ++refused;
      return;
    }
  }
  text = proposed;
  allSelected = false;
  setNeedsDisplay(YES);
}

void NSTextField::keyDown(NSEvent* event)
{
  if (!editing) return;
  const std::u16string typed = macos::internal::FromUTF8Lossy(event->characters()->utf8());
  if (typed.empty()) return;
  const char16_t first = typed[0];
  // After this, further keys are ignored until the field becomes first responder again.
  if (first == kReturn || first == kEnter || first == kTab)
  {
    EndEditing();
    return;
  }
  if (first == kBackspace || first == kDelete)
  {
    // With "12" selected the proposal is empty; unselected it is "1". Deletions go through the
    // formatter like typed text.
    std::u16string shorter = allSelected ? std::u16string() : text;
    if (!allSelected && !shorter.empty()) shorter.pop_back();
    Offer(shorter);
    return;
  }
  // Other control characters are ignored.
  if (first < kFirstPrintable) return;
  // Typing "5" over a selected "12" proposes "5"; unselected, it proposes "125".
  Offer(allSelected ? typed : text + typed);
}

void NSTextField::drawRect(NSRect rect)
{
  NSGraphicsContext* context = NSGraphicsContext::currentContext();
  // Without a background colour nothing is painted, as the fill is all that is drawn here.
  if (!context || !background) return;
  auto* port = static_cast<CGContextRef>(context->graphicsPort());
  CGContextSetRGBFillColor(port, background->redComponent(), background->greenComponent(), background->blueComponent(),
                           background->alphaComponent());
  CGContextFillRect(port, rect);
}

void NSTextField::dealloc()
{
  // Replacing with nil releases the held object and clears the pointer.
  Replace<NSFont>(fieldFont, nil);
  Replace<NSFormatter>(fieldFormatter, nil);
  Replace<NSColor>(foreground, nil);
  Replace<NSColor>(background, nil);
  if (fieldCell) fieldCell->release();
  NSView::dealloc();
}
