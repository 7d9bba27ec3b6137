// The editor's pictures: what quorlin-host writes at the end of each sonification mode is
// the window's pixels, and those equal the same editor drawn on the editor's test surface,
// pixel for pixel (doubled at a backing scale of 2), with the meter at its last reading.
#include "BundleTestSupport.h"
#include "CaseNames.h"
#include "CommandLine.h"
#include "EditorPictures.h"
#include "EditorWindow.h"
#include "TestSignal.h"

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace
{

using namespace bundletest;
using namespace editorpictures;
namespace fs = std::filesystem;

const auto* const environment = ::testing::AddGlobalTestEnvironment(new BundleEnvironment);

constexpr int kContinuous = 0;
constexpr int kClipping = 1;
constexpr double kDefaultMeterReading = 0.5;

struct Mode
{
  const char* picture;
  int sonificationType;
};
constexpr Mode kModes[] = {{"continuous-editor.png", kContinuous}, {"clipping-editor.png", kClipping}};

std::string quoted(const std::string& text)
{
  std::string result = "'";
  for (char c : text)
  {
    result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return result + "'";
}

void setSonificationType(const PlugInInstance& instance, int type)
{
  const int32_t control = instance.findControl("Sonification Type");
  ASSERT_NE(control, 0);
  setNumber(instance, control, type);
}

// The meter reading the host's instance ends a mode with: the same signal rendered the
// same way through an instance of the bundle.
double lastReadingOfTheDemo(int sonificationType)
{
  const TestSignal signal;
  auto instance = makeInstance(signal.audio().sampleRate(), CommandLine::kDefaultBlockSize);
  setSonificationType(*instance, sonificationType);
  renderAll(*instance, signal.audio(), CommandLine::kDefaultBlockSize);
  return instance->meterReading();
}

struct PictureCase
{
  const char* name;
  std::vector<std::string> arguments;
  int scale;
};

void PrintTo(const PictureCase& c, std::ostream* os)
{
  *os << c.name;
}

class HostEditorPictures : public ::testing::TestWithParam<PictureCase>
{
protected:
  void SetUp() override
  {
    char pattern[] = "/tmp/quorlin-host-pictures-XXXXXX";
    folder = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(folder); }

  int runHost(const std::vector<std::string>& arguments) const
  {
    std::string command = "cd " + quoted(folder.string()) + " && " + quoted(QUORLIN_HOST_PROGRAM) + " --bundle " +
                          quoted(QUORLIN_TEST_BUNDLE);
    for (const std::string& argument : arguments)
    {
      command += " " + quoted(argument);
    }
    command += " >/dev/null 2>&1 </dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path folder;
};

TEST_P(HostEditorPictures, EachModesPictureIsTheEditorOnTheTestSurface)
{
  const PictureCase& c = GetParam();
  ASSERT_EQ(runHost(c.arguments), 0);
  for (const Mode& mode : kModes)
  {
    Picture picture;
    ASSERT_TRUE(readPicture((folder / "quorlin-output" / mode.picture).string(), picture)) << mode.picture;
    const auto expected = drawnOnTestSurface(mode.sonificationType, lastReadingOfTheDemo(mode.sonificationType));
    EXPECT_TRUE(showsSurface(picture, *expected->surface, c.scale)) << mode.picture;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, HostEditorPictures,
    ::testing::Values(PictureCase{"Default", {}, 1}, PictureCase{"ScaleTwo", {"--editor-scale", "2"}, 2},
                      PictureCase{"NoCompositing", {"--no-compositing"}, 1},
                      PictureCase{"ScaleTwoNoCompositing", {"--editor-scale", "2", "--no-compositing"}, 2}),
    CaseName());

// The two modes' pictures differ where the mode switch is, so the comparison above sees
// the mode each instance was set to.
TEST(EditorPictures, TheModeShowsOnTheTestSurface)
{
  const auto continuous = drawnOnTestSurface(kContinuous, kDefaultMeterReading);
  const auto clipping = drawnOnTestSurface(kClipping, kDefaultMeterReading);
  EXPECT_NE(continuous->surface->PixelAt(30, 212), clipping->surface->PixelAt(30, 212));
}

class EditorWindowPicture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char pattern[] = "/tmp/quorlin-editor-window-XXXXXX";
    folder = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path folder;
};

// Rendered on the render thread while the loop paints, a signal that ends in antiphase
// leaves the meter far from where it starts; the picture taken after the render shows
// that last reading.
TEST_F(EditorWindowPicture, ShowsTheMetersLastReadingAfterTheRender)
{
  auto instance = makeInstance(kRate, kMaxBlock);
  setSonificationType(*instance, kContinuous);
  EditorWindow editor(*instance);
  std::string error;
  ASSERT_TRUE(editor.open(EditorWindowOptions(), error)) << error;
  const AudioBuffer input = joined(stereo(Relation::Identical, 1.0), stereo(Relation::Antiphase, 2.0));
  AudioBuffer output(2, input.frames(), kRate);
  RenderThread renderer(*instance, input, output, kMaxBlock);
  renderer.start();
  while (!renderer.isFinished())
  {
    EditorWindow::runEventLoop(1.0 / 60.0);
  }
  ASSERT_EQ(renderer.wait(), DIGI_OK);
  ASSERT_TRUE(editor.paintCurrentState(error)) << error;
  const std::string path = (folder / "editor.png").string();
  ASSERT_TRUE(editor.writePNG(path, error)) << error;
  Picture picture;
  ASSERT_TRUE(readPicture(path, picture));

  const double reading = instance->meterReading();
  ASSERT_LT(reading, 0.1);
  EXPECT_TRUE(showsSurface(picture, *drawnOnTestSurface(kContinuous, reading)->surface, 1));
  EXPECT_FALSE(showsSurface(picture, *drawnOnTestSurface(kContinuous, kDefaultMeterReading)->surface, 1));
}

TEST_F(EditorWindowPicture, NoPictureOfAClosedWindow)
{
  auto instance = makeInstance();
  EditorWindow editor(*instance);
  std::string error;
  ASSERT_TRUE(editor.open(EditorWindowOptions(), error)) << error;
  editor.close();
  EXPECT_FALSE(editor.isOpen());
  EXPECT_FALSE(editor.writePNG((folder / "closed.png").string(), error));
  EXPECT_NE(error.find("cannot write the editor's picture"), std::string::npos) << error;
  EXPECT_FALSE(editor.paintCurrentState(error));
}

}  // namespace
