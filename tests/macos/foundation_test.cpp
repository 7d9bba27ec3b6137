// Foundation and CoreFoundation: strings in UTF-8 and Mac Roman, the no-copy form, reference
// counts, autorelease pools, bundles found by identifier from a loaded module, their resources
// found regardless of case, and the system services the editor asks (Gestalt, ColorSync,
// font families, the alert).
#include "MacPlatformFixture.h"

#include "AppKit/AppKit.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

// Checks strings, paths, bundles and system services against values the test prepares or finds in
// a small test bundle. CFString objects from create calls are released by hand, whereas NSString
// results are autoreleased, so tests that make them open a pool first and release it near the end.
// Object counts are compared with a baseline taken at the start, not with zero. Bundle tests load
// the module with dlopen before the lookup that should succeed and close it afterwards, and tests
// that change what the system answers set it again for those that follow.
class FoundationTest : public MacPlatformFixture
{};

TEST_F(FoundationTest, StringsConvertBetweenUTF8AndMacRoman)
{
  // The literal is split before the e because a hex escape swallows every hex digit after it:
  // joined, \x9F and e would be read as one escape.
  CFStringRef fromUTF8 = CFStringCreateWithCString(nullptr,
                                                   "Gr\xC3\xBC\xC3\x9F"
                                                   "e \xE2\x84\xA2",
                                                   kCFStringEncodingUTF8);
  ASSERT_NE(nullptr, fromUTF8);
  // The length counts UTF-16 units, not bytes: seven characters, although the UTF-8 form takes 11
  // bytes (two each for the umlaut and the sharp s, three for the trademark sign).
  EXPECT_EQ(7, CFStringGetLength(fromUTF8));
  char roman[16];
  ASSERT_TRUE(CFStringGetCString(fromUTF8, roman, sizeof(roman), kCFStringEncodingMacRoman));
  // In Mac Roman each character is a single byte: 9F, A7 and AA stand for the three that are not
  // ASCII.
  EXPECT_STREQ(
      "Gr\x9F\xA7"
      "e \xAA",
      roman);
  // Reading the Mac Roman bytes back and writing UTF-8 must give the starting text, which proves
  // the mapping in both directions.
  CFStringRef fromRoman = CFStringCreateWithCString(nullptr, roman, kCFStringEncodingMacRoman);
  char utf8[16];
  ASSERT_TRUE(CFStringGetCString(fromRoman, utf8, sizeof(utf8), kCFStringEncodingUTF8));
  EXPECT_STREQ(
      "Gr\xC3\xBC\xC3\x9F"
      "e \xE2\x84\xA2",
      utf8);
  // The text needs 11 bytes and a terminator, so a buffer of 4 makes the call fail instead of
  // reporting a cut-off string as success.
  char tooSmall[4];
  EXPECT_FALSE(CFStringGetCString(fromUTF8, tooSmall, sizeof(tooSmall), kCFStringEncodingUTF8));
  CFRelease(fromUTF8);
  CFRelease(fromRoman);
}

TEST_F(FoundationTest, TextThatIsNotUTF8MakesNoString)
{
  // C3 announces a two-byte character, but the bracket after it is not a continuation byte. The
  // next two inputs are well shaped yet forbidden: ED A0 80 would decode to U+D800, and C0 AF
  // spells the slash, a one-byte character, in two bytes.
  EXPECT_EQ(nullptr, CFStringCreateWithCString(nullptr, "bad \xC3(", kCFStringEncodingUTF8));
  EXPECT_EQ(nullptr, CFStringCreateWithCString(nullptr, "\xED\xA0\x80", kCFStringEncodingUTF8)) << "a surrogate";
  EXPECT_EQ(nullptr, CFStringCreateWithCString(nullptr, "\xC0\xAF", kCFStringEncodingUTF8)) << "overlong";
}

