// The bundle as the host sees it: a module opened with dlopen whose entry points are
// found by name.
#include "DigiHostApi.h"
#include "LoadedModule.h"
#include "Scripted/Screen.h"

#include <gtest/gtest.h>

TEST(RtasBundle, EntryPointsAreExportedAndWork)
{
  // RTLD_NOW makes an unresolved function fail here rather than at its first call, and RTLD_LOCAL
  // keeps the module's names out of the global lookup, so they have to be found through this
  // handle.
  LoadedModule module(dlopen(TEST_BUNDLE_PATH, RTLD_NOW | RTLD_LOCAL));
  ASSERT_NE(module, nullptr) << dlerror();
  // The signatures come from the header through decltype and only the addresses from the module,
  // so these pointers are usable only while it stays loaded.
  auto* load = EntryPoint<decltype(DigiLoad)>(module.get(), "DigiLoad");
  auto* unload = EntryPoint<decltype(DigiUnload)>(module.get(), "DigiUnload");
  auto* describe = EntryPoint<decltype(DigiDescribe)>(module.get(), "DigiDescribe");
  auto* create = EntryPoint<decltype(DigiCreateInstance)>(module.get(), "DigiCreateInstance");
  auto* render = EntryPoint<decltype(DigiRender)>(module.get(), "DigiRender");
  auto* chunkSize = EntryPoint<decltype(DigiGetChunkSize)>(module.get(), "DigiGetChunkSize");
  ASSERT_TRUE(load && unload && describe && create && render && chunkSize);
  // The remaining entry points are looked up but not called. EXPECT lets the loop go on, so one
  // run names every one that is absent.
  for (const char* name : {"DigiErrorText",
                           "DigiFreeInstance",
                           "DigiGetEffectType",
                           "DigiGetMaxBlockSize",
                           "DigiGetControlCount",
                           "DigiGetControlInfo",
                           "DigiGetControlListText",
                           "DigiSetControlValue",
                           "DigiGetControlValue",
                           "DigiControlValueFromNumber",
                           "DigiNumberFromControlValue",
                           "DigiTouchControl",
                           "DigiReleaseControl",
                           "DigiGetNumChunks",
                           "DigiGetIndexedChunkId",
                           "DigiGetChunk",
                           "DigiSetChunk",
                           "DigiCompareChunk",
                           "DigiGetChangeCount",
                           "DigiIdle",
                           "DigiGetMeterReading",
                           "DigiGetViewRect",
                           "DigiSetViewPort",
                           "DigiDrawView"})
  {
    EXPECT_NE(dlsym(module.get(), name), nullptr) << name;
  }

  ASSERT_EQ(load(), DIGI_OK);
  DigiPlugInInfo info{};
  ASSERT_EQ(describe(&info), DIGI_OK);
  EXPECT_STREQ(info.plugInName, "Quorlin");
  int32_t instance = 0;
  ASSERT_EQ(create(0, 44100, 64, 0, &instance), DIGI_OK);
  // Only the first left sample is non-zero; the rest of the array and the whole right channel are
  // zero.
  float left[64] = {0.5f};
  float right[64] = {};
  float outLeft[64] = {};
  float outRight[64] = {};
  float* inputs[] = {left, right};
  float* outputs[] = {outLeft, outRight};
  ASSERT_EQ(render(instance, inputs, outputs, 64, 2, 2), DIGI_OK);
  // The outputs started at zero, so 1.0 shows that the block was rendered: 0.5 in, doubled.
  EXPECT_EQ(outLeft[0], 1.0f);
  int32_t size = 0;
  ASSERT_EQ(chunkSize(instance, 0x4B563034, &size), DIGI_OK);
  // A 56-byte header and fourteen values of 8 bytes: 56 + 14 * 8 = 168.
  EXPECT_EQ(size, 168);
  // The instance has not been freed at this point; unloading must succeed all the same.
  EXPECT_EQ(unload(), DIGI_OK);
}

// The view calls of the loaded bundle with the port of a window the host made: draw
// requests are taken while the port is given, and only then.
TEST(RtasBundle, TheHostsWindowPortReachesTheBundle)
{
  LoadedModule module(dlopen(TEST_BUNDLE_PATH, RTLD_NOW | RTLD_LOCAL));
  ASSERT_NE(module, nullptr) << dlerror();
  auto* load = EntryPoint<decltype(DigiLoad)>(module.get(), "DigiLoad");
  auto* unload = EntryPoint<decltype(DigiUnload)>(module.get(), "DigiUnload");
  auto* create = EntryPoint<decltype(DigiCreateInstance)>(module.get(), "DigiCreateInstance");
  auto* setViewPort = EntryPoint<decltype(DigiSetViewPort)>(module.get(), "DigiSetViewPort");
  auto* drawView = EntryPoint<decltype(DigiDrawView)>(module.get(), "DigiDrawView");
  ASSERT_TRUE(load && unload && create && setViewPort && drawView);
  WindowRef window = macos::CreateHostWindow(macos::WindowDescription());
  CGrafPtr port = GetWindowPort(window);
  // Taken before the library is loaded, so the check at the end sees only what the calls below
  // add.
  const long violations = macos::ThreadViolationCount();

  ASSERT_EQ(load(), DIGI_OK);
  int32_t instance = 0;
  ASSERT_EQ(create(0, 44100, 64, 0, &instance), DIGI_OK);
  const DigiRect area{0, 0, 10, 10};
  EXPECT_EQ(drawView(instance, &area), DIGI_ERR_NO_PORT);
  ASSERT_EQ(setViewPort(instance, port), DIGI_OK);
  EXPECT_EQ(drawView(instance, &area), DIGI_OK);
  // A null port takes the earlier one away, which brings back the refusal seen before any port was
  // given.
  ASSERT_EQ(setViewPort(instance, nullptr), DIGI_OK);
  EXPECT_EQ(drawView(instance, &area), DIGI_ERR_NO_PORT);
  EXPECT_EQ(unload(), DIGI_OK);
  EXPECT_EQ(macos::ThreadViolationCount(), violations);
  // Disposed only after the unload, so the window outlives the instance that was handed its port.
  DisposeWindow(window);
}
