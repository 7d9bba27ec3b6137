// The Carbon view's text entry: a single-line Unicode edit-text field over the control,
// with a key filter that lets through only characters that fit the parameter's kind and
// stops at the control's length limit.
#include "IGraphicsCarbon.h"

#include <cstring>

#include "IControl.h"
#include "IGraphicsMac.h"
#include "IParam.h"
#include "Utf8Prefix.h"

namespace
{
// Repeats are filtered too, so a held key cannot run past the length limit.
const EventTypeSpec kTextEntryEvents[] = {{kEventClassKeyboard, kEventRawKeyDown},
                                          {kEventClassKeyboard, kEventRawKeyRepeat}};
constexpr ItemCount kTextEntryEventCount = sizeof kTextEntryEvents / sizeof kTextEntryEvents[0];

constexpr unsigned char kReturn = 13;
constexpr unsigned char kEnter = 3;
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kDelete = 127;
constexpr UInt32 kFirstArrowKeyCode = 123;
constexpr UInt32 kLastArrowKeyCode = 126;
// The field's text is fetched only to learn its length; this much of it is copied.
constexpr Size kLengthProbeBytes = 31;
// The committed text's UTF-8 buffer, terminator included.
constexpr size_t kCommitBufferSize = 512;

bool IsDigit(unsigned char c)
{
  return c >= '0' && c <= '9';
}

// Whether a typed character fits the kind of the parameter being edited.
bool FitsParam(const IParam* param, unsigned char c)
{
  // No parameter counts as kTypeNone, which takes any character. A '.' passes for a double but not
  // for an int.
  switch (param ? param->type : kTypeNone)
  {
  case kTypeDouble: return IsDigit(c) || c == '+' || c == '-' || c == '.';
  case kTypeBool:
  case kTypeInt:
  case kTypeEnum: return IsDigit(c) || c == '+' || c == '-';
  default: return true;
  }
}

SInt16 Justification(int align)
{
  switch (align)
  {
  case kAlignNear: return teFlushDefault;
  case kAlignFar: return teFlushRight;
  default: return teCenter;
  }
}

ControlFontStyleRec FieldStyle(const IText& text)
{
  ControlFontStyleRec style{};
  // The flags name the fields of the record that count: font, size and justification.
  style.flags = kControlUseFontMask | kControlUseSizeMask | kControlUseJustMask;
  CFStringRef name = CFStringCreateWithCString(nullptr, text.fontName, kCFStringEncodingUTF8);
  style.font = static_cast<SInt16>(ATSFontFamilyFindFromName(name, kATSOptionFlagsDefault));
  if (name) CFRelease(name);
  style.size = static_cast<SInt16>(text.size);
  style.just = Justification(text.align);
  return style;
}
}  // namespace

void IGraphicsCarbon::CreateTextEntry(IControl* control, IText* text, IRECT* rect, const char* str, IParam* param)
{
  // One field at a time, and only with compositing, as the field is added to the pane as an
  // HIView.
  if (!control || textEntryView || !isComposited) return;
  const Rect bounds{static_cast<SInt16>(rect->top), static_cast<SInt16>(rect->left), static_cast<SInt16>(rect->bottom),
                    static_cast<SInt16>(rect->right)};
  ControlRef field = nullptr;
  if (CreateEditUnicodeTextControl(nullptr, &bounds, nullptr, false, nullptr, &field) != noErr || !field) return;
  HIViewAddSubview(view, field);
  InstallEventHandler(GetControlEventTarget(field), TextEntryHandler, kTextEntryEventCount, kTextEntryEvents, this,
                      &textEntryHandler);
  textEntryView = field;

  if (str && *str)
  {
    if (CFStringRef initial = CFStringCreateWithCString(nullptr, str, kCFStringEncodingUTF8))
    {
      SetControlData(field, kControlEditTextPart, kControlEditTextCFStringTag, sizeof initial, &initial);
      CFRelease(initial);
    }
    // Selects the whole text, so that typing replaces it: "-6.0" gives 0 to 4. The end is a count
    // of UTF-8 bytes, which is never less than the number of characters.
    const ControlEditTextSelectionRec all{0, static_cast<SInt16>(std::strlen(str))};
    SetControlData(field, kControlEditTextPart, kControlEditTextSelectionTag, sizeof all, &all);
  }
  const ControlFontStyleRec style = FieldStyle(*text);
  SetControlData(field, kControlEditTextPart, kControlFontStyleTag, sizeof style, &style);
  const Boolean singleLine = true;
  SetControlData(field, kControlEditTextPart, kControlEditTextSingleLineTag, sizeof singleLine, &singleLine);

  HIViewSetVisible(field, true);
  HIViewAdvanceFocus(field, 0);
  // Keys go to the field only once it has the window's keyboard focus and the window has the user
  // focus; EndUserInput() hands the latter back.
  SetKeyboardFocus(window, field, kControlEditTextPart);
  SetUserFocusWindow(window);
  // The key filter reads both of these, and it runs only when the event loop delivers the next
  // key.
  editedControl = control;
  editedParam = param;
}

