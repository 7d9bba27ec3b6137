// The built bundle as a host finds it: the identity in Info.plist, the module with the
// library's exported entry points, and the editor's images among the resources.
#include "DigiHostApi.h"
#include "LoadedModule.h"
#include "PlugConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

const std::filesystem::path kBundle = QUORLIN_BUNDLE_PATH;

// An unopenable file gives an empty string rather than an error, so a missing plist shows up as
// failed searches in the caller.
std::string ReadFile(const std::filesystem::path& path)
{
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Bundle, InfoPlistCarriesTheIdentity)
{
  const std::string plist = ReadFile(kBundle / "Contents" / "Info.plist");
  // The searches work on raw text: key and value must stand on consecutive lines with one tab
  // before the value, so reformatting the plist fails the test even when its content is unchanged.
  EXPECT_NE(plist.find(std::string("<key>CFBundleIdentifier</key>\n\t<string>") + kPlugBundleId + "</string>"),
            std::string::npos);
  EXPECT_NE(plist.find("<key>CFBundleName</key>\n\t<string>Quorlin</string>"), std::string::npos);
  EXPECT_NE(plist.find(std::string("<key>CFBundleShortVersionString</key>\n\t<string>") + kPlugVersionText),
            std::string::npos);
  EXPECT_NE(plist.find("<key>CFBundleExecutable</key>\n\t<string>Quorlin.so</string>"), std::string::npos);
}

TEST(Bundle, HoldsTheEditorImages)
{
  for (const char* image : {"knob.png", "fader.png", "switch.png", "metermode.png"})
    EXPECT_TRUE(std::filesystem::is_regular_file(kBundle / "Contents" / "Resources" / image)) << image;
}

TEST(Bundle, ModuleLoadsDescribesAndRenders)
{
  const std::filesystem::path module = kBundle / "Contents" / "MacOS" / "Quorlin.so";
  // RTLD_NOW resolves the module's undefined symbols at load, so a missing dependency fails here
  // with a dlerror message instead of at a later call. RTLD_LOCAL keeps its symbols out of global
  // lookup, hence the fetch by name below.
  LoadedModule handle(dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL));
  ASSERT_NE(handle, nullptr) << dlerror();
  auto* load = EntryPoint<decltype(DigiLoad)>(handle.get(), "DigiLoad");
  auto* unload = EntryPoint<decltype(DigiUnload)>(handle.get(), "DigiUnload");
  auto* describe = EntryPoint<decltype(DigiDescribe)>(handle.get(), "DigiDescribe");
  auto* create = EntryPoint<decltype(DigiCreateInstance)>(handle.get(), "DigiCreateInstance");
  auto* render = EntryPoint<decltype(DigiRender)>(handle.get(), "DigiRender");
  auto* meter = EntryPoint<decltype(DigiGetMeterReading)>(handle.get(), "DigiGetMeterReading");
  ASSERT_TRUE(load && unload && describe && create && render && meter);

  ASSERT_EQ(load(), DIGI_OK);
  DigiPlugInInfo info{};
  ASSERT_EQ(describe(&info), DIGI_OK);
  EXPECT_STREQ(info.plugInName, kPlugName);
  EXPECT_STREQ(info.makerName, kPlugMfrName);

  int32_t instance = 0;
  ASSERT_EQ(create(0, 48000, 256, 0, &instance), DIGI_OK);
  std::vector<float> left(256, 0.25f), right(256, -0.25f), outL(256), outR(256);
  // The channels have opposite signs in every frame, which is what the zero reading at the end
  // rests on.
  float* inputs[2] = {left.data(), right.data()};
  float* outputs[2] = {outL.data(), outR.data()};
  // 200 blocks of 256 frames are 51200 frames, a little over one second at 48000 Hz.
  for (int block = 0; block < 200; ++block) ASSERT_EQ(render(instance, inputs, outputs, 256, 2, 2), DIGI_OK);
  // Starting from -1.0 exposes a call that reports success without writing the reading.
  double reading = -1.0;
  ASSERT_EQ(meter(instance, &reading), DIGI_OK);
  EXPECT_EQ(reading, 0.0);  // antiphase
  EXPECT_EQ(unload(), DIGI_OK);
}

}  // namespace
