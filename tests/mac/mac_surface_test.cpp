// The Mac editor surface: the copy of the back buffer into the window (doubled on
// high-resolution screens), the colour space, images from the bundle, views opened and
// closed, and the texts and answers that need no view.
#include <dlfcn.h>

#include <memory>
#include <string>

#include "CaseNames.h"
#include "IGraphicsCarbon.h"
#include "LoadedModule.h"
#include "MacEditor.h"
#include "lice.h"
#include "lice_png.h"

namespace
{
// Fills its rectangle with a pattern in which every pixel differs from its neighbours, so
// that a copy shifted or scaled by one pixel shows.
class PatternControl : public IControl
{
public:
  PatternControl(IPlugBase* plug, IRECT rect) : IControl(plug, rect) {}
  // Works on the whole rectangle whatever part is dirty, stepping rows by the bitmap's row span,
  // which may exceed its width. Pixel (1, 2) gets red 1, green 2 and blue 7 + 6 = 13. The
  // rectangle must lie within the bitmap, as nothing is clipped here.
  bool Draw(IGraphics* g) override
  {
    LICE_IBitmap* bitmap = g->GetDrawBitmap();
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x)
        bitmap->getBits()[y * bitmap->getRowSpan() + x] = LICE_RGBA(x & 255, y & 255, (x * 7 + y * 3) & 255, 255);
    return true;
  }
};

// A pattern editor of the given size, opened in a window that holds it.
struct PatternEditor
{
  // The control covers the whole surface and is added before the surface is attached to the
  // plug-in, so the first paint already carries the pattern in every pixel.
  explicit PatternEditor(int width = MacEditor::kWidth, int height = MacEditor::kHeight) : editor(1, width, height)
  {
    editor.surface->AttachControl(new PatternControl(editor.plug.get(), IRECT(0, 0, width, height)));
    editor.Attach();
  }
  // A windowWidth of 0 stands for the surface's own width, so the window fits exactly. Another
  // value leaves room beside the editor, which the centring test relies on; the height always
  // follows the surface.
  WindowRef Open(bool composited, double scale, SInt16 windowWidth = 0)
  {
    macos::WindowDescription description = EditorWindow(composited, scale);
    description.width = windowWidth ? windowWidth : editor.surface->Width();
    description.height = static_cast<SInt16>(editor.surface->Height());
    return editor.Open(description);
  }
  MacEditor editor;
};

// Whether the window's device pixels from column x0 on show the back buffer, each of its
// pixels as a scale x scale block (colour only: the window has no alpha of the editor's).
::testing::AssertionResult ShowsBackBuffer(WindowRef window, IGraphics& surface, int scale, int x0 = 0)
{
  LICE_IBitmap* back = surface.GetDrawBitmap();
  const macos::WindowPixels pixels = macos::GetWindowPixels(window);
  // The size is checked first so that the loops below stay inside the window's pixels; a window
  // that is too small is reported as a failure with its measures.
  if (pixels.width < x0 + back->getWidth() * scale || pixels.height < back->getHeight() * scale)
    return ::testing::AssertionFailure() << "window of " << pixels.width << " x " << pixels.height;
  for (int y = 0; y < back->getHeight() * scale; ++y)
    for (int x = 0; x < back->getWidth() * scale; ++x)
    {
      // Integer division maps a device pixel back to its editor pixel: at scale 2 the device
      // columns 6 and 7 both read column 3. The row span counts pixels here, while the window's
      // rows below are stepped in bytes, four to a pixel.
      const LICE_pixel p = back->getBits()[(y / scale) * back->getRowSpan() + x / scale];
      const uint8_t* w = pixels.data + y * pixels.rowBytes + (x0 + x) * 4;
      // The window's bytes run red, green, blue, and the first difference ends the comparison, so
      // the message names the topmost wrong pixel, leftmost in its row.
      if (w[0] != LICE_GETR(p) || w[1] != LICE_GETG(p) || w[2] != LICE_GETB(p))
        return ::testing::AssertionFailure() << "device pixel (" << x0 + x << ", " << y << ")";
    }
  return ::testing::AssertionSuccess();
}

class MacSurface : public MacTest
{};

