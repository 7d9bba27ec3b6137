/*
 * Implements the edit-text control: its creation, standard key handling, drawing and tagged data.
 * Keys and SetControlData change the text through SetText and ReplaceSelection, which keep it
 * within the longest length and leave a caret behind the new text. Select keeps the selection
 * ordered and inside the text. Positions count UTF-16 units, and an empty selection is the caret.
 * Accepted changes end by asking for a redraw.
 */
#include "Carbon/HIView.h"

#include "internal/StringObject.h"
#include "internal/WindowSystem.h"

#include <algorithm>
#include <cstring>

using macos::internal::CheckUIThread;
using macos::internal::EditTextState;
using macos::internal::ViewKind;

namespace
{

constexpr unsigned char kBackspace = 8;
constexpr unsigned char kDelete = 127;
constexpr unsigned char kFirstPrintable = 32;
constexpr UInt32 kLeftArrow = 123;
constexpr UInt32 kRightArrow = 124;
constexpr UInt32 kDownArrow = 125;
constexpr UInt32 kUpArrow = 126;
constexpr unsigned char kReturn = 13;
// Lengths and selection offsets are SInt16, so a longer text could not be addressed.
constexpr SInt16 kLongestText = 0x7FFF;

bool IsField(ControlRef control)
{
  // The data calls dereference the edit state right after this test, so the kind alone is not
  // enough.
  return control && control->kind == ViewKind::EditText && control->edit;
}

SInt16 Length(const EditTextState& edit)
{
  return static_cast<SInt16>(edit.text.size());
}

void Select(EditTextState& edit, SInt16 start, SInt16 end)
{
  const SInt16 length = Length(edit);
  // Clamps both ends, then orders them: in a text of length 5, (9, 2) becomes (5, 2) and then (2,
  // 5).
  start = std::max<SInt16>(0, std::min(start, length));
  end = std::max<SInt16>(0, std::min(end, length));
  if (end < start) std::swap(start, end);
  edit.selectionStart = start;
  edit.selectionEnd = end;
}

void SetText(EditTextState& edit, std::u16string text)
{
  // Too long a text is cut here, whereas ReplaceSelection refuses an insertion that would not fit.
  if (text.size() > static_cast<size_t>(kLongestText)) text.resize(static_cast<size_t>(kLongestText));
  edit.text = std::move(text);
  Select(edit, Length(edit), Length(edit));
}

// Replaces the selection with the text and puts the caret behind it.
void ReplaceSelection(EditTextState& edit, const std::u16string& text)
{
  // Measures the result with the selection already gone: in a full text of 32767 units, typing
  // over one selected unit fits, while typing at a bare caret changes nothing.
  if (edit.text.size() - static_cast<size_t>(edit.selectionEnd - edit.selectionStart) + text.size() >
      static_cast<size_t>(kLongestText))
    return;
  edit.text.replace(static_cast<size_t>(edit.selectionStart),
                    static_cast<size_t>(edit.selectionEnd - edit.selectionStart), text);
  // Counted from the old start: replacing 2..4 with three units puts the caret at 5.
  const auto caret = static_cast<SInt16>(edit.selectionStart + static_cast<SInt16>(text.size()));
  Select(edit, caret, caret);
}

void Erase(EditTextState& edit, bool forward)
{
  // A bare caret is first widened by one unit, then the selection is deleted: backspace at 3
  // selects 2..3 and leaves the caret at 2. At the end of the text it cannot widen, and the empty
  // replacement changes nothing.
  if (edit.selectionStart == edit.selectionEnd)
  {
    if (forward && edit.selectionEnd < Length(edit))
      ++edit.selectionEnd;
    else if (!forward && edit.selectionStart > 0)
      --edit.selectionStart;
  }
  ReplaceSelection(edit, std::u16string());
}

void MoveCaret(EditTextState& edit, UInt32 keyCode)
{
  SInt16 caret = edit.selectionStart;
  // With a selection, left and right only collapse it to that side: 2..5 gives 2 or 5. A bare
  // caret moves by one unit; left from 0 gives -1, which Select brings back to 0. Up and down go
  // to the start and end of the whole text.
  const bool collapsed = edit.selectionStart == edit.selectionEnd;
  if (keyCode == kLeftArrow)
    caret = collapsed ? static_cast<SInt16>(edit.selectionStart - 1) : edit.selectionStart;
  else if (keyCode == kRightArrow)
    caret = collapsed ? static_cast<SInt16>(edit.selectionEnd + 1) : edit.selectionEnd;
  else if (keyCode == kUpArrow)
    caret = 0;
  else if (keyCode == kDownArrow)
    caret = Length(edit);
  Select(edit, caret, caret);
}

template <class T>
bool ReadData(Size size, const void* data, T* value)
{
  // The size must match exactly, and on failure the value is untouched, so a refused style leaves
  // the field's old one in place.
  if (!data || size != static_cast<Size>(sizeof(T))) return false;
  std::memcpy(value, data, sizeof(T));
  return true;
}

template <class T>
OSStatus WriteData(const T& value, Size bufferSize, void* buffer, Size* actualSize)
{
  // Reported before the buffer is looked at, so a null buffer makes a size query and a caller with
  // too small a buffer still learns the size needed.
  if (actualSize) *actualSize = sizeof(T);
  if (!buffer) return noErr;
  if (bufferSize < static_cast<Size>(sizeof(T))) return paramErr;
  std::memcpy(buffer, &value, sizeof(T));
  return noErr;
}

bool KnownPart(ControlPartCode part)
{
  return part == kControlEntireControl || part == kControlEditTextPart;
}

}  // namespace

