#pragma once
// An editable text field. As the first responder it takes typed characters: the first key
// replaces the whole text (the field selects it all when it becomes first responder), later
// ones append; backspace removes the selection or the last character. Each change is first
// offered to the formatter (isPartialStringValid), which may refuse it (counted). Return,
// Enter or Tab, and losing the first responder while editing, end the editing: the delegate
// gets controlTextDidEndEditing: with a notification about the field. It draws its
// background colour. UI thread.
#include "AppKit/NSFont.h"
#include "AppKit/NSView.h"
#include "Foundation/NSFormatter.h"
#include "Foundation/NSNotification.h"

typedef NSUInteger NSTextAlignment;
typedef NSUInteger NSLineBreakMode;
typedef NSUInteger NSFocusRingType;

enum : NSTextAlignment
{
  NSLeftTextAlignment = 0,
  NSRightTextAlignment = 1,
  NSCenterTextAlignment = 2,
  NSNaturalTextAlignment = 4
};

enum : NSLineBreakMode
{
  NSLineBreakByWordWrapping = 0,
  NSLineBreakByTruncatingTail = 4
};

enum : NSFocusRingType
{
  NSFocusRingTypeDefault = 0,
  NSFocusRingTypeNone = 1
};

// What a text field tells its delegate.
class NSControlTextEditingDelegate
{
public:
  virtual void controlTextDidEndEditing(NSNotification* notification) = 0;

protected:
  ~NSControlTextEditingDelegate() = default;
};

class NSCell : public NSObject
{
public:
  void setLineBreakMode(NSLineBreakMode mode) { lineBreak = mode; }
  NSLineBreakMode lineBreakMode() const { return lineBreak; }

private:
  NSCell() = default;
  NSLineBreakMode lineBreak = NSLineBreakByWordWrapping;
  friend class NSTextField;
};

class NSTextField : public NSView
{
public:
  static NSTextField* alloc();
  NSTextField* initWithFrame(NSRect frame);

  void setStringValue(NSString* value);
  NSString* stringValue() const;
  void setFont(NSFont* font);
  NSFont* font() const { return fieldFont; }
  void setAlignment(NSTextAlignment alignment) { fieldAlignment = alignment; }
  NSTextAlignment alignment() const { return fieldAlignment; }
  void setFormatter(NSFormatter* formatter);
  NSFormatter* formatter() const { return fieldFormatter; }
  NSCell* cell() const { return fieldCell; }
  void setAllowsEditingTextAttributes(BOOL allows) { editsAttributes = allows; }
  BOOL allowsEditingTextAttributes() const { return editsAttributes; }
  void setTextColor(NSColor* color);
  NSColor* textColor() const { return foreground; }
  void setBackgroundColor(NSColor* color);
  NSColor* backgroundColor() const { return background; }
  void setBordered(BOOL bordered) { border = bordered; }
  BOOL isBordered() const { return border; }
  void setFocusRingType(NSFocusRingType type) { focusRing = type; }
  NSFocusRingType focusRingType() const { return focusRing; }
  // Not retained.
  void setDelegate(NSControlTextEditingDelegate* delegate) { fieldDelegate = delegate; }
  NSControlTextEditingDelegate* delegate() const { return fieldDelegate; }
  // Changes the formatter refused.
  long refusedEdits() const { return refused; }

  BOOL acceptsFirstResponder() override { return YES; }
  BOOL becomeFirstResponder() override;
  BOOL resignFirstResponder() override;
  void keyDown(NSEvent* event) override;
  // Presses in the field are the field's own.
  void mouseDown(NSEvent*) override {}
  void mouseUp(NSEvent*) override {}
  void mouseDragged(NSEvent*) override {}
  void rightMouseDown(NSEvent*) override {}
  void rightMouseUp(NSEvent*) override {}
  void rightMouseDragged(NSEvent*) override {}
  void drawRect(NSRect rect) override;

protected:
  NSTextField() = default;
  void dealloc() override;

private:
  void Offer(const std::u16string& proposed);
  void EndEditing();

  std::u16string text;
  bool allSelected = false;
  bool editing = false;
  NSFont* fieldFont = nil;
  NSTextAlignment fieldAlignment = NSNaturalTextAlignment;
  NSFormatter* fieldFormatter = nil;
  NSCell* fieldCell = nil;
  bool editsAttributes = true;
  NSColor* foreground = nil;
  NSColor* background = nil;
  bool border = true;
  NSFocusRingType focusRing = NSFocusRingTypeDefault;
  NSControlTextEditingDelegate* fieldDelegate = nullptr;
  long refused = 0;
};