TEST_F(FoundationTest, ANoCopyStringFreesOnlyBytesHandedToIt)
{
  const char caller[] = "caption";
  // The null allocator as the last argument tells the string not to free the bytes, which are a
  // local array here. The array must outlive the string.
  CFStringRef borrowed = CFStringCreateWithCStringNoCopy(nullptr, caller, kCFStringEncodingMacRoman, kCFAllocatorNull);
  char read[16];
  CFStringGetCString(borrowed, read, sizeof(read), kCFStringEncodingUTF8);
  EXPECT_STREQ("caption", read);
  CFRelease(borrowed);
  char* handed = static_cast<char*>(std::malloc(8));
  std::strcpy(handed, "handed");
  // With the default allocator the string takes over the malloc'd buffer and frees it on its last
  // release, so the test must not free it too.
  CFStringRef owning = CFStringCreateWithCStringNoCopy(nullptr, handed, kCFStringEncodingUTF8, kCFAllocatorDefault);
  CFStringGetCString(owning, read, sizeof(read), kCFStringEncodingUTF8);
  EXPECT_STREQ("handed", read);
  CFRelease(owning);
}

TEST_F(FoundationTest, StringsCountAsLiveUntilTheLastRelease)
{
  const long before = macos::LiveObjectCount(macos::ObjectKind::String);
  CFStringRef string = CFStringCreateWithCString(nullptr, "x", kCFStringEncodingUTF8);
  CFRetain(string);
  // Creation gives one reference and CFRetain a second; the object stays in the live count until
  // both are released.
  EXPECT_EQ(2, CFGetRetainCount(string));
  CFRelease(string);
  EXPECT_EQ(before + 1, macos::LiveObjectCount(macos::ObjectKind::String));
  CFRelease(string);
  EXPECT_EQ(before, macos::LiveObjectCount(macos::ObjectKind::String));
  // Releasing a constant string must change nothing, so balanced release code may be given a CFSTR
  // as well.
  CFRelease(CFSTR("constant"));
  EXPECT_EQ(before, macos::LiveObjectCount(macos::ObjectKind::String)) << "constants are neither counted nor freed";
}

TEST_F(FoundationTest, APoolReleasesWhatWasAutoreleasedInIt)
{
  const long before = macos::LiveObjectCount(macos::ObjectKind::Foundation);
  NSAutoreleasePool* outer = NSAutoreleasePool::alloc()->init();
  // The string is autoreleased into the outer pool, and NSRetain adds a reference of the test's
  // own that outlasts the pool.
  NSString* kept = NSRetain(NSString::stringWithUTF8String("kept"));
  // Autoreleased objects go to the innermost pool, so path and the strings derived from it belong
  // to this one. Pools nest, so the inner is released before the outer.
  NSAutoreleasePool* inner = NSAutoreleasePool::alloc()->init();
  NSString* path = NSString::stringWithUTF8String("resources/img/knob.png");
  EXPECT_STREQ("knob", path->lastPathComponent()->stringByDeletingPathExtension()->UTF8String());
  EXPECT_STREQ("png", path->pathExtension()->UTF8String());
  inner->release();
  outer->release();
  // Both pools and the path strings are gone and kept alone is left; its count is back to 1, since
  // the outer pool has given up its reference.
  EXPECT_EQ(before + 1, macos::LiveObjectCount(macos::ObjectKind::Foundation));
  EXPECT_EQ(1u, kept->retainCount());
  kept->release();
  EXPECT_EQ(before, macos::LiveObjectCount(macos::ObjectKind::Foundation));
}

TEST_F(FoundationTest, PathsKeepFoldersAndDotsApart)
{
  NSAutoreleasePool* pool = NSAutoreleasePool::alloc()->init();
  // The dot belongs to the folder a.b and the last component c has no extension, so nothing is
  // cut. Likewise the bare name png, without a dot, is a name and not an extension.
  EXPECT_STREQ("a.b/c", NSString::stringWithUTF8String("a.b/c")->stringByDeletingPathExtension()->UTF8String());
  EXPECT_STREQ("png", NSString::stringWithUTF8String("png")->stringByDeletingPathExtension()->UTF8String());
  EXPECT_STREQ("/x", NSString::stringWithUTF8String("/x/y.z")->stringByDeletingLastPathComponent()->UTF8String());
  EXPECT_STREQ("d/e", NSString::stringWithUTF8String("d")
                          ->stringByAppendingPathComponent(NSString::stringWithUTF8String("e"))
                          ->UTF8String());
  // FF cannot occur in UTF-8, so the result is nil rather than a string with a substitute
  // character.
  EXPECT_EQ(nil, NSString::stringWithCString_encoding("\xFF", NSUTF8StringEncoding));
  pool->release();
}

