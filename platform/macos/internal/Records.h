/*
 * Groups answers prepared in advance with logs, counters and current state in one plain struct,
 * which GetRecords hands out by reference. Answers wait in deques and logs grow in vectors. The
 * struct has no lock of its own.
 */
#pragma once
// What the modal calls and the recorded calls (cursor, focus, help tags) keep for tests, and
// the scripted user's prepared answers.
#include "Scripted/ScriptedUser.h"

#include <deque>

namespace macos
{
namespace internal
{

// A default-built answer says dismiss and has an empty path, so a choice must be spelled out.
struct PreparedMenuAnswer
{
  bool dismiss = true;
  std::vector<MenuItemIndex> path;
};

// As confirm starts false, setting a path alone does not make this a confirmed answer.
struct PreparedFileAnswer
{
  bool confirm = false;
  std::string path;
};

struct PreparedColorAnswer
{
  bool confirm = false;
  RGBColor color{0, 0, 0};
};

struct Records
{
  std::deque<PreparedFileAnswer> fileAnswers;
  std::deque<PreparedColorAnswer> colorAnswers;
  std::vector<ScriptedUser::ContextMenuRecord> contextMenus;
  std::vector<ScriptedUser::PanelRecord> panels;
  std::vector<ScriptedUser::ColorPickerRecord> colorPickers;
  std::vector<std::string> openedURLs;
  std::vector<ScriptedUser::DropRecord> drops;
  bool toolTipShown = false;
  std::string toolTip;
  CGPoint mouseLocation{0, 0};
  bool cursorHideFails = false;
  int cursorHideLevel = 0;
  long cursorHideCalls = 0;
  long cursorMoves = 0;
  std::deque<PreparedMenuAnswer> menuAnswers;
  std::deque<CFOptionFlags> alertAnswers;
  std::vector<ScriptedUser::PopUpRecord> popUps;
  std::vector<ScriptedUser::AlertRecord> alerts;
  bool tagShown = false;
  ScriptedUser::HelpTagRecord tag;
  long tagDisplays = 0;
  ThemeCursor cursor = 0;
  long cursorCalls = 0;
  long userFocusCalls = 0;
};

// The reference is mutable, so callers change the records in place.
Records& GetRecords();

}  // namespace internal
}  // namespace macos