struct CopyCase
{
  const char* name;
  bool composited;
  double scale;
  // The whole-number factor the copy must use, which is also the block size passed to
  // ShowsBackBuffer.
  int pixelsPerEditorPixel;
  int doubledBytes;  // the doubling buffer's size after a paint
};

// GoogleTest finds this by argument-dependent lookup and names a failing case with it; otherwise
// it would print the raw bytes of the struct.
void PrintTo(const CopyCase& c, std::ostream* os)
{
  *os << (c.composited ? "composited" : "not composited") << ", scale " << c.scale;
}

class MacSurfaceCopy : public MacSurface, public ::testing::WithParamInterface<CopyCase>
{};

// The buffer's size is read after a paint, as doubling happens while painting. The paint count is
// checked first, so that a window that was not painted shows up as such and not just as wrong
// pixels.
TEST_P(MacSurfaceCopy, PaintShowsTheWholeBackBufferExactly)
{
  const CopyCase c = GetParam();
  PatternEditor pattern;
  WindowRef window = pattern.Open(c.composited, c.scale);
  MacEditor::Tick();
  EXPECT_GT(macos::PaintCount(window), 0);
  EXPECT_TRUE(ShowsBackBuffer(window, *pattern.editor.surface, c.pixelsPerEditorPixel));
  EXPECT_EQ(pattern.editor.surface->DoubledPixels().GetSize(), c.doubledBytes);
}

INSTANTIATE_TEST_SUITE_P(Screens, MacSurfaceCopy,
                         ::testing::Values(CopyCase{"Composited", true, 1.0, 1, 0},
                                           CopyCase{"NotComposited", false, 1.0, 1, 0},
                                           CopyCase{"CompositedScale2", true, 2.0, 2, 296 * 624 * 8 + 32},
                                           CopyCase{"NotCompositedScale2", false, 2.0, 2, 296 * 624 * 8 + 32}),
                         CaseName());

// Twice the width goes up to the next multiple of four: 311 gives 622 and so 624, 312 gives 624 as
// it is, 313 gives 626 and so 628. The pixel check then shows that the padding does not end up in
// the picture.
TEST_F(MacSurface, DoubledRowsAreRoundedUpToFourPixels)
{
  const struct
  {
    int width, rowPixels;
  } cases[] = {{311, 624}, {312, 624}, {313, 628}};
  for (const auto& c : cases)
  {
    PatternEditor pattern(c.width);
    WindowRef window = pattern.Open(true, 2.0);
    MacEditor::Tick();
    EXPECT_EQ(pattern.editor.surface->DoubledPixels().GetSize(), MacEditor::kHeight * c.rowPixels * 8 + 32) << c.width;
    EXPECT_TRUE(ShowsBackBuffer(window, *pattern.editor.surface, 2)) << c.width;
  }
}

// The limit itself does not count: 1.9 is still copied one to one and 1.95 is doubled. Only the
// buffer's size is looked at, since 1.95 is no whole number of device pixels for ShowsBackBuffer.
TEST_F(MacSurface, OnlyScalesAboveOnePointNineDouble)
{
  const struct
  {
    double scale;
    bool doubled;
  } cases[] = {{1.0, false}, {1.9, false}, {1.95, true}, {2.0, true}};
  for (const auto& c : cases)
  {
    PatternEditor pattern;
    pattern.Open(true, c.scale);
    MacEditor::Tick();
    EXPECT_EQ(pattern.editor.surface->DoubledPixels().GetSize() > 0, c.doubled) << c.scale;
  }
}

// Left over in a window without compositing, the port's extra width is split evenly.
TEST_F(MacSurface, NonCompositedPortCentresTheEditor)
{
  PatternEditor pattern;
  // The port is 400 wide and the editor 312, so (400 - 312) / 2 = 44 columns remain on either
  // side.
  WindowRef window = pattern.Open(false, 1.0, 400);
  MacEditor::Tick();
  EXPECT_TRUE(ShowsBackBuffer(window, *pattern.editor.surface, 1, 44));
  const macos::PixelRGBA white{255, 255, 255, 255};
  // Columns 43 and 356 are the last before and the first after the editor, which holds 44 to 355;
  // both must still show the window's white.
  EXPECT_EQ(macos::ReadWindowPixel(window, 43, 100), white);
  EXPECT_EQ(macos::ReadWindowPixel(window, 44 + 312, 100), white);
}

