// The Mac surface's host services: the Cocoa view's settings and cursors, the hidden mouse
// cursor, bundle and user folders, file and colour prompts answered by the scripted user,
// links opened through the workspace, and the clipboard.
#include <dlfcn.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "CocoaEditor.h"
#include "LoadedModule.h"

namespace
{
using macos::ScriptedUser::ShownPanels;

// These tests build their own surface, so a test decides itself whether a view is attached and of
// which kind.
class MacServices : public MacTest
{};

// A surface with the Cocoa view attached over a host window.
class CocoaServices : public MacTest
{
protected:
  // The order matters: the base set-up comes first, the editor is attached to its plug-in next,
  // and the Cocoa view is made last over that attached editor.
  void SetUp() override
  {
    MacTest::SetUp();
    editor.Attach();
    cocoa = std::make_unique<CocoaEditor>(editor);
    cocoa->Attach();
  }
  // The view is taken out of the host window before the base class cleans up; the members
  // themselves are destroyed only after this returns.
  void TearDown() override
  {
    editor.surface->RemoveSubWindow();
    MacTest::TearDown();
  }
  // Declared first so that it goes last. Members are destroyed in reverse order, cocoa, editor,
  // pool, so whatever the first two autorelease on their way out still finds a pool.
  AutoreleasePool pool;
  MacEditor editor;
  std::unique_ptr<CocoaEditor> cocoa;
};

// The name is both input and answer. With no view open it is emptied, which tells the caller that
// nothing was chosen, while the folder stays as given and no panel is recorded.
TEST_F(MacServices, PromptForFileWithoutAViewShowsNothing)
{
  MacEditor editor;
  editor.Attach();
  WDL_String name("a.txt"), dir("/F");
  editor.surface->PromptForFile(&name, kFileSave, &dir, const_cast<char*>("txt"));
  EXPECT_STREQ(name.Get(), "");
  EXPECT_STREQ(dir.Get(), "/F");
  EXPECT_TRUE(ShownPanels().empty());
}

// No answer is prepared, so the scripted user cancels. An empty folder is replaced by the desktop
// and written back even then, the old name still reaches the panel as its suggestion, and the type
// list is split at the space, "png jpg" giving two types.
TEST_F(CocoaServices, CancelledPanelStartsOnTheDesktop)
{
  WDL_String name("keep"), dir;
  editor.surface->PromptForFile(&name, kFileOpen, &dir, const_cast<char*>("png jpg"));
  EXPECT_STREQ(name.Get(), "");
  EXPECT_STREQ(dir.Get(), "~/Desktop");
  ASSERT_EQ(ShownPanels().size(), 1u);
  const auto& shown = ShownPanels()[0];
  EXPECT_FALSE(shown.save);
  EXPECT_EQ(shown.directory, "~/Desktop");
  EXPECT_EQ(shown.fileName, "keep");
  EXPECT_EQ(shown.allowedTypes, (std::vector<std::string>{"png", "jpg"}));
  EXPECT_TRUE(shown.canChooseFiles);
  EXPECT_FALSE(shown.canChooseDirectories);
  EXPECT_TRUE(shown.resolvesAliases);
}

// On success the two strings change roles: the name takes the full path and the folder takes that
// path up to and including its last slash, "/F/a.txt" giving "/F/". The recorded "/start" shows
// that the panel was opened before the folder was overwritten.
TEST_F(CocoaServices, ConfirmedSaveGivesThePathAndItsFolder)
{
  macos::ScriptedUser::PrepareFileChoice("/F/a.txt");
  WDL_String name("a.txt"), dir("/start");
  editor.surface->PromptForFile(&name, kFileSave, &dir, const_cast<char*>("txt"));
  EXPECT_STREQ(name.Get(), "/F/a.txt");
  EXPECT_STREQ(dir.Get(), "/F/");
  ASSERT_EQ(ShownPanels().size(), 1u);
  EXPECT_TRUE(ShownPanels()[0].save);
  EXPECT_FALSE(ShownPanels()[0].allowsOtherTypes);
  EXPECT_EQ(ShownPanels()[0].directory, "/start");
  EXPECT_EQ(ShownPanels()[0].allowedTypes, std::vector<std::string>{"txt"});
}

// Components are scaled in single precision and truncated both ways; the prompt text
// given is not the one shown.
TEST_F(MacServices, PromptForColorScalesThroughThePicker)
{
  MacEditor editor;
  IColor color(200, 255, 0, 0);
  macos::ScriptedUser::PrepareColorChoice(RGBColor{32768, 65535, 0});
  EXPECT_TRUE(editor.surface->PromptForColor(&color, const_cast<char*>("Pick")));
  ASSERT_EQ(macos::ScriptedUser::ShownColorPickers().size(), 1u);
  const auto& shown = macos::ScriptedUser::ShownColorPickers()[0];
  EXPECT_EQ(shown.start.red, 65535);
  EXPECT_EQ(shown.start.green, 0);
  EXPECT_EQ(shown.prompt, "Select Color");
  // 32768 / 65535 x 255 is about 127.502, which truncates to 127; rounding would give 128. The
  // picker has no alpha, so the 200 given at the start must come through untouched.
  EXPECT_EQ(color.red, 127);
  EXPECT_EQ(color.green, 255);
  EXPECT_EQ(color.blue, 0);
  EXPECT_EQ(color.alpha, 200);
  // The one prepared choice was used up by the first call, so this one is cancelled: the answer is
  // false and the colour keeps its earlier value.
  EXPECT_FALSE(editor.surface->PromptForColor(&color, nullptr)) << "cancelled";
  EXPECT_EQ(color.red, 127);
}

// The text "http" anywhere in the string makes it a web address, even in a file name, so
// "/tmp/http-notes.txt" is opened as it stands. A path without it becomes a file URL. The address
// with a space yields no URL and so is missing from the opened list.
TEST_F(MacServices, OpenURLTakesAnythingWithHttpAsAWebAddress)
{
  MacEditor editor;
  EXPECT_TRUE(editor.surface->OpenURL("https://kevo.example/q", nullptr, nullptr, nullptr));
  EXPECT_TRUE(editor.surface->OpenURL("/tmp/http-notes.txt", nullptr, nullptr, nullptr));
  EXPECT_TRUE(editor.surface->OpenURL("/tmp/notes.txt", nullptr, nullptr, nullptr));
  EXPECT_FALSE(editor.surface->OpenURL("http://a b", nullptr, nullptr, nullptr)) << "no URL of it";
  EXPECT_EQ(macos::ScriptedUser::OpenedURLs(),
            (std::vector<std::string>{"https://kevo.example/q", "/tmp/http-notes.txt", "file:///tmp/notes.txt"}));
}

// The position is remembered by the hide that found the cursor shown, also when hiding
// failed; showing puts the cursor back there.
TEST_F(MacServices, HiddenCursorIsShownAgainWhereItWas)
{
  MacEditor editor;
  WindowRef window = editor.MakeWindow(EditorWindow());
  editor.surface->ShowMouseCursor();
  EXPECT_EQ(macos::ScriptedUser::CursorMoveCount(), 0) << "nothing hidden";

  macos::ScriptedUser::PostMouseMoved(window, HIPoint{10, 20});
  // The failed hide leaves the level at 0, so the cursor still counts as shown and the next hide
  // stores a new position, (30, 40) in place of (10, 20).
  macos::ScriptedUser::SetCursorHideFails(true);
  editor.surface->HideMouseCursor();
  EXPECT_EQ(macos::ScriptedUser::CursorHideLevel(), 0);
  macos::ScriptedUser::SetCursorHideFails(false);
  macos::ScriptedUser::PostMouseMoved(window, HIPoint{30, 40});
  editor.surface->HideMouseCursor();
  EXPECT_EQ(macos::ScriptedUser::CursorHideLevel(), 1);
  // The mouse moves on while the cursor is hidden. The third hide must neither call the system
  // again nor store (50, 60), or the cursor would come back in the wrong place.
  macos::ScriptedUser::PostMouseMoved(window, HIPoint{50, 60});
  editor.surface->HideMouseCursor();
  EXPECT_EQ(macos::ScriptedUser::CursorHideCallCount(), 2) << "already hidden";

  editor.surface->ShowMouseCursor();
  EXPECT_EQ(macos::ScriptedUser::CursorHideLevel(), 0);
  const CGPoint at = macos::ScriptedUser::MouseLocation();
  EXPECT_EQ(at.x, 100 + 30) << "the window's content starts at (100, 100)";
  EXPECT_EQ(at.y, 100 + 40);
  // A second show finds nothing hidden, so the count of cursor moves stays at 1.
  editor.surface->ShowMouseCursor();
  EXPECT_EQ(macos::ScriptedUser::CursorMoveCount(), 1);
}

TEST_F(MacServices, UserFoldersLieUnderHome)
{
  MacEditor editor;
  const std::string home = std::getenv("HOME");
  WDL_String desktop, support;
  editor.surface->DesktopPath(&desktop);
  editor.surface->AppSupportPath(&support, true);
  EXPECT_EQ(std::string(desktop.Get()), home + "/Desktop");
  EXPECT_EQ(std::string(support.Get()), home + "/Library/Application Support");
  WDL_String clip("keep");
  // When there is no text to give, the answer is false and the caller's string keeps what it held.
  EXPECT_FALSE(editor.surface->GetTextFromClipboard(&clip));
  EXPECT_STREQ(clip.Get(), "keep");
}

// The module is loaded once for the suite and let go after its last test, so the lookups by bundle
// id run while it is loaded.
class MacBundlePaths : public MacTest
{
protected:
  // A failed load leaves the holder empty instead of stopping the suite; the test checks for that
  // before it uses the bundle.
  static void SetUpTestSuite() { bundle.reset(dlopen(MAC_TEST_BUNDLE_MODULE, RTLD_NOW)); }
  static void TearDownTestSuite() { bundle.reset(); }
  static LoadedModule bundle;
};

LoadedModule MacBundlePaths::bundle;

TEST_F(MacBundlePaths, PluginPathIsTheBundlesFolderWithASlash)
{
  ASSERT_TRUE(bundle);
  MacEditor editor;
  editor.surface->bundleId.Set(MAC_TEST_BUNDLE_ID);
  WDL_String plugin, host;
  editor.surface->PluginPath(&plugin);
  editor.surface->HostPath(&host);
  const std::string module = MAC_TEST_BUNDLE_MODULE;
  // Cuts the module's path in front of the bundle, so "/b/MacTestImages.bundle/x" gives "/b", and
  // the plug-in path expected below is "/b/".
  const std::string bundleDir = module.substr(0, module.find("/MacTestImages.bundle/"));
  EXPECT_EQ(std::string(plugin.Get()), bundleDir + "/");
  EXPECT_EQ(std::string(host.Get()), module);

  // With an id that belongs to no bundle both calls leave their output alone, so one string can
  // serve to check the two.
  editor.surface->bundleId.Set("com.kevo.nobundle");
  WDL_String untouched("keep");
  editor.surface->PluginPath(&untouched);
  editor.surface->HostPath(&untouched);
  EXPECT_STREQ(untouched.Get(), "keep");
}

TEST_F(CocoaServices, FrameRateTransparencyAndCursorActOnTheCocoaViewOnly)
{
  editor.surface->SetWindowTransparency(128);
  EXPECT_FLOAT_EQ(static_cast<float>(cocoa->Child()->alphaValue()), 128.0f / 255.0f);
  EXPECT_FALSE(cocoa->Child()->isOpaque());

  editor.surface->SetMCursor(1);
  NSCursor* resize = NSCursor::currentCursor();
  // Stops the test here if the arrow is still set, since the checks below read the bitmap of a
  // cursor the surface built itself.
  ASSERT_NE(resize, NSCursor::arrowCursor());
  EXPECT_EQ(resize->hotSpot().x, 8);
  EXPECT_EQ(resize->hotSpot().y, 8);
  ASSERT_EQ(resize->image()->representations().size(), 1u);
  NSBitmapImageRep* rep = resize->image()->representations()[0];
  EXPECT_EQ(rep->pixelsWide(), 16);
  // Two samples of 8 bits a pixel, white and alpha, make 16 bits, and 16 pixels of 2 bytes make a
  // row of 32 bytes.
  EXPECT_EQ(rep->bytesPerRow(), 32);
  EXPECT_EQ(rep->bitsPerPixel(), 16);
  const unsigned char* samples = rep->bitmapData();
  // White and alpha of a pixel, as one number: white x 256 + alpha.
  const auto at = [samples](int x, int y) { return samples[y * 32 + 2 * x] * 256 + samples[y * 32 + 2 * x + 1]; };
  // The values read as white x 256 + alpha: 255 is opaque black, 65535 opaque white, and 65416 =
  // 255 x 256 + 136 is white with an alpha of 136.
  EXPECT_EQ(at(2, 2), 255) << "the black line";
  EXPECT_EQ(at(13, 13), 255);
  EXPECT_EQ(at(3, 2), 65535) << "its white edge";
  EXPECT_EQ(at(0, 0), 65416) << "the half-opaque rim";
  EXPECT_EQ(at(15, 0), 0) << "clear";
  editor.surface->SetMCursor(1);
  EXPECT_EQ(NSCursor::currentCursor(), resize) << "built once";
  // A cursor number the surface does not know leaves the current cursor in place, whereas 0 brings
  // back the arrow.
  editor.surface->SetMCursor(7);
  EXPECT_EQ(NSCursor::currentCursor(), resize);
  editor.surface->SetMCursor(0);
  EXPECT_EQ(NSCursor::currentCursor(), NSCursor::arrowCursor());
}

TEST_F(MacServices, CocoaSettingsDoNothingWithTheCarbonView)
{
  MacEditor editor;
  editor.Attach();
  editor.Open(EditorWindow());
  // Both counts are taken after the view is open and compared as differences, because opening it
  // installs a timer of its own.
  const long sets = NSCursor::setCount();
  const size_t timers = macos::InstalledTimerCount();
  editor.surface->UpdateFPS(30);
  editor.surface->SetWindowTransparency(10);
  editor.surface->SetMCursor(0);
  EXPECT_EQ(editor.surface->FPS(), MacEditor::kFps);
  EXPECT_EQ(NSCursor::setCount(), sets);
  EXPECT_EQ(macos::InstalledTimerCount(), timers);
}
}  // namespace