namespace macos
{
namespace internal
{

OSStatus EditTextStandardKey(ControlRef field, EventRef event)
{
  // The caller must pass an edit-text control; its state is not checked here.
  EditTextState& edit = *field->edit;
  unsigned char character = 0;
  UInt32 keyCode = 0;
  UInt32 modifiers = 0;
  // The results are ignored: a parameter that is missing or of another type leaves its zero, which
  // matches no key below.
  GetEventParameter(event, kEventParamKeyMacCharCodes, typeChar, nullptr, sizeof(character), nullptr, &character);
  GetEventParameter(event, kEventParamKeyCode, typeUInt32, nullptr, sizeof(keyCode), nullptr, &keyCode);
  GetEventParameter(event, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof(modifiers), nullptr, &modifiers);
  // Command combinations insert nothing; left unhandled, they can climb to the targets above the
  // field.
  if ((modifiers & cmdKey) != 0) return eventNotHandledErr;
  // The order matters: arrows go by key code whatever character they carry, and delete (127) must
  // come before the printable test, which it would pass. Return in a single-line field fails that
  // test too (13 is below 32) and stays unhandled.
  if (keyCode >= kLeftArrow && keyCode <= kUpArrow)
    MoveCaret(edit, keyCode);
  else if (character == kBackspace)
    Erase(edit, false);
  else if (character == kDelete)
    Erase(edit, true);
  else if (character == kReturn && !edit.singleLine)
    ReplaceSelection(edit, std::u16string(1, u'\r'));
  else if (character >= kFirstPrintable)
  {
    std::u16string typed;
    // One Mac Roman byte, which may be above 127; the comparison uses the unsigned value, so
    // accented letters count as printable.
    const char byte = static_cast<char>(character);
    DecodeText(&byte, 1, kCFStringEncodingMacRoman, &typed);
    ReplaceSelection(edit, typed);
  }
  else
    return eventNotHandledErr;
  // A recognised key counts as handled even when it changed nothing, such as backspace at the
  // start, so it does not climb further.
  HIViewSetNeedsDisplay(field, true);
  return noErr;
}

void DrawEditText(ControlRef field, CGContextRef context)
{
  const CGFloat width = field->frame.size.width;
  const CGFloat height = field->frame.size.height;
  constexpr CGFloat kEdgeGrey = 0.5;
  // Fills the whole frame grey, then all but a one-point rim white, which leaves the border.
  // Coordinates are the view's own, with the origin at its corner.
  CGContextSetRGBFillColor(context, kEdgeGrey, kEdgeGrey, kEdgeGrey, 1);
  CGContextFillRect(context, CGRectMake(0, 0, width, height));
  CGContextSetRGBFillColor(context, 1, 1, 1, 1);
  CGContextFillRect(context, CGRectMake(1, 1, width - 2, height - 2));
}

}  // namespace internal
}  // namespace macos

OSStatus CreateEditUnicodeTextControl(WindowRef window, const Rect* bounds, CFStringRef text, Boolean isPassword,
                                      const ControlFontStyleRec* style, ControlRef* control)
{
  CheckUIThread("CreateEditUnicodeTextControl");
  // A null window is accepted and gives a field that is in no view tree yet; a window that is not
  // known is refused.
  if (!bounds || !control || (window && !macos::internal::IsWindow(window))) return paramErr;
  // A Rect holds edges, a CGRect an origin and a size: left 10 and right 110 give a width of 100.
  const HIRect frame =
      CGRectMake(bounds->left, bounds->top, bounds->right - bounds->left, bounds->bottom - bounds->top);
  ControlRef field = macos::internal::MakeView(ViewKind::EditText, window, frame);
  field->features = kControlSupportsFocus | kControlGetsFocusOnClick;
  field->edit->password = isPassword != 0;
  if (text) SetText(*field->edit, text->text);
  if (style) field->edit->style = *style;
  if (window)
  {
    ControlRef root = nullptr;
    // A window without a root control gets one here, since the field needs a parent view.
    if (GetRootControl(window, &root) != noErr) CreateRootControl(window, &root);
    HIViewAddSubview(root, field);
  }
  *control = field;
  return noErr;
}