// The colour space is made on the way to the screen, so a draw with nowhere to copy to answers
// false and leaves it null.
TEST_F(MacSurface, DrawWithoutAViewCopiesNothing)
{
  PatternEditor pattern;
  IRECT all(0, 0, MacEditor::kWidth, MacEditor::kHeight);
  EXPECT_FALSE(pattern.editor.surface->Draw(&all));
  EXPECT_EQ(pattern.editor.surface->GetColorSpace(), nullptr);
}

// The version is in the system's hexadecimal form, 0x1068 for 10.6.8 and 0x1070 for 10.7. The
// platform space is used from 10.7 on, and a failed version query or a missing display profile
// falls back to device RGB.
TEST_F(MacSurface, ColourSpaceFollowsTheSystemVersion)
{
  const struct
  {
    SInt32 version;
    bool gestaltFails;
    bool profileAvailable;
    macos::ColorSpaceModel model;
  } cases[] = {{0x1068, false, true, macos::ColorSpaceModel::DeviceRGB},
               {0x1070, false, true, macos::ColorSpaceModel::Platform},
               {0x1090, false, true, macos::ColorSpaceModel::Platform},
               {0x1070, false, false, macos::ColorSpaceModel::DeviceRGB},
               {0x1070, true, true, macos::ColorSpaceModel::DeviceRGB}};
  for (const auto& c : cases)
  {
    macos::SetSystemVersion(c.version);
    macos::SetGestaltFails(c.gestaltFails);
    macos::SetSystemProfileAvailable(c.profileAvailable);
    // Counted before the inner block, whose end destroys the editor, so the comparison after it
    // shows that the surface gave its colour space back.
    const long colourSpaces = macos::LiveObjectCount(macos::ObjectKind::ColorSpace);
    {
      PatternEditor pattern;
      pattern.Open(true, 1.0);
      MacEditor::Tick();
      CGColorSpaceRef made = pattern.editor.surface->GetColorSpace();
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(macos::GetColorSpaceModel(made), c.model) << std::hex << c.version;
      // The profile is needed just while the colour space is being made, so it must be closed
      // again by the end of the paint.
      EXPECT_EQ(macos::OpenProfileCount(), 0);
      macos::InvalidateWindow(pattern.editor.window);
      MacEditor::Tick();
      // The second paint has to reuse the same object; a new one each time would change the
      // pointer or leave spaces behind.
      EXPECT_EQ(pattern.editor.surface->GetColorSpace(), made);
    }
    EXPECT_EQ(macos::LiveObjectCount(macos::ObjectKind::ColorSpace), colourSpaces);
  }
}

TEST_F(MacSurface, PaintsReleaseTheImagesTheyMake)
{
  PatternEditor pattern;
  pattern.Open(true, 2.0);
  // One paint goes ahead of the counting, so that whatever the first paint makes and keeps is part
  // of the baseline and the three later ones must add nothing.
  MacEditor::Tick();
  const long images = macos::LiveObjectCount(macos::ObjectKind::Image);
  const long providers = macos::LiveObjectCount(macos::ObjectKind::DataProvider);
  for (int i = 0; i < 3; ++i)
  {
    macos::InvalidateWindow(pattern.editor.window);
    MacEditor::Tick();
  }
  EXPECT_EQ(macos::LiveObjectCount(macos::ObjectKind::Image), images);
  EXPECT_EQ(macos::LiveObjectCount(macos::ObjectKind::DataProvider), providers);
}

// "Cocoa GUI" is the answer whenever no Carbon view is open, so it is also what a surface without
// a view gives, before opening and again after closing.
TEST_F(MacSurface, GuiApiNamesTheOpenView)
{
  MacEditor none;
  none.Attach();
  EXPECT_STREQ(none.surface->GetGUIAPI(), "Cocoa GUI");
  MacEditor composited;
  composited.Attach();
  composited.Open(EditorWindow(true));
  EXPECT_STREQ(composited.surface->GetGUIAPI(), "Carbon Composited GUI");
  MacEditor plain;
  plain.Attach();
  plain.Open(EditorWindow(false));
  EXPECT_STREQ(plain.surface->GetGUIAPI(), "Carbon Non-Composited GUI");
  EXPECT_TRUE(plain.surface->WindowIsOpen());
  plain.surface->CloseWindow();
  EXPECT_FALSE(plain.surface->WindowIsOpen());
  EXPECT_STREQ(plain.surface->GetGUIAPI(), "Cocoa GUI");
}

