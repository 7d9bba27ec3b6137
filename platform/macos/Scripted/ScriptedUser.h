#pragma once
// The scripted user: input posted into a window's queue, which the event loop dispatches as
// Carbon does, and prepared answers for the modal calls, which record what they showed.
//
// Input: positions are in the window's content coordinates (points, origin top-left). The
// posted event carries 'wmou' (relative to the structure: y + title-bar height), 'mloc'
// (global), 'kmod', 'wind' and per kind 'mbtn' and 'ccnt', 'mwax' and 'mwdl', 'kcod' and
// 'kchr'. The loop sends mouse and window events to the window's event target; raw keys to
// the window's keyboard focus control (then up its superviews to the window) or, without a
// focus, to the window. A mouse-down nobody handled gives the keyboard focus to the edit
// text field under the mouse.
//
// Modal calls take the next prepared answer of their kind, in the order prepared; with none
// the user dismissed them (a menu answers 0, an alert kCFUserNotificationCancelResponse).
// UI thread.
#include "Carbon/Carbon.h"

#include <string>
#include <vector>

namespace macos
{
namespace ScriptedUser
{

// Virtual key codes (the US layout) of the keys with a meaning of their own.
enum : UInt32
{
  kKeyCodeReturn = 36,
  kKeyCodeTab = 48,
  kKeyCodeSpace = 49,
  kKeyCodeBackspace = 51,
  kKeyCodeEscape = 53,
  kKeyCodeEnter = 76,
  kKeyCodeForwardDelete = 117,
  kKeyCodeLeftArrow = 123,
  kKeyCodeRightArrow = 124,
  kKeyCodeDownArrow = 125,
  kKeyCodeUpArrow = 126
};

struct MouseOptions
{
  EventModifiers modifiers = 0;
  EventMouseButton button = kEventMouseButtonPrimary;
  UInt32 clickCount = 1;
};

void PostMouseDown(WindowRef window, HIPoint where, const MouseOptions& options = MouseOptions());
void PostMouseUp(WindowRef window, HIPoint where, const MouseOptions& options = MouseOptions());
// Down then up at the same place.
void PostClick(WindowRef window, HIPoint where, const MouseOptions& options = MouseOptions());
void PostMouseMoved(WindowRef window, HIPoint where, EventModifiers modifiers = 0);
void PostMouseDragged(WindowRef window, HIPoint where, const MouseOptions& options = MouseOptions());
void PostWheel(WindowRef window, HIPoint where, SInt32 delta, EventMouseWheelAxis axis = kEventMouseWheelAxisY,
               EventModifiers modifiers = 0);
void PostRawKeyDown(WindowRef window, UInt32 keyCode, unsigned char charCode, EventModifiers modifiers = 0);
void PostRawKeyRepeat(WindowRef window, UInt32 keyCode, unsigned char charCode, EventModifiers modifiers = 0);
// One raw key down per byte of the text (Mac Roman), each with its US-layout key code.
void PostTyping(WindowRef window, const std::string& text);
// Return (character 13), backspace (8), forward delete (127) and the arrows (0x1C to 0x1F).
void PostReturn(WindowRef window);
void PostBackspace(WindowRef window);
void PostForwardDelete(WindowRef window);
void PostArrow(WindowRef window, UInt32 arrowKeyCode);
void PostWindowDeactivated(WindowRef window);
void PostWindowActivated(WindowRef window);
// The US-layout key code of a character; 0xFFFF when the layout has none.
UInt32 KeyCodeForCharacter(char character);

// A scroll of the given deltas (lines; fractions kept), as a trackpad gives it: a Carbon
// scroll event ('mous' 11) with 'saxx' and 'saxy' as doubles. AppKit windows read it.
void PostScroll(WindowRef window, HIPoint where, double deltaX, double deltaY, EventModifiers modifiers = 0);
// A raw key down whose characters are the given UTF-8 text ('kuni', UTF-16; empty for a key
// without characters); 'kchr' is the first byte when the text is one ASCII character.
void PostKeyCharacters(WindowRef window, UInt32 keyCode, const std::string& text, EventModifiers modifiers = 0);
// Files dragged over an AppKit window and let go at the content point: the view under it
// that registered for file names is asked whether it takes them (draggingEntered:) and, when
// it does, given them (performDragOperation:). Queued like input; recorded in ShownDrops.
void PostFileDrop(WindowRef window, HIPoint where, const std::vector<std::string>& paths);

// Modal answers.
// A menu choice by item numbers from the popped-up menu down through hierarchical menus:
// {3} is item 3; {2, 1} item 1 of the menu hanging on item 2.
void PrepareMenuChoice(const std::vector<MenuItemIndex>& itemPath);
void PrepareMenuDismissal();
void PrepareAlertResponse(CFOptionFlags response);
// Open and save panels: the chosen file's full path, or a cancelled panel.
void PrepareFileChoice(const std::string& path);
void PrepareFileDismissal();
// The colour picker: the chosen colour (0 to 65535 per component), or a cancelled picker.
void PrepareColorChoice(const RGBColor& color);
void PrepareColorDismissal();
size_t PreparedAnswerCount();

// Records.
struct ShownMenu;
struct ShownMenuItem
{
  std::string text;  // UTF-8
  MenuItemAttributes attributes = 0;
  bool checked = false;
  MenuCommand command = 0;
  std::vector<ShownMenu> submenu;  // none, or the one hierarchical menu
};

struct ShownMenu
{
  MenuID id = 0;
  MenuAttributes attributes = 0;
  std::vector<ShownMenuItem> items;
};

struct PopUpRecord
{
  ShownMenu menu;
  SInt16 top = 0;
  SInt16 left = 0;
  MenuItemIndex popUpItem = 0;
  SInt32 answer = 0;
};

struct AlertRecord
{
  CFOptionFlags flags = 0;
  CFTimeInterval timeout = 0;
  std::string header;
  std::string message;
  std::string defaultButton;  // the title shown
  bool hasAlternateButton = false;
  std::string alternateButton;
  bool hasOtherButton = false;
  std::string otherButton;
  CFOptionFlags response = 0;
};

struct HelpTagRecord
{
  SInt32 version = 0;
  Rect hotRect{0, 0, 0, 0};
  HMTagDisplaySide side = 0;
  HMContentType contentType[2]{0, 0};
  std::string text[2];  // UTF-8 of string contents
};

// An AppKit menu item as it was shown.
struct ShownNSMenuItem
{
  std::string title;  // UTF-8; empty for a separator
  bool separator = false;
  bool enabled = true;
  bool checked = false;  // state on
  long indentation = 0;
  std::vector<ShownNSMenuItem> submenu;  // the items of the menu hanging on the item
};

struct ContextMenuRecord
{
  std::vector<ShownNSMenuItem> items;
  double x = 0;  // the event's location (window coordinates, y up)
  double y = 0;
  long windowNumber = 0;
  bool answered = false;  // an item was chosen
};

struct PanelRecord
{
  bool save = false;      // else an open panel
  std::string directory;  // as given, UTF-8
  std::string fileName;
  std::vector<std::string> allowedTypes;
  bool allowsOtherTypes = true;
  bool canChooseFiles = true;
  bool canChooseDirectories = false;
  bool resolvesAliases = true;
  long answer = 0;  // 1 confirmed, 0 cancelled
};

struct ColorPickerRecord
{
  Point where{0, 0};
  std::string prompt;  // Mac Roman bytes of the Pascal string
  RGBColor start{0, 0, 0};
  bool confirmed = false;
};

struct DropRecord
{
  std::vector<std::string> paths;
  unsigned long enteredOperation = 0;  // draggingEntered:'s answer (0 none)
  bool performed = false;              // performDragOperation: was sent
  bool performAnswer = false;
};

const std::vector<ContextMenuRecord>& ShownContextMenus();
const std::vector<PanelRecord>& ShownPanels();
const std::vector<ColorPickerRecord>& ShownColorPickers();
// Addresses the workspace was asked to open (nothing is launched).
const std::vector<std::string>& OpenedURLs();
const std::vector<DropRecord>& ShownDrops();
// The tooltip shown after the last mouse move in an AppKit window, null when none.
const std::string* CurrentToolTip();
// The display's cursor: the hide level (0 shown), the hide calls, where it was last put
// (global points; the last posted mouse event's place or a move of the cursor) and how
// often it was moved. A failing hide answers an error and changes nothing.
void SetCursorHideFails(bool fails);
int CursorHideLevel();
long CursorHideCallCount();
CGPoint MouseLocation();
long CursorMoveCount();
const std::vector<PopUpRecord>& ShownPopUps();
const std::vector<AlertRecord>& ShownAlerts();
// The tag on screen, null when none.
const HelpTagRecord* CurrentHelpTag();
long HelpTagDisplayCount();
ThemeCursor CurrentThemeCursor();
long ThemeCursorCallCount();
long UserFocusWindowCallCount();
// Forgets prepared answers and records (the cursor becomes the arrow, counts 0).
void Reset();

}  // namespace ScriptedUser
}  // namespace macos