OSStatus SetControlData(ControlRef control, ControlPartCode part, ResType tag, Size size, const void* data)
{
  CheckUIThread("SetControlData");
  if (!control) return errUnknownControl;
  if (!IsField(control)) return errDataNotSupported;
  if (!KnownPart(part)) return errInvalidPartCode;
  EditTextState& edit = *control->edit;
  switch (tag)
  {
  case kControlEditTextCFStringTag:
  case kControlEditTextPasswordTag:
  {
    // The data is the address of a string reference, so the size is that of a pointer. The
    // characters are copied and the caller keeps its reference; a null reference empties the
    // field.
    CFStringRef text = nullptr;
    if (!ReadData(size, data, &text)) return paramErr;
    SetText(edit, text ? text->text : std::u16string());
    break;
  }
  case kControlEditTextTextTag:
  {
    // Raw Mac Roman bytes whose length is the size alone, with no terminator needed. Size 0 with
    // null data empties the field.
    if (size < 0 || (size > 0 && !data)) return paramErr;
    std::u16string text;
    macos::internal::DecodeText(static_cast<const char*>(data), static_cast<size_t>(size), kCFStringEncodingMacRoman,
                                &text);
    SetText(edit, text);
    break;
  }
  case kControlEditTextSelectionTag:
  {
    ControlEditTextSelectionRec selection{};
    if (!ReadData(size, data, &selection)) return paramErr;
    // Out-of-range or reversed ends are not an error; Select clamps and orders them.
    Select(edit, selection.selStart, selection.selEnd);
    break;
  }
  case kControlEditTextSingleLineTag:
  {
    Boolean singleLine = false;
    if (!ReadData(size, data, &singleLine)) return paramErr;
    edit.singleLine = singleLine != 0;
    break;
  }
  case kControlFontStyleTag:
    if (!ReadData(size, data, &edit.style)) return paramErr;
    break;
  default: return errDataNotSupported;
  }
  // Reached only by accepted data, as each refusal has returned before changing the field.
  HIViewSetNeedsDisplay(control, true);
  return noErr;
}

OSStatus GetControlData(ControlRef control, ControlPartCode part, ResType tag, Size bufferSize, void* buffer,
                        Size* actualSize)
{
  CheckUIThread("GetControlData");
  if (!control) return errUnknownControl;
  if (!IsField(control)) return errDataNotSupported;
  if (!KnownPart(part)) return errInvalidPartCode;
  const EditTextState& edit = *control->edit;
  switch (tag)
  {
  case kControlEditTextCFStringTag:
  case kControlEditTextPasswordTag:
  {
    // Checked before the string is made, because WriteData would refuse the small buffer and leave
    // the new string without an owner.
    if (buffer && bufferSize < static_cast<Size>(sizeof(CFStringRef))) return paramErr;
    // A new string for each read, which the caller must release. A size query makes none.
    CFStringRef text = buffer ? new __CFString(edit.text) : nullptr;
    return WriteData(text, bufferSize, buffer, actualSize);
  }
  case kControlEditTextTextTag:
  {
    std::string bytes;
    macos::internal::EncodeText(edit.text, kCFStringEncodingMacRoman, &bytes, true);
    // Reports the full length even when the copy is cut: 10 bytes into a buffer of 4 give 4 bytes,
    // a size of 10 and noErr. No terminator is added.
    if (actualSize) *actualSize = static_cast<Size>(bytes.size());
    if (buffer && bufferSize > 0)
      std::memcpy(buffer, bytes.data(), std::min(bytes.size(), static_cast<size_t>(bufferSize)));
    return noErr;
  }
  case kControlEditTextSelectionTag:
    return WriteData(ControlEditTextSelectionRec{edit.selectionStart, edit.selectionEnd}, bufferSize, buffer,
                     actualSize);
  case kControlEditTextSingleLineTag:
    return WriteData(static_cast<Boolean>(edit.singleLine), bufferSize, buffer, actualSize);
  case kControlFontStyleTag: return WriteData(edit.style, bufferSize, buffer, actualSize);
  default: return errDataNotSupported;
  }
}

OSStatus GetControlDataSize(ControlRef control, ControlPartCode part, ResType tag, Size* size)
{
  // The null buffer makes this a size query. For the string tags the answer is the size of a
  // reference, not of the text.
  return GetControlData(control, part, tag, 0, nullptr, size);
}
