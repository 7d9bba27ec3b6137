#pragma once
// What the modal calls and the recorded calls (cursor, focus, help tags) keep for tests, and
// the scripted user's prepared answers.
#include "Scripted/ScriptedUser.h"

#include <deque>

namespace macos
{
namespace internal
{

struct PreparedMenuAnswer
{
  bool dismiss = true;
  std::vector<MenuItemIndex> path;
};

struct Records
{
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

Records& GetRecords();

}  // namespace internal
}  // namespace macos
