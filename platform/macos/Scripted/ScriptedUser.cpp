/*
 * Turns scripted input into Carbon events on a window's queue, and stores prepared modal answers
 * and the records of what was shown. An input call first passes Usable, then a Make function
 * builds the event with its common parameters, the call adds its own, and Queue hands it over, so
 * handlers run later, when the loop runs. Answers, records and the mouse position share the single
 * Records object from GetRecords. Prepare calls append to its answer lists, the getters read from
 * it, and Reset replaces its contents.
 */
#include "Scripted/ScriptedUser.h"

#include "internal/EventLoop.h"
#include "internal/Text.h"
#include "internal/Records.h"
#include "internal/WindowSystem.h"

#include <cctype>
#include <cstring>

using macos::internal::CheckUIThread;
using macos::internal::SetParameter;

namespace macos
{
namespace internal
{

Records& GetRecords()
{
  // Built on the first call, so it is ready however early another source file asks for it. Reset
  // assigns into this same object, so the reference stays valid for the life of the program.
  static Records records;
  return records;
}

}  // namespace internal

namespace ScriptedUser
{
namespace
{

// Zero cannot mean "no key", because it is the key code of 'a'.
constexpr UInt32 kNoKeyCode = 0xFFFF;
constexpr unsigned char kReturnCharacter = 13;
constexpr unsigned char kBackspaceCharacter = 8;
constexpr unsigned char kDeleteCharacter = 127;

// One row of the layout table. Letters are stored in lower case only, and KeyCodeForCharacter
// relies on that by lowering its argument before it compares.
struct KeyOfCharacter
{
  char character;
  UInt32 keyCode;
};

// The US layout: the key of each character (capitals and shifted symbols share their key).
constexpr KeyOfCharacter kUSLayout[] = {
    {'a', 0},  {'s', 1},  {'d', 2},   {'f', 3},   {'h', 4},  {'g', 5},  {'z', 6},   {'x', 7},   {'c', 8},
    {'v', 9},  {'b', 11}, {'q', 12},  {'w', 13},  {'e', 14}, {'r', 15}, {'y', 16},  {'t', 17},  {'1', 18},
    {'!', 18}, {'2', 19}, {'@', 19},  {'3', 20},  {'#', 20}, {'4', 21}, {'$', 21},  {'6', 22},  {'^', 22},
    {'5', 23}, {'%', 23}, {'=', 24},  {'+', 24},  {'9', 25}, {'(', 25}, {'7', 26},  {'&', 26},  {'-', 27},
    {'_', 27}, {'8', 28}, {'*', 28},  {'0', 29},  {')', 29}, {']', 30}, {'}', 30},  {'o', 31},  {'u', 32},
    {'[', 33}, {'{', 33}, {'i', 34},  {'p', 35},  {'l', 37}, {'j', 38}, {'\'', 39}, {'"', 39},  {'k', 40},
    {';', 41}, {':', 41}, {'\\', 42}, {'|', 42},  {',', 43}, {'<', 43}, {'/', 44},  {'?', 44},  {'n', 45},
    {'m', 46}, {'.', 47}, {'>', 47},  {'\t', 48}, {' ', 49}, {'`', 50}, {'~', 50},  {'\r', 36}, {'\b', 51}};

// The gate for posting calls. The thread check comes first, so a call from the wrong thread is
// noticed even when the window is not a live one. It must run before MakeMouseEvent, which reads
// fields of the window; when it returns false the caller posts nothing.
bool Usable(WindowRef window, const char* call)
{
  CheckUIThread(call);
  return internal::IsWindow(window);
}

// The caller owns the returned event and gives it up through Queue once its own parameters are
// set.
EventRef MakeWindowEvent(WindowRef window, EventClass eventClass, EventKind kind, EventModifiers modifiers)
{
  EventRef event = internal::MakeEvent(eventClass, kind);
  SetParameter(event, kEventParamWindowRef, typeWindowRef, window);
  // The cast makes the value as wide as the typeUInt32 tag says; Carbon's EventModifiers is
  // narrower.
  SetParameter(event, kEventParamKeyModifiers, typeUInt32, static_cast<UInt32>(modifiers));
  return event;
}

// Derives two positions from one content point. With the content at (100, 100) and a title bar of
// 22, the point (10, 20) becomes (10, 42) in the structure and (110, 120) globally. The window
// must already have passed Usable.
EventRef MakeMouseEvent(WindowRef window, EventKind kind, HIPoint where, EventModifiers modifiers)
{
  EventRef event = MakeWindowEvent(window, kEventClassMouse, kind, modifiers);
  const HIPoint inStructure{where.x, where.y + window->titleBarHeight};
  const HIPoint global{where.x + window->content.left, where.y + window->content.top};
  SetParameter(event, kEventParamWindowMouseLocation, typeHIPoint, inStructure);
  SetParameter(event, kEventParamMouseLocation, typeHIPoint, global);
  // Recorded when the event is made, so MouseLocation changes at posting time, before the loop has
  // dispatched the event.
  internal::GetRecords().mouseLocation = global;
  return event;
}

// Ends the caller's ownership: the creator's reference is released here, so set all parameters
// before this call and don't use the event after it.
void Queue(EventRef event, WindowRef window)
{
  internal::QueueEvent(event, window);
  ReleaseEvent(event);
}

void PostButton(WindowRef window, EventKind kind, HIPoint where, const MouseOptions& options)
{
  EventRef event = MakeMouseEvent(window, kind, where, options.modifiers);
  SetParameter(event, kEventParamMouseButton, typeMouseButton, options.button);
  SetParameter(event, kEventParamClickCount, typeUInt32, options.clickCount);
  Queue(event, window);
}

// Takes the key code and the character separately and does not compare them, so a test can post a
// pair that the US layout would not give.
void PostKey(WindowRef window, EventKind kind, UInt32 keyCode, unsigned char charCode, EventModifiers modifiers)
{
  EventRef event = MakeWindowEvent(window, kEventClassKeyboard, kind, modifiers);
  SetParameter(event, kEventParamKeyCode, typeUInt32, keyCode);
  SetParameter(event, kEventParamKeyMacCharCodes, typeChar, charCode);
  Queue(event, window);
}

void PostWindowEvent(WindowRef window, EventKind kind)
{
  EventRef event = MakeWindowEvent(window, kEventClassWindow, kind, 0);
  // The window goes in a second time as the direct object, which is where Carbon's window-class
  // events carry it.
  SetParameter(event, kEventParamDirectObject, typeWindowRef, window);
  Queue(event, window);
}

}  // namespace

void PostMouseDown(WindowRef window, HIPoint where, const MouseOptions& options)
{
  if (Usable(window, "PostMouseDown")) PostButton(window, kEventMouseDown, where, options);
}

void PostMouseUp(WindowRef window, HIPoint where, const MouseOptions& options)
{
  if (Usable(window, "PostMouseUp")) PostButton(window, kEventMouseUp, where, options);
}

// Both events get the same options, so the down and the up agree on button, modifiers and click
// count. Each half makes its own window check.
void PostClick(WindowRef window, HIPoint where, const MouseOptions& options)
{
  PostMouseDown(window, where, options);
  PostMouseUp(window, where, options);
}

void PostMouseMoved(WindowRef window, HIPoint where, EventModifiers modifiers)
{
  if (Usable(window, "PostMouseMoved")) Queue(MakeMouseEvent(window, kEventMouseMoved, where, modifiers), window);
}

void PostMouseDragged(WindowRef window, HIPoint where, const MouseOptions& options)
{
  if (Usable(window, "PostMouseDragged"))
  {
    // Built here and not through PostButton, because a drag carries the button but no click count.
    EventRef event = MakeMouseEvent(window, kEventMouseDragged, where, options.modifiers);
    SetParameter(event, kEventParamMouseButton, typeMouseButton, options.button);
    Queue(event, window);
  }
}

// One event holds a whole-number delta for one axis, so a diagonal movement takes two calls.
// PostScroll carries both axes in one event.
void PostWheel(WindowRef window, HIPoint where, SInt32 delta, EventMouseWheelAxis axis, EventModifiers modifiers)
{
  if (!Usable(window, "PostWheel")) return;
  EventRef event = MakeMouseEvent(window, kEventMouseWheelMoved, where, modifiers);
  SetParameter(event, kEventParamMouseWheelAxis, typeMouseWheelAxis, axis);
  SetParameter(event, kEventParamMouseWheelDelta, typeSInt32, delta);
  Queue(event, window);
}

void PostRawKeyDown(WindowRef window, UInt32 keyCode, unsigned char charCode, EventModifiers modifiers)
{
  if (Usable(window, "PostRawKeyDown")) PostKey(window, kEventRawKeyDown, keyCode, charCode, modifiers);
}

void PostRawKeyRepeat(WindowRef window, UInt32 keyCode, unsigned char charCode, EventModifiers modifiers)
{
  if (Usable(window, "PostRawKeyRepeat")) PostKey(window, kEventRawKeyRepeat, keyCode, charCode, modifiers);
}

// Posts key downs alone, without key ups. For "aB" the events are key code 0 with 'a' and no
// modifiers, then key code 11 with 'B' and shiftKey. Empty text posts nothing.
void PostTyping(WindowRef window, const std::string& text)
{
  for (char character : text)
  {
    // The character functions of the C library need a value in the unsigned char range; a plain
    // char above 0x7F may be negative.
    const auto byte = static_cast<unsigned char>(character);
    const bool capital = std::isupper(byte) != 0;
    PostRawKeyDown(window, KeyCodeForCharacter(character), byte, capital ? static_cast<EventModifiers>(shiftKey) : 0u);
  }
}

void PostReturn(WindowRef window)
{
  PostRawKeyDown(window, kKeyCodeReturn, kReturnCharacter);
}

void PostBackspace(WindowRef window)
{
  PostRawKeyDown(window, kKeyCodeBackspace, kBackspaceCharacter);
}

void PostForwardDelete(WindowRef window)
{
  PostRawKeyDown(window, kKeyCodeForwardDelete, kDeleteCharacter);
}

void PostArrow(WindowRef window, UInt32 arrowKeyCode)
{
  // Indexed by distance from the left arrow's key code, so the order follows the key codes and not
  // the character values: down is 125, index 2, giving 0x1F, and up is 126, index 3, giving 0x1E.
  constexpr unsigned char kArrowCharacters[] = {0x1C, 0x1D, 0x1F, 0x1E};  // left, right, down, up
  // Keeps the index between 0 and 3; other key codes post nothing.
  if (arrowKeyCode < kKeyCodeLeftArrow || arrowKeyCode > kKeyCodeUpArrow) return;
  PostRawKeyDown(window, arrowKeyCode, kArrowCharacters[arrowKeyCode - kKeyCodeLeftArrow]);
}

void PostWindowDeactivated(WindowRef window)
{
  if (Usable(window, "PostWindowDeactivated")) PostWindowEvent(window, kEventWindowDeactivated);
}

void PostWindowActivated(WindowRef window)
{
  if (Usable(window, "PostWindowActivated")) PostWindowEvent(window, kEventWindowActivated);
}

UInt32 KeyCodeForCharacter(char character)
{
  // 'A' is lowered to 'a' and finds key code 0. Shifted symbols such as '!' are not changed by
  // this and have rows of their own.
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  for (const KeyOfCharacter& key : kUSLayout)
    if (key.character == lower) return key.keyCode;
  return kNoKeyCode;
}

void PostScroll(WindowRef window, HIPoint where, double deltaX, double deltaY, EventModifiers modifiers)
{
  if (!Usable(window, "PostScroll")) return;
  EventRef event = MakeMouseEvent(window, kEventMouseScroll, where, modifiers);
  SetParameter(event, kEventParamMouseWheelSmoothHorizontalDelta, typeIEEE64BitFloatingPoint, deltaX);
  SetParameter(event, kEventParamMouseWheelSmoothVerticalDelta, typeIEEE64BitFloatingPoint, deltaY);
  Queue(event, window);
}

void PostKeyCharacters(WindowRef window, UInt32 keyCode, const std::string& text, EventModifiers modifiers)
{
  if (!Usable(window, "PostKeyCharacters")) return;
  EventRef event = MakeWindowEvent(window, kEventClassKeyboard, kEventRawKeyDown, modifiers);
  SetParameter(event, kEventParamKeyCode, typeUInt32, keyCode);
  const std::u16string units = internal::FromUTF8Lossy(text);
  // The size is in bytes, not UTF-16 units: "a" gives 2, and empty text gives a parameter of size
  // 0.
  SetEventParameter(event, kEventParamKeyUnicodes, typeUnicodeText,
                    static_cast<UInt32>(units.size() * sizeof(char16_t)), units.data());
  // Tests bytes, not characters. An accented letter takes two bytes in UTF-8, so its event has no
  // Mac character parameter and a handler must read the Unicode one.
  if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80)
    SetParameter(event, kEventParamKeyMacCharCodes, typeChar, static_cast<unsigned char>(text[0]));
  Queue(event, window);
}

void PostFileDrop(WindowRef window, HIPoint where, const std::vector<std::string>& paths)
{
  if (!Usable(window, "PostFileDrop")) return;
  EventRef event = MakeMouseEvent(window, kEventFileDrop, where, 0);
  std::string joined;
  // Each path ends with its own zero byte, the last one included, so the reader can split the
  // block: "/a" and "/b" make 6 bytes. An empty list makes an empty block.
  for (const std::string& path : paths) joined += path + '\0';
  SetEventParameter(event, kEventParamDroppedPaths, typeChar, static_cast<UInt32>(joined.size()), joined.data());
  Queue(event, window);
}

void PrepareFileChoice(const std::string& path)
{
  internal::GetRecords().fileAnswers.push_back(internal::PreparedFileAnswer{true, path});
}

// Goes into the same list as the choices, so a dismissal keeps its place in the order in which
// answers were prepared.
void PrepareFileDismissal()
{
  internal::GetRecords().fileAnswers.push_back(internal::PreparedFileAnswer{});
}

void PrepareColorChoice(const RGBColor& color)
{
  internal::GetRecords().colorAnswers.push_back(internal::PreparedColorAnswer{true, color});
}

void PrepareColorDismissal()
{
  internal::GetRecords().colorAnswers.push_back(internal::PreparedColorAnswer{});
}

// Like the other list getters, returns the live list and not a copy. Later records and Reset
// change it, so copy what must outlast them.
const std::vector<ContextMenuRecord>& ShownContextMenus()
{
  return internal::GetRecords().contextMenus;
}

const std::vector<PanelRecord>& ShownPanels()
{
  return internal::GetRecords().panels;
}

const std::vector<ColorPickerRecord>& ShownColorPickers()
{
  return internal::GetRecords().colorPickers;
}

const std::vector<std::string>& OpenedURLs()
{
  return internal::GetRecords().openedURLs;
}

const std::vector<DropRecord>& ShownDrops()
{
  return internal::GetRecords().drops;
}

// Null tells "no tooltip" apart from a tooltip with empty text. The pointer leads into the shared
// records, so its text can change later.
const std::string* CurrentToolTip()
{
  return internal::GetRecords().toolTipShown ? &internal::GetRecords().toolTip : nullptr;
}

// Stays in force until it is set again or Reset restores the default.
void SetCursorHideFails(bool fails)
{
  internal::GetRecords().cursorHideFails = fails;
}

int CursorHideLevel()
{
  return internal::GetRecords().cursorHideLevel;
}

long CursorHideCallCount()
{
  return internal::GetRecords().cursorHideCalls;
}

CGPoint MouseLocation()
{
  return internal::GetRecords().mouseLocation;
}

long CursorMoveCount()
{
  return internal::GetRecords().cursorMoves;
}

// The flag is true for a dismissal here, the reverse of the file and colour answers, where true
// goes with a choice.
void PrepareMenuChoice(const std::vector<MenuItemIndex>& itemPath)
{
  internal::GetRecords().menuAnswers.push_back(internal::PreparedMenuAnswer{false, itemPath});
}

void PrepareMenuDismissal()
{
  internal::GetRecords().menuAnswers.push_back(internal::PreparedMenuAnswer{true, {}});
}

void PrepareAlertResponse(CFOptionFlags response)
{
  internal::GetRecords().alertAnswers.push_back(response);
}

// Sums the four answer lists, so a test can check that nothing prepared was left over. A new kind
// of answer must be added here too.
size_t PreparedAnswerCount()
{
  const internal::Records& records = internal::GetRecords();
  return records.menuAnswers.size() + records.alertAnswers.size() + records.fileAnswers.size() +
         records.colorAnswers.size();
}

const std::vector<PopUpRecord>& ShownPopUps()
{
  return internal::GetRecords().popUps;
}

const std::vector<AlertRecord>& ShownAlerts()
{
  return internal::GetRecords().alerts;
}

const HelpTagRecord* CurrentHelpTag()
{
  return internal::GetRecords().tagShown ? &internal::GetRecords().tag : nullptr;
}

long HelpTagDisplayCount()
{
  return internal::GetRecords().tagDisplays;
}

ThemeCursor CurrentThemeCursor()
{
  return internal::GetRecords().cursor;
}

long ThemeCursorCallCount()
{
  return internal::GetRecords().cursorCalls;
}

long UserFocusWindowCallCount()
{
  return internal::GetRecords().userFocusCalls;
}

// Assigns a fresh Records, which also restores the recorded mouse position and the cursor-hide
// failure setting. Pointers to elements of the record lists are invalid afterwards.
void Reset()
{
  internal::GetRecords() = internal::Records();
}

}  // namespace ScriptedUser
}  // namespace macos
