/*
 * Answers version queries, hands out colour profiles and numbers font families, all from one
 * process-wide settings object. The setters in namespace macos write that object and the C entry
 * points read it afresh on each call, so a change shows at the next call. The switches and the
 * profile count are atomics; the font list needs a mutex because searching it and appending to it
 * must be one step.
 */
#include "Services/ATSFont.h"
#include "Services/ColorSync.h"
#include "Services/Gestalt.h"

#include "internal/StringObject.h"
#include "Scripted/Screen.h"

#include <atomic>
#include <mutex>
#include <vector>

struct OpaqueCMProfileRef
{};

namespace
{

constexpr SInt32 kDefaultSystemVersion = 0x1070;

struct SystemSettings
{
  std::atomic<SInt32> version{kDefaultSystemVersion};
  std::atomic<bool> gestaltFails{false};
  std::atomic<bool> profileAvailable{true};
  std::atomic<long> openProfiles{0};
  std::mutex fontMutex;
  std::vector<std::string> fontFamilies;
};

SystemSettings& Settings()
{
  static SystemSettings settings;
  return settings;
}

}  // namespace

namespace macos
{

void SetSystemVersion(SInt32 version)
{
  Settings().version = version;
}

void SetGestaltFails(bool fails)
{
  Settings().gestaltFails = fails;
}

void SetSystemProfileAvailable(bool available)
{
  Settings().profileAvailable = available;
}

long OpenProfileCount()
{
  return Settings().openProfiles;
}

std::string FontFamilyName(ATSFontFamilyRef family)
{
  std::lock_guard<std::mutex> lock(Settings().fontMutex);
  const auto& families = Settings().fontFamilies;
  // Numbers are positions plus one: 1 reads families[0], while 0 and numbers not yet handed out
  // give an empty string.
  return family >= 1 && family <= families.size() ? families[family - 1] : std::string();
}

}  // namespace macos

OSErr Gestalt(OSType selector, SInt32* response)
{
  if (!response) return paramErr;
  // A scripted failure looks like an unknown selector to the caller, and *response is left
  // untouched in both cases.
  if (selector != gestaltSystemVersion || Settings().gestaltFails) return gestaltUndefSelectorErr;
  *response = Settings().version;
  return noErr;
}

CMError CMGetSystemProfile(CMProfileRef* profile)
{
  if (!profile) return paramErr;
  if (!Settings().profileAvailable)
  {
    *profile = nullptr;
    return cmProfileNotFound;
  }
  *profile = new OpaqueCMProfileRef();
  ++Settings().openProfiles;
  return noErr;
}

CMError CMCloseProfile(CMProfileRef profile)
{
  if (!profile) return paramErr;
  delete profile;
  --Settings().openProfiles;
  return noErr;
}

ATSFontFamilyRef ATSFontFamilyFindFromName(CFStringRef name, ATSOptionFlags)
{
  const std::string text = macos::internal::StringUTF8(name);
  if (text.empty()) return kInvalidFontFamily;
  std::lock_guard<std::mutex> lock(Settings().fontMutex);
  auto& families = Settings().fontFamilies;
  for (size_t i = 0; i < families.size(); ++i)
    if (families[i] == text) return static_cast<ATSFontFamilyRef>(i + 1);
  // Names are appended and never moved, which keeps earlier numbers valid. With two families
  // known, a new name lands at index 2 and returns 3.
  families.push_back(text);
  return static_cast<ATSFontFamilyRef>(families.size());
}