namespace
{
// A surface with tooltips switched on, as a plug-in's own surface class would have them.
class TooltipSurface : public IGraphicsMac
{
public:
  using IGraphicsMac::IGraphicsMac;
  void EnableTooltips() { enableTooltips = true; }
};

class TooltipControl : public RecordingControl
{
public:
  TooltipControl(IPlugBase* plug, IRECT rect, const char* text) : RecordingControl(plug, rect, COLOR_RED)
  {
    tooltip.Set(text);
  }
  void HideIt() { hidden = true; }
};

// Each shown control with a target gets a tooltip rectangle in view coordinates; the
// text asked for is that of the control under the mouse as the surface tracks it, which
// with mouse-over handling off is none.
TEST_F(MacServices, TooltipRectanglesForShownControls)
{
  TestPlug plug(1);
  auto* surface = new TooltipSurface(&plug, MacEditor::kWidth, MacEditor::kHeight, MacEditor::kFps);
  surface->EnableTooltips();
  surface->AttachControl(new TooltipControl(&plug, IRECT(10, 20, 30, 40), "first"));
  auto* hidden = new TooltipControl(&plug, IRECT(50, 50, 60, 60), "hidden");
  hidden->HideIt();
  surface->AttachControl(hidden);
  surface->AttachControl(new TooltipControl(&plug, IRECT(0, 0, 0, 0), "no target"));
  plug.AttachGraphics(surface);
  WindowRef host = macos::CreateHostWindow(EditorWindow());
  surface->AttachSubWindow(host);
  RunCurrentEventLoop(CocoaEditor::kChildFrontDelay);
  const auto& tips = surface->GetCocoaView()->toolTipRects();
  ASSERT_EQ(tips.size(), 1u);
  // The edges count as inside, so 10 to 30 is 21 points wide and 20 to 40 is 21 high. Cocoa
  // measures from the bottom: 296 - (20 + 21) = 255.
  EXPECT_TRUE(NSEqualRects(tips[0].rect, NSMakeRect(10, 255, 21, 21)));
  EXPECT_EQ(tips[0].owner, surface->GetCocoaView());
  macos::ScriptedUser::PostMouseMoved(ChildOf(surface->GetHostWindow())->windowRef(), HIPoint{15, 30});
  macos::RunUntilIdle();
  // The point (15, 30) lies in the first rectangle, so a tooltip is asked for and exists; it is
  // its text that is empty.
  ASSERT_NE(macos::ScriptedUser::CurrentToolTip(), nullptr);
  EXPECT_EQ(*macos::ScriptedUser::CurrentToolTip(), "");
  surface->RemoveSubWindow();
  DisposeWindow(host);
}
}  // namespace
