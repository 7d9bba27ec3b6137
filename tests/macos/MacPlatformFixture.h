#pragma once
// A test fixture over the Mac platform stand-in: the stepped clock from 0, no prepared
// answers or records, and windows that are disposed at the end of the test.
#include "Carbon/Carbon.h"
#include "Scripted/Screen.h"
#include "Scripted/ScriptedUser.h"

#include <gtest/gtest.h>

#include <vector>

class MacPlatformFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    macos::UseSteppedClock(0.0);
    macos::ScriptedUser::Reset();
  }

  void TearDown() override
  {
    for (WindowRef window : windows) DisposeWindow(window);
    macos::UseRealClock();
  }

  WindowRef MakeWindow(SInt16 width, SInt16 height, bool composited = true, double scale = 1.0)
  {
    macos::WindowDescription description;
    description.width = width;
    description.height = height;
    description.composited = composited;
    description.backingScale = scale;
    WindowRef window = macos::CreateHostWindow(description);
    windows.push_back(window);
    return window;
  }

  // A user pane of the given frame in the window's content view (composited) or root.
  static ControlRef AddPane(WindowRef window, SInt16 left, SInt16 top, SInt16 width, SInt16 height)
  {
    const Rect bounds{top, left, static_cast<SInt16>(top + height), static_cast<SInt16>(left + width)};
    ControlRef pane = nullptr;
    CreateUserPaneControl(window, &bounds, kControlSupportsEmbedding | kControlSupportsFocus, &pane);
    HIViewRef content = nullptr;
    if (HIViewFindByID(HIViewGetRoot(window), kHIViewWindowContentID, &content) == noErr)
      HIViewAddSubview(content, pane);
    return pane;
  }

  std::vector<WindowRef> windows;
};