// UI thread: the field's key filter. A key it swallows never reaches the field.
OSStatus IGraphicsCarbon::TextEntryHandler(EventHandlerCallRef, EventRef event, void* userData)
{
  auto* self = static_cast<IGraphicsCarbon*>(userData);
  const EventKind kind = GetEventKind(event);
  if (GetEventClass(event) != kEventClassKeyboard || (kind != kEventRawKeyDown && kind != kEventRawKeyRepeat))
    return eventNotHandledErr;
  unsigned char c = 0;
  UInt32 keyCode = 0;
  GetEventParameter(event, kEventParamKeyMacCharCodes, typeChar, nullptr, sizeof c, nullptr, &c);
  GetEventParameter(event, kEventParamKeyCode, typeUInt32, nullptr, sizeof keyCode, nullptr, &keyCode);
  if (c == kReturn || c == kEnter)
  {
    // This removes the running handler and disposes of the field, so neither may be used
    // afterwards. Returning noErr keeps the key from going on to the field.
    self->EndUserInput(true);
    return noErr;
  }
  // These keys pass before the checks below; otherwise a full field could not be shortened and a
  // number field would swallow them.
  if ((keyCode >= kFirstArrowKeyCode && keyCode <= kLastArrowKeyCode) || c == kBackspace || c == kDelete)
    return eventNotHandledErr;
  // Reporting the key as handled is what swallows it.
  if (!FitsParam(self->editedParam, c)) return noErr;
  char probe[kLengthProbeBytes];
  Size length = 0;
  // The length reported is that of the whole text and not of the part copied, so limits above the
  // probe's size work too.
  GetControlData(self->textEntryView, kControlEntireControl, kControlEditTextTextTag, sizeof probe, probe, &length);
  // The new character is not counted yet: with a limit of 7, a key is let through at 6 and
  // swallowed at 7.
  if (length >= self->editedControl->GetTextEntryLength()) return noErr;
  return eventNotHandledErr;
}

void IGraphicsCarbon::EndUserInput(bool commit)
{
  // The order matters: the filter goes first, then the text is read while the field still exists,
  // and only then is the field disposed of. Without an open field the steps in between are
  // skipped.
  if (textEntryHandler) RemoveEventHandler(textEntryHandler);
  textEntryHandler = nullptr;
  if (textEntryView)
  {
    if (commit) CommitTextEntry();
    HIViewSetVisible(textEntryView, false);
    DisposeTextField();
  }
  // Repaints the controls that the field had covered.
  if (isComposited) HIViewSetNeedsDisplay(view, true);
  SetThemeCursor(kThemeArrowCursor);
  SetUserFocusWindow(kUserFocusAuto);
  textEntryView = nullptr;
  editedControl = nullptr;
  editedParam = nullptr;
}

// A text longer than the buffer is cut after its last whole character.
void IGraphicsCarbon::CommitTextEntry()
{
  CFStringRef text = nullptr;
  // The string handed out is a copy that has to be released here. If it cannot be had, the
  // receiver is told nothing and the field still closes.
  if (GetControlData(textEntryView, kControlEditTextPart, kControlEditTextCFStringTag, sizeof text, &text, nullptr) !=
          noErr ||
      !text)
    return;
  char utf8[kCommitBufferSize];
  // The size includes the terminator, which leaves at most 511 bytes of text.
  CopyUtf8Prefix(text, utf8, sizeof utf8);
  CFRelease(text);
  // With a parameter the surface turns the text into a value; without one the control gets the
  // text as it is.
  if (editedParam)
    graphicsMac->SetFromStringAfterPrompt(editedControl, editedParam, utf8);
  else
    editedControl->TextFromTextEntry(utf8);
}

void IGraphicsCarbon::DisposeTextField()
{
  // The field leaves the pane before it is disposed of. Clearing the pointer afterwards lets mouse
  // and key events reach the surface again.
  HIViewRemoveFromSuperview(textEntryView);
  DisposeControl(textEntryView);
  textEntryView = nullptr;
}
