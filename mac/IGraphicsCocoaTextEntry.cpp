// The Cocoa view's text entry: an AppKit text field over the prompt's area, with a
// keystroke filter by the parameter's kind, committed when the user leaves it.
#include <string>

#include "IControl.h"
#include "IGraphicsCocoa.h"
#include "IGraphicsMac.h"
#include "IParam.h"

namespace
{
constexpr double kFontScale = 0.9;
constexpr CGFloat kColourScale = 255.0;

// The characters a parameter's text may hold; null for one without a parameter.
const char* AcceptedCharacters(const IParam& param)
{
  switch (param.type)
  {
  // Only the characters are limited, not their order, so both 1.5k and 5-1 can be typed.
  case kTypeDouble: return "0123456789.-+kK";
  case kTypeBool:
  case kTypeInt:
  case kTypeEnum: return "0123456789-+";
  default: return "";
  }
}

NSColor* ToNSColor(const IColor& colour)
{
  // Brings byte components to the 0.0 to 1.0 range AppKit expects: 255 gives 1.0 and 51 gives 0.2.
  return NSColor::colorWithCalibratedRed_green_blue_alpha(colour.red / kColourScale, colour.green / kColourScale,
                                                          colour.blue / kColourScale, colour.alpha / kColourScale);
}

// AppKit's alignment of an IText alignment; false for a value that keeps the default.
bool ToAlignment(int align, NSTextAlignment* alignment)
{
  switch (align)
  {
  case kAlignNear: *alignment = NSLeftTextAlignment; return true;
  case kAlignCenter: *alignment = NSCenterTextAlignment; return true;
  case kAlignFar: *alignment = NSRightTextAlignment; return true;
  default: return false;
  }
}
}  // namespace

void IGraphicsCocoa_vQuorlin_rtas::createTextEntry(IControl* control, IParam* param, IText* style, const char* text,
                                                   NSRect area)
{
  // One entry at a time: a second request leaves the open field and its text as they are.
  if (!control || mTextFieldView) return;
  mTextFieldView = NSTextField::alloc()->initWithFrame(area);
  // Cut to whole points: a size of 14 gives 12.6 and so 12.
  const auto fontSize = static_cast<CGFloat>(static_cast<int>(style->size * kFontScale));
  mTextFieldView->setFont(NSFont::fontWithName_size(ToNSString(style->fontName), fontSize));
  NSTextAlignment alignment = NSNaturalTextAlignment;
  if (ToAlignment(style->align, &alignment)) mTextFieldView->setAlignment(alignment);
  if (param)
  {
    // The field retains its formatter, so our reference can be autoreleased. An entry without a
    // parameter gets none, and then neither the characters nor the length are limited.
    auto* formatter =
        NSAutorelease(static_cast<CocoaFormatter_vQuorlin_rtas*>(CocoaFormatter_vQuorlin_rtas::alloc()->init()));
    formatter->setAcceptableCharacterSet(
        NSCharacterSet::characterSetWithCharactersInString(ToNSString(AcceptedCharacters(*param))));
    formatter->setMaximumLength(control->GetTextEntryLength());
    mTextFieldView->setFormatter(formatter);
  }
  mTextFieldView->cell()->setLineBreakMode(NSLineBreakByTruncatingTail);
  mTextFieldView->setAllowsEditingTextAttributes(NO);
  mTextFieldView->setTextColor(ToNSColor(style->entryForeground));
  mTextFieldView->setBackgroundColor(ToNSColor(style->entryBackground));
  mTextFieldView->setStringValue(ToNSString(text));
  mTextFieldView->setBordered(NO);
  mTextFieldView->setFocusRingType(NSFocusRingTypeNone);
  mTextFieldView->setDelegate(this);
  addSubview(mTextFieldView);
  if (NSWindow* own = window())
  {
    // Keystrokes go to the key window's first responder, so the field needs both calls before it
    // can be typed into.
    own->makeKeyAndOrderFront(nil);
    own->makeFirstResponder(mTextFieldView);
  }
  // Set last: while mEdControl is null, controlTextDidEndEditing returns at once, so a
  // notification sent during the setup commits nothing.
  mEdParam = param;
  mEdControl = control;
}

void IGraphicsCocoa_vQuorlin_rtas::controlTextDidEndEditing(NSNotification*)
{
  if (!mTextFieldView || !mEdControl) return;
  // A copy of our own, since the surface is handed a writable buffer and the field is released
  // below.
  std::string typed = mTextFieldView->stringValue()->UTF8String();
  // Text for a parameter goes through the surface, free text straight to the control. With a
  // parameter but no surface it is dropped.
  if (mEdParam && mGraphics)
    mGraphics->SetFromStringAfterPrompt(mEdControl, mEdParam, &typed[0]);
  else if (!mEdParam)
    mEdControl->TextFromTextEntry(typed.c_str());
  // Has to follow the commit, because it clears mEdControl and mEdParam.
  endUserInput();
  setNeedsDisplay(YES);
}

void IGraphicsCocoa_vQuorlin_rtas::endUserInput()
{
  if (NSTextField* field = mTextFieldView)
  {
    // Taking a field out of its superview can end its editing and send the notification again.
    // With the pointer and the delegate cleared first, that cannot commit the text or release the
    // field twice.
    mTextFieldView = nil;
    field->setDelegate(nullptr);
    field->removeFromSuperview();
    field->release();
  }
  // Runs even when no field was open, and gives the keyboard back to the view so that keyDown is
  // reached.
  if (window()) window()->makeFirstResponder(this);
  mEdControl = nullptr;
  mEdParam = nullptr;
}

CocoaFormatter_vQuorlin_rtas* CocoaFormatter_vQuorlin_rtas::alloc()
{
  return new CocoaFormatter_vQuorlin_rtas();
}

void CocoaFormatter_vQuorlin_rtas::setAcceptableCharacterSet(NSCharacterSet* set)
{
  NSCharacterSet* old = filterCharacterSet;
  // The new set is retained before the old one is released, so passing the set already held does
  // not free it.
  filterCharacterSet = NSRetain(set);
  if (old) old->release();
}

BOOL CocoaFormatter_vQuorlin_rtas::isPartialStringValid_newEditingString_errorDescription(NSString* partial, NSString**,
                                                                                          NSString**)
{
  if (!partial) return YES;
  // One character outside the set rejects the whole edit. An empty string passes, so the field can
  // be cleared.
  if (filterCharacterSet)
    for (NSUInteger i = 0; i < partial->length(); ++i)
      if (!filterCharacterSet->characterIsMember(partial->characterAtIndex(i))) return NO;
  if (maxLength && partial->length() > static_cast<NSUInteger>(maxLength)) return NO;
  // intValue reads the leading whole number: with a limit of 100, 100.9 passes as 100 and 101 is
  // refused.
  if (maxValue && partial->intValue() > maxValue) return NO;
  return YES;
}

NSString* CocoaFormatter_vQuorlin_rtas::stringForObjectValue(NSObject* object)
{
  return dynamic_cast<NSString*>(object);
}

BOOL CocoaFormatter_vQuorlin_rtas::getObjectValue_forString_errorDescription(NSObject** object, NSString* string,
                                                                             NSString**)
{
  // The object value is the text itself; turning it into a number is left to the commit.
  if (object && string) *object = NSString::stringWithString(string);
  return YES;
}

void CocoaFormatter_vQuorlin_rtas::dealloc()
{
  // Releases the held set while the object still exists; the base call ends it.
  setAcceptableCharacterSet(nil);
  NSFormatter::dealloc();
}