TEST_F(MacSurface, OpeningAgainRemovesTheOldViewFirst)
{
  MacEditor editor;
  RecordingControl* control = editor.AddControl(IRECT(0, 0, 50, 50), COLOR_RED);
  editor.Attach();
  const size_t timers = macos::InstalledTimerCount();
  WindowRef first = editor.Open(EditorWindow());
  ControlRef firstPane = editor.surface->GetCarbonView()->GetView();
  EXPECT_EQ(macos::InstalledTimerCount(), timers + 1);
  WindowRef second = macos::CreateHostWindow(EditorWindow());
  // The surface holds one view at a time. Opening on a second window gives a new pane, and the
  // timer count staying at one more than at the start shows that the old view's timer went with
  // it.
  EXPECT_NE(editor.surface->OpenWindow(second, nullptr, 0, 0), firstPane);
  EXPECT_EQ(macos::InstalledTimerCount(), timers + 1);
  // The first window still exists but has lost its pane, so a click there must not reach the
  // control.
  macos::ScriptedUser::PostClick(first, HIPoint{10, 10});
  macos::RunUntilIdle();
  EXPECT_TRUE(control->calls.empty());
  macos::ScriptedUser::PostClick(second, HIPoint{10, 10});
  macos::RunUntilIdle();
  // One click makes two calls, the press and the release.
  EXPECT_EQ(control->calls.size(), 2u);
  editor.surface->CloseWindow();
  EXPECT_EQ(macos::InstalledTimerCount(), timers);
  // This window was made here and not through the editor's Open, so the test disposes of it
  // itself, after the view in it is closed.
  DisposeWindow(second);
}

// Resizing takes the window's content and the pane along; the answer is whether the plug-in
// took the size and the pane followed.
TEST_F(MacSurface, ResizeTakesTheWindowAndThePaneAlong)
{
  MacEditor editor;
  editor.Attach();
  editor.Open(EditorWindow());
  Rect before{};
  GetWindowBounds(editor.window, kWindowContentRgn, &before);
  // One call has to bring three sizes into step: the window's content, the pane and the back
  // buffer. The window's top-left corner stays, so it grows to the right and downwards.
  EXPECT_TRUE(editor.surface->Resize(400, 320, 1));
  Rect after{};
  GetWindowBounds(editor.window, kWindowContentRgn, &after);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(after.right - after.left, 400);
  EXPECT_EQ(after.bottom - after.top, 320);
  HIRect frame{};
  HIViewGetFrame(editor.surface->GetCarbonView()->GetView(), &frame);
  EXPECT_EQ(frame.size.width, 400);
  EXPECT_EQ(frame.size.height, 320);
  EXPECT_EQ(editor.surface->GetDrawBitmap()->getWidth(), 400);
}

// The block ends without CloseWindow, so removing the timer is left to the destructors; a timer
// that stayed would later fire for a surface that is gone.
TEST_F(MacSurface, DestroyingTheSurfaceClosesItsView)
{
  const size_t timers = macos::InstalledTimerCount();
  {
    MacEditor editor;
    editor.Attach();
    editor.Open(EditorWindow());
    EXPECT_EQ(macos::InstalledTimerCount(), timers + 1);
  }
  EXPECT_EQ(macos::InstalledTimerCount(), timers);
}

// The core deletes the surface after the plug-in's own parts: a press held in the open view
// then is dropped without a call to the plug-in's host hooks, which are gone.
TEST_F(MacSurface, SurfaceGoingWithItsPlugInDuringAPressCallsNoHook)
{
  auto editor = std::make_unique<MacEditor>();
  editor->plug->GetParam(0)->InitDouble("Gain", 0.0, 0.0, 1.0, 0.01, "", "", 1.0);
  editor->AddControl(IRECT(0, 0, 50, 50), COLOR_RED, 0);
  editor->Attach();
  editor->Open(EditorWindow());
  macos::ScriptedUser::PostMouseDown(editor->window, editor->At(10, 10));
  macos::RunUntilIdle();
  ASSERT_EQ(editor->plug->events.size(), 1u);
  const size_t timers = macos::InstalledTimerCount();
  editor.reset();
  EXPECT_EQ(macos::InstalledTimerCount(), timers - 1);
}

