// Quorlin's editor: the surface its constructor lays out, with the images found through the
// bundle identifier of the bundle's Info.plist, and the editor shown in a host window while
// the host automates the plug-in.
#include "IGraphicsMac.h"
#include "IPeakMeterVert.h"
#include "IStockControls.h"
#include "LoadedModule.h"
#include "PlugConfig.h"
#include "HostWindow.h"
#include "PlugHost.h"
#include "lice_png.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

const std::string kBundleModule = std::string(QUORLIN_BUNDLE_PATH) + "/Contents/MacOS/Quorlin.so";
const std::string kImages = std::string(QUORLIN_SOURCE_DIR) + "/plugin/resources/img/";

std::unique_ptr<Quorlin> MakeQuorlin()
{
  return std::unique_ptr<Quorlin>(dynamic_cast<Quorlin*>(MakePlug()));
}

// The bundle is loaded, so that its identifier is known to the process, as when the host
// has loaded it.
class QuorlinEditor : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { bundle.reset(dlopen(kBundleModule.c_str(), RTLD_NOW)); }
  static void TearDownTestSuite() { bundle.reset(); }
  static LoadedModule bundle;
};

LoadedModule QuorlinEditor::bundle;

TEST_F(QuorlinEditor, ConstructorLaysOutTheEditorWithTheBundlesImages)
{
  ASSERT_TRUE(bundle) << dlerror();
  const std::unique_ptr<Quorlin> plug = MakeQuorlin();
  auto* gui = dynamic_cast<IGraphicsMac*>(plug->GetGUI());
  ASSERT_NE(gui, nullptr);
  EXPECT_STREQ(gui->bundleId.Get(), kPlugBundleId);
  EXPECT_EQ(gui->Width(), 312);
  EXPECT_EQ(gui->Height(), 296);
  EXPECT_EQ(gui->FPS(), 60);
  ASSERT_EQ(gui->NControls(), 11);
  ASSERT_NE(gui->GetDrawBitmap(), nullptr);

  std::unique_ptr<LICE_IBitmap> fader(LICE_LoadPNG((kImages + "fader.png").c_str(), nullptr));
  std::unique_ptr<LICE_IBitmap> modeSwitch(LICE_LoadPNG((kImages + "switch.png").c_str(), nullptr));
  ASSERT_TRUE(fader && modeSwitch);
  const int hf = fader->getHeight();
  EXPECT_NE(dynamic_cast<IPeakMeterVert*>(gui->GetControl(10)), nullptr);
  EXPECT_EQ(gui->GetControl(10)->GetRECT(), IRECT(205, 30 + hf / 2, 225, 280 - hf / 2));
  EXPECT_EQ(gui->GetControl(6)->GetRECT(), IRECT(240, 280, 275 + fader->getWidth(), 300));
  EXPECT_NE(dynamic_cast<ISwitchPopUpControl*>(gui->GetControl(1)), nullptr);
  EXPECT_EQ(gui->GetControl(1)->GetRECT(),
            IRECT(20, 200, 20 + modeSwitch->getWidth(), 200 + modeSwitch->getHeight() / 2));
  EXPECT_EQ(gui->GetControl(3)->ParamIdx(), Quorlin::kDry);
  EXPECT_EQ(gui->GetControl(7)->ParamIdx(), Quorlin::kThreshold);
}

// Rendering hands the meter reading to the editor's meter, which the next tick repaints.
class QuorlinEditorHosted : public PlugHost
{};

TEST_F(QuorlinEditorHosted, RenderingHandsTheMeterReadingToTheEditor)
{
  const int32_t instance = Create(44100, 512);
  IGraphics* gui = PlugOf(instance).GetGUI();
  ASSERT_NE(gui, nullptr);
  HostWindow window(gui);
  const std::vector<float> x(4410, 0.5f);
  Render(instance, StereoFloat{x, x}, 441);
  const double reading = MeterReading(instance);
  EXPECT_DOUBLE_EQ(gui->GetControl(10)->GetValue(), reading);
  const long paints = window.Paints();
  HostWindow::Tick();
  EXPECT_GT(window.Paints(), paints);
}

}  // namespace