TEST_F(FoundationTest, ABundleIsFoundByIdentifierOnceItsModuleIsLoaded)
{
  NSAutoreleasePool* pool = NSAutoreleasePool::alloc()->init();
  NSString* identifier = NSString::stringWithUTF8String(MAC_TEST_BUNDLE_ID);
  // This holds only while the module is not loaded in the process, so the tests that open it must
  // also close it.
  EXPECT_EQ(nil, NSBundle::bundleWithIdentifier(identifier)) << "no module of that bundle is loaded yet";
  // RTLD_NOW resolves the module's symbols here, so a missing one fails at this line; RTLD_LOCAL
  // keeps its symbols out of the lookup for other modules.
  void* module = dlopen(MAC_TEST_BUNDLE_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(nullptr, module) << dlerror();
  NSBundle* bundle = NSBundle::bundleWithIdentifier(identifier);
  ASSERT_NE(nil, bundle);
  EXPECT_STREQ(MAC_TEST_BUNDLE_PATH, bundle->bundlePath()->UTF8String());
  EXPECT_STREQ(MAC_TEST_BUNDLE_ID, bundle->bundleIdentifier()->UTF8String());
  NSString* knob =
      bundle->pathForResource_ofType(NSString::stringWithUTF8String("knob"), NSString::stringWithUTF8String("png"));
  ASSERT_NE(nil, knob);
  EXPECT_STREQ(MAC_TEST_BUNDLE_PATH "/Contents/Resources/knob.png", knob->cString());
  EXPECT_EQ(nil, bundle->pathForResource_ofType(NSString::stringWithUTF8String("fader"),
                                                NSString::stringWithUTF8String("png")));
  EXPECT_EQ(nil, NSBundle::bundleWithIdentifier(NSString::stringWithUTF8String("com.example.none")));
  // Released before dlclose, so the autoreleased objects are gone while the module is still
  // loaded.
  pool->release();
  dlclose(module);
}

struct ResourceCase
{
  const char* name;
  // Null is passed on as nil, and the name then has to carry its own extension, as in DIAL.png.
  const char* type;
  const char* file;  // in the bundle's Resources folder; null: none found
};

TEST_F(FoundationTest, ResourcesAreFoundRegardlessOfCaseAndTheExactNameFirst)
{
  // meter.png and METER.png differ only in case: each is found under its exact name, and Meter,
  // which matches neither exactly, gives METER.png. The name knob.png with type png is not found,
  // since the type is added to the name rather than recognised in it, and ../Info may not lead out
  // of the Resources folder.
  const ResourceCase cases[] = {
      {"knob", "png", "knob.png"},   {"KNOB", "PNG", "knob.png"},       {"kNoB", "pNg", "knob.png"},
      {"dial", "png", "Dial.PNG"},   {"DIAL.png", nullptr, "Dial.PNG"}, {"meter", "png", "meter.png"},
      {"METER", "png", "METER.png"}, {"Meter", "png", "METER.png"},     {"knob", "jpg", nullptr},
      {"knob.png", "png", nullptr},  {"../Info", "PLIST", nullptr},
  };
  NSAutoreleasePool* pool = NSAutoreleasePool::alloc()->init();
  void* module = dlopen(MAC_TEST_BUNDLE_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(nullptr, module) << dlerror();
  NSBundle* bundle = NSBundle::bundleWithIdentifier(NSString::stringWithUTF8String(MAC_TEST_BUNDLE_ID));
  ASSERT_NE(nil, bundle);
  for (const ResourceCase& resource : cases)
  {
    NSString* found =
        bundle->pathForResource_ofType(NSString::stringWithUTF8String(resource.name),
                                       resource.type ? NSString::stringWithUTF8String(resource.type) : nil);
    const std::string expected =
        resource.file ? std::string(MAC_TEST_BUNDLE_PATH "/Contents/Resources/") + resource.file : "(none)";
    // A nil result and a null file both become the text (none), so one comparison covers found and
    // missing resources and a failure prints readably.
    EXPECT_EQ(expected, found ? found->UTF8String() : "(none)")
        << resource.name << " of type " << (resource.type ? resource.type : "(none)");
  }
  pool->release();
  dlclose(module);
}

TEST_F(FoundationTest, ALoadedModuleSharesTheProgramsWindowSystem)
{
  WindowRef window = MakeWindow(10, 10);
  void* module = dlopen(MAC_TEST_BUNDLE_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(nullptr, module) << dlerror();
  using PortOf = CGrafPtr (*)(WindowRef);
  // dlsym returns an untyped address, so the cast alone states the signature; it must stay in step
  // with the function the module exports.
  auto portOf = reinterpret_cast<PortOf>(dlsym(module, "MacTestBundlePortOf"));
  ASSERT_NE(nullptr, portOf);
  // Equal pointers mean that the module and the program work on the same window system state, not
  // on a copy each.
  EXPECT_EQ(GetWindowPort(window), portOf(window)) << "the module knows the program's window";
  dlclose(module);
}

TEST_F(FoundationTest, ApplicationLoadIsCountedAndMakesTheSharedApplication)
{
  const long before = macos::NSApplicationLoadCount();
  EXPECT_EQ(YES, NSApplicationLoad());
  EXPECT_EQ(before + 1, macos::NSApplicationLoadCount());
  EXPECT_NE(nil, NSAppInstance());
}

TEST_F(FoundationTest, GestaltAnswersTheVersionATestSetsOrFails)
{
  // Starts at a value other than the one the test sets, so the check shows that Gestalt really
  // wrote to it.
  SInt32 version = 0x1040;
  macos::SetSystemVersion(0x1068);
  EXPECT_EQ(noErr, Gestalt(gestaltSystemVersion, &version));
  EXPECT_EQ(0x1068, version);
  macos::SetGestaltFails(true);
  // Put back to the starting value so that the check after the failing call shows the output was
  // left alone.
  version = 0x1040;
  EXPECT_NE(noErr, Gestalt(gestaltSystemVersion, &version));
  EXPECT_EQ(0x1040, version);
  // The settings are not local to this test, so calls to Gestalt are made to succeed again and a
  // version is set for whatever runs next.
  macos::SetGestaltFails(false);
  macos::SetSystemVersion(0x1070);
}

TEST_F(FoundationTest, TheSystemProfileOpensUnlessATestTakesItAway)
{
  const long open = macos::OpenProfileCount();
  CMProfileRef profile = nullptr;
  ASSERT_EQ(noErr, CMGetSystemProfile(&profile));
  CGColorSpaceRef space = CGColorSpaceCreateWithPlatformColorSpace(profile);
  EXPECT_EQ(macos::ColorSpaceModel::Platform, macos::GetColorSpaceModel(space));
  // Releasing the colour space does not close the profile it was made from: the count stays one up
  // until CMCloseProfile.
  CGColorSpaceRelease(space);
  EXPECT_EQ(open + 1, macos::OpenProfileCount());
  CMCloseProfile(profile);
  EXPECT_EQ(open, macos::OpenProfileCount());
  macos::SetSystemProfileAvailable(false);
  EXPECT_NE(noErr, CMGetSystemProfile(&profile));
  // The variable still held the closed profile, so null here shows that a failing call clears its
  // output.
  EXPECT_EQ(nullptr, profile);
  macos::SetSystemProfileAvailable(true);
}

TEST_F(FoundationTest, FontFamiliesAreStableNumbersForNames)
{
  const ATSFontFamilyRef verdana = ATSFontFamilyFindFromName(CFSTR("Verdana"), kATSOptionFlagsDefault);
  EXPECT_NE(kInvalidFontFamily, verdana);
  // Asking again for the same name must give the same number, because callers keep the number and
  // compare it later.
  EXPECT_EQ(verdana, ATSFontFamilyFindFromName(CFSTR("Verdana"), kATSOptionFlagsDefault));
  EXPECT_NE(verdana, ATSFontFamilyFindFromName(CFSTR("Monaco"), kATSOptionFlagsDefault));
  EXPECT_EQ("Verdana", macos::FontFamilyName(verdana));
  EXPECT_EQ(kInvalidFontFamily, ATSFontFamilyFindFromName(CFSTR(""), kATSOptionFlagsDefault));
}

TEST_F(FoundationTest, TheAlertTakesThePreparedResponseAndRecordsItsTexts)
{
  macos::ScriptedUser::PrepareAlertResponse(kCFUserNotificationAlternateResponse);
  // A starting value that neither expected response uses, so the check shows that the call wrote
  // its result.
  CFOptionFlags response = 99;
  EXPECT_EQ(0, CFUserNotificationDisplayAlert(0, kCFUserNotificationNoteAlertLevel, nullptr, nullptr, nullptr,
                                              CFSTR("Caption"), CFSTR("Message"), CFSTR("Yes"), CFSTR("No"), nullptr,
                                              &response));
  EXPECT_EQ(kCFUserNotificationAlternateResponse, response);
  // The prepared response was used up by the first alert, so this one falls back to cancel. It
  // names no default button either, and the record then shows OK.
  CFUserNotificationDisplayAlert(0, kCFUserNotificationNoteAlertLevel, nullptr, nullptr, nullptr, CFSTR("C"),
                                 CFSTR("M"), nullptr, nullptr, nullptr, &response);
  EXPECT_EQ(kCFUserNotificationCancelResponse, response) << "nothing prepared: dismissed";
  const auto& alerts = macos::ScriptedUser::ShownAlerts();
  // An ASSERT because the lines below index both records; alerts are listed in the order shown.
  ASSERT_EQ(2u, alerts.size());
  EXPECT_EQ("Caption", alerts[0].header);
  EXPECT_EQ("Message", alerts[0].message);
  EXPECT_EQ("Yes", alerts[0].defaultButton);
  EXPECT_TRUE(alerts[0].hasAlternateButton);
  EXPECT_EQ("No", alerts[0].alternateButton);
  EXPECT_FALSE(alerts[0].hasOtherButton);
  EXPECT_EQ(kCFUserNotificationNoteAlertLevel, alerts[0].flags);
  EXPECT_EQ("OK", alerts[1].defaultButton);
  EXPECT_FALSE(alerts[1].hasAlternateButton);
}

TEST_F(FoundationTest, HelpTagsCursorAndFocusWindowAreRecorded)
{
  WindowRef window = MakeWindow(50, 50);
  HMHelpContentRec content{};
  content.version = kMacHelpVersion;
  // Rect takes top, left, bottom, right, so this is a one-by-one area at x 20, y 10.
  content.absHotRect = Rect{10, 20, 11, 21};
  content.tagSide = 19;
  content.content[0].contentType = kHMCFStringLocalizedContent;
  content.content[0].u.tagCFString = CFStringCreateWithCString(nullptr, "tip", kCFStringEncodingUTF8);
  content.content[1].contentType = kHMNoContent;
  HMDisplayTag(&content);
  // The test's reference is dropped before the record is read, so the tag's text must not depend
  // on the caller keeping its string.
  CFRelease(content.content[0].u.tagCFString);
  const macos::ScriptedUser::HelpTagRecord* tag = macos::ScriptedUser::CurrentHelpTag();
  ASSERT_NE(nullptr, tag);
  EXPECT_EQ("tip", tag->text[0]);
  EXPECT_EQ(19, tag->side);
  EXPECT_EQ(kHMNoContent, tag->contentType[1]);
  HMHideTag();
  // Hiding ends the current tag, so the record pointer is read before this point; the display
  // count is a running total and stays at 1.
  EXPECT_EQ(nullptr, macos::ScriptedUser::CurrentHelpTag());
  EXPECT_EQ(1, macos::ScriptedUser::HelpTagDisplayCount());

  SetThemeCursor(kThemeIBeamCursor);
  SetThemeCursor(kThemeArrowCursor);
  EXPECT_EQ(kThemeArrowCursor, macos::ScriptedUser::CurrentThemeCursor());
  // Both calls count even though only the last cursor remains in force.
  EXPECT_EQ(2, macos::ScriptedUser::ThemeCursorCallCount());
  SetUserFocusWindow(window);
  EXPECT_EQ(window, GetUserFocusWindow());
  SetUserFocusWindow(kUserFocusAuto);
  // The automatic setting is reported back as such and not resolved to a window.
  EXPECT_EQ(kUserFocusAuto, GetUserFocusWindow());
  EXPECT_EQ(2, macos::ScriptedUser::UserFocusWindowCallCount());
}

}  // namespace
