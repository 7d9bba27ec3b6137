// The host's touches and releases of its controls while a user works the editor: the
// scripted user's mouse events go into the window's queue and the event loop hands them to
// the editor, as in the host. After every event the controls the host sees touched are
// exactly those of the press still held; in particular no control is ever released more
// often than it was touched, and once a gesture is over every touch has its release.
#include "CaseNames.h"
#include "BundleTestSupport.h"
#include "EditorWindow.h"
#include "Scripted/Screen.h"
#include "Scripted/ScriptedUser.h"

#include <string>
#include <vector>

namespace
{

using namespace bundletest;
using macos::ScriptedUser::MouseOptions;

const auto* const environment = ::testing::AddGlobalTestEnvironment(new BundleEnvironment);

// Places of the editor (its origin is the window's content origin), as its layout puts them.
constexpr HIPoint kModeSwitch{45, 213};
constexpr HIPoint kDryKnob{45, 40};
constexpr HIPoint kDryKnobHigher{45, 25};
constexpr HIPoint kWetKnob{110, 50};
constexpr HIPoint kFader{192, 60};
constexpr HIPoint kFaderLower{192, 120};
constexpr HIPoint kBackground{150, 150};
constexpr HIPoint kOutsideTheWindow{360, 340};
constexpr HIPoint kNowhere{0, 0};

constexpr int32_t kNoControl = 0;
constexpr MenuItemIndex kContinuousItem = 1;

enum class Act
{
  PressThePopupSwitch,  // its menu shows, and the user chooses from it
  Press,
  SecondPressOfADoubleClick,
  AutomationClick,  // command-option-control: the host's automation shortcut
  Drag,
  Release,
  CloseEditor,
};

struct Step
{
  Act act;
  HIPoint at;
  int32_t held;  // the control with an open touch after the step, kNoControl for none
};

struct Gesture
{
  const char* name;
  std::vector<Step> steps;
};

const Gesture kGestures[] = {
    {"PopupSwitchReleasedOverTheBackground",
     {{Act::PressThePopupSwitch, kModeSwitch, kMode}, {Act::Release, kBackground, kNoControl}}},
    {"PopupSwitchReleasedOutsideTheWindow",
     {{Act::PressThePopupSwitch, kModeSwitch, kMode}, {Act::Release, kOutsideTheWindow, kNoControl}}},
    {"PopupSwitchReleasedOverAnotherParameter",
     {{Act::PressThePopupSwitch, kModeSwitch, kMode}, {Act::Release, kWetKnob, kNoControl}}},
    {"DoubleClickOnAKnob",
     {{Act::Press, kDryKnob, kDry},
      {Act::Release, kDryKnob, kNoControl},
      {Act::SecondPressOfADoubleClick, kDryKnob, kNoControl},
      {Act::Release, kDryKnob, kNoControl}}},
    {"DoubleClickOnTheFader",
     {{Act::Press, kFader, kThreshold},
      {Act::Release, kFader, kNoControl},
      {Act::SecondPressOfADoubleClick, kFader, kNoControl},
      {Act::Release, kFader, kNoControl}}},
    {"AutomationClick", {{Act::AutomationClick, kWetKnob, kNoControl}, {Act::Release, kWetKnob, kNoControl}}},
    {"ReleaseWithoutAPress", {{Act::Release, kWetKnob, kNoControl}}},
    {"PressHeldWhileTheEditorCloses",
     {{Act::Press, kDryKnob, kDry}, {Act::Drag, kDryKnobHigher, kDry}, {Act::CloseEditor, kNowhere, kNoControl}}},
    {"DragEndingOutsideTheWindow",
     {{Act::Press, kFader, kThreshold},
      {Act::Drag, kFaderLower, kThreshold},
      {Act::Drag, kOutsideTheWindow, kThreshold},
      {Act::Release, kOutsideTheWindow, kNoControl}}},
};

void PrintTo(const Gesture& gesture, std::ostream* os)
{
  *os << gesture.name;
}

const char* NameOf(Act act)
{
  switch (act)
  {
  case Act::PressThePopupSwitch: return "popup switch press";
  case Act::Press: return "press";
  case Act::SecondPressOfADoubleClick: return "second press";
  case Act::AutomationClick: return "automation click";
  case Act::Drag: return "drag";
  case Act::Release: return "release";
  case Act::CloseEditor: return "close";
  }
  return "";
}

class HostEditorGestures : public ::testing::TestWithParam<Gesture>
{
protected:
  void SetUp() override
  {
    macos::UseSteppedClock();
    macos::ScriptedUser::Reset();
    std::string error;
    ASSERT_TRUE(editor.open(EditorWindowOptions(), error)) << error;
  }
  void TearDown() override
  {
    editor.close();
    macos::ScriptedUser::Reset();
  }

  void Perform(const Step& step)
  {
    OpaqueWindowPtr* window = editor.windowRef();
    MouseOptions options;
    switch (step.act)
    {
    case Act::PressThePopupSwitch:
      macos::ScriptedUser::PrepareMenuChoice({kContinuousItem});
      macos::ScriptedUser::PostMouseDown(window, step.at, options);
      macos::RunUntilIdle();
      EXPECT_EQ(macos::ScriptedUser::PreparedAnswerCount(), 0u) << "the switch showed no menu";
      return;
    case Act::Press: macos::ScriptedUser::PostMouseDown(window, step.at, options); break;
    case Act::SecondPressOfADoubleClick:
      options.clickCount = 2;
      macos::ScriptedUser::PostMouseDown(window, step.at, options);
      break;
    case Act::AutomationClick:
      options.modifiers = cmdKey | optionKey | controlKey;
      macos::ScriptedUser::PostMouseDown(window, step.at, options);
      break;
    case Act::Drag: macos::ScriptedUser::PostMouseDragged(window, step.at, options); break;
    case Act::Release: macos::ScriptedUser::PostMouseUp(window, step.at, options); break;
    case Act::CloseEditor: editor.close(); return;
    }
    macos::RunUntilIdle();
  }

  // The host's open touches of every control: touches minus releases.
  void ExpectOpenTouches(int32_t held, const std::string& after) const
  {
    for (int32_t control = kBypass; control <= kLastControl; ++control)
    {
      DigiControlInfo info{};
      ASSERT_EQ(entry().getControlInfo(instance->handle(), control, &info), DIGI_OK);
      EXPECT_EQ(info.touchCount, control == held ? 1 : 0) << "control " << control << " after the " << after;
    }
  }

  std::unique_ptr<PlugInInstance> instance = makeInstance();
  EditorWindow editor{*instance};
};

TEST_P(HostEditorGestures, EveryTouchHasOneReleaseAndNoReleaseComesFirst)
{
  for (const Step& step : GetParam().steps)
  {
    Perform(step);
    ExpectOpenTouches(step.held, NameOf(step.act));
  }
}

INSTANTIATE_TEST_SUITE_P(Gestures, HostEditorGestures, ::testing::ValuesIn(kGestures), CaseName());

}  // namespace