TEST_F(MacSurface, PopupWithoutAViewReleasesTheCaptureAndChoosesNothing)
{
  MacEditor editor;
  editor.AddControl(IRECT(0, 0, 50, 50), COLOR_RED);
  editor.Attach();
  editor.Open(EditorWindow());
  // The button goes down and is not let go, so the control holds the capture when the pop-up is
  // asked for.
  macos::ScriptedUser::PostMouseDown(editor.window, editor.At(10, 10));
  macos::RunUntilIdle();
  ASSERT_EQ(editor.surface->GetMouseCapture(), 1);
  editor.surface->CloseWindow();
  IPopupMenu menu;
  menu.AddItem("one");
  IRECT rect(0, 0, 50, 50);
  // An answer lies ready on purpose: a menu that was shown would give a choice, so the null result
  // means that no menu came up, not that it was dismissed.
  macos::ScriptedUser::PrepareMenuChoice({1});
  EXPECT_EQ(editor.surface->CreateIPopupMenu(&menu, &rect), nullptr);
  EXPECT_EQ(editor.surface->GetMouseCapture(), -1);
  EXPECT_TRUE(macos::ScriptedUser::ShownPopUps().empty());
}

// A row gives the buttons of one type and how one response to them is answered. Type 9 has no
// buttons of its own and falls back to a single OK, and closing the box without a button answers
// 0.
TEST_F(MacSurface, MessageBoxButtonsAndAnswers)
{
  const struct
  {
    int type;
    const char* defaultButton;
    const char* alternateButton;  // null: none
    const char* otherButton;
    CFOptionFlags response;
    int answer;
  } cases[] = {{0, "OK", nullptr, nullptr, kCFUserNotificationDefaultResponse, 1},
               {9, "OK", nullptr, nullptr, kCFUserNotificationDefaultResponse, 1},
               {1, "OK", "Cancel", nullptr, kCFUserNotificationAlternateResponse, 7},
               {3, "Yes", "No", "Cancel", kCFUserNotificationOtherResponse, 2},
               {4, "Yes", "No", nullptr, kCFUserNotificationCancelResponse, 0}};
  MacEditor editor;
  editor.Attach();
  for (const auto& c : cases)
  {
    // Clears the records of the previous case, so that exactly one alert is expected below, and
    // the reset has to come before the response is prepared or it would wipe it.
    macos::ScriptedUser::Reset();
    macos::ScriptedUser::PrepareAlertResponse(c.response);
    EXPECT_EQ(editor.surface->ShowMessageBox("The text", "Caption", c.type), c.answer) << c.type;
    ASSERT_EQ(macos::ScriptedUser::ShownAlerts().size(), 1u);
    const macos::ScriptedUser::AlertRecord& shown = macos::ScriptedUser::ShownAlerts()[0];
    EXPECT_EQ(shown.header, "Caption");
    EXPECT_EQ(shown.message, "The text");
    EXPECT_EQ(shown.flags, kCFUserNotificationNoteAlertLevel);
    EXPECT_EQ(shown.defaultButton, c.defaultButton);
    EXPECT_EQ(shown.hasAlternateButton, c.alternateButton != nullptr);
    // The label is compared only if the case has one, since a string must not be compared with a
    // null pointer.
    if (c.alternateButton)
    {
      EXPECT_EQ(shown.alternateButton, c.alternateButton);
    }
    EXPECT_EQ(shown.hasOtherButton, c.otherButton != nullptr);
    if (c.otherButton)
    {
      EXPECT_EQ(shown.otherButton, c.otherButton);
    }
  }
}

// The image tests' bundle, loaded for the whole suite.
class MacImages : public MacTest
{
protected:
  static void SetUpTestSuite() { bundle.reset(dlopen(MAC_TEST_BUNDLE_MODULE, RTLD_NOW)); }
  // Unloads when the suite ends and not when the static holder is destroyed at program exit.
  static void TearDownTestSuite() { bundle.reset(); }
  static LoadedModule bundle;
};

LoadedModule MacImages::bundle;

// The folder part of a name is ignored, and base name and type match in upper or lower case. The
// type must still be that of a PNG, so "knob.jpg" and a bare "knob" load nothing, as do a null
// name, a null bundle id and an unknown one.
TEST_F(MacImages, PngResourcesAreFoundByBaseNameAndType)
{
  ASSERT_TRUE(bundle) << dlerror();
  std::unique_ptr<LICE_IBitmap> source(LICE_LoadPNG(QUORLIN_SOURCE_DIR "/plugin/resources/img/knob.png", nullptr));
  ASSERT_TRUE(source);
  std::unique_ptr<LICE_IBitmap> switchSource(
      LICE_LoadPNG(QUORLIN_SOURCE_DIR "/plugin/resources/img/switch.png", nullptr));
  const struct
  {
    const char* bundleId;
    const char* name;
    LICE_IBitmap* like;  // null: nothing loads
  } cases[] = {{MAC_TEST_BUNDLE_ID, "resources/img/knob.png", source.get()},
               {MAC_TEST_BUNDLE_ID, "knob.png", source.get()},
               {MAC_TEST_BUNDLE_ID, "resources/img/knob.PNG", source.get()},
               {MAC_TEST_BUNDLE_ID, "resources/img/knob.Png", source.get()},
               {MAC_TEST_BUNDLE_ID, "KNOB.PNG", source.get()},
               {MAC_TEST_BUNDLE_ID, "resources/img/knob.jpg", nullptr},
               {MAC_TEST_BUNDLE_ID, "resources/img/knob", nullptr},
               {MAC_TEST_BUNDLE_ID, "png", switchSource.get()},
               {MAC_TEST_BUNDLE_ID, "resources/img/missing.png", nullptr},
               {MAC_TEST_BUNDLE_ID, nullptr, nullptr},
               {"com.kevo.nobundle", "knob.png", nullptr},
               {nullptr, "knob.png", nullptr}};
  for (const auto& c : cases)
  {
    // The null name is given a printable label, because a std::string cannot be made from a null
    // pointer.
    const std::string label = c.name ? c.name : "(null)";
    std::unique_ptr<LICE_IBitmap> loaded(LoadImgFromResourceOSX(c.bundleId, c.name));
    // Stops at the first case that loads when it should not or the reverse; after this line a null
    // image is an expected one and is skipped.
    ASSERT_EQ(loaded != nullptr, c.like != nullptr) << label;
    if (!loaded) continue;
    EXPECT_EQ(loaded->getWidth(), c.like->getWidth()) << label;
    EXPECT_EQ(loaded->getHeight(), c.like->getHeight()) << label;
    EXPECT_EQ(loaded->getBits()[0], c.like->getBits()[0]) << label;
  }
  // The test sets up no pool itself, so objects the loader autoreleases must fall into a pool that
  // is in place by then.
  EXPECT_EQ(macos::AutoreleasedWithoutPoolCount(), 0);
}

TEST_F(MacImages, SurfaceLoadsFromItsBundle)
{
  ASSERT_TRUE(bundle) << dlerror();
  MacEditor editor;
  // The bundle id is not set yet, so nothing can be found. Once it is, the same name loads even
  // with the number 0, which shows that the image is looked up by name.
  std::unique_ptr<LICE_IBitmap> none(editor.surface->OSLoadBitmap(102, "resources/img/fader.png"));
  EXPECT_EQ(none, nullptr);
  editor.surface->bundleId.Set(MAC_TEST_BUNDLE_ID);
  std::unique_ptr<LICE_IBitmap> fader(editor.surface->OSLoadBitmap(0, "resources/img/fader.png"));
  ASSERT_NE(fader, nullptr);
  std::unique_ptr<LICE_IBitmap> source(LICE_LoadPNG(QUORLIN_SOURCE_DIR "/plugin/resources/img/fader.png", nullptr));
  EXPECT_EQ(fader->getWidth(), source->getWidth());
}
}  // namespace
