/*
 * Checks the plug-in base class through TestPlug, which opens its fields to the tests and records
 * calls in lists such as paramChanges and sentMidi. Tables of cases drive the checks of channel
 * strings, API names, host lookup and time zones, with the failing input printed beside the
 * result. The tests build their own objects and do not depend on one another's order, but the
 * clock tests change the process-wide TZ variable, so a scoped guard puts it back. The last test
 * reads member pointers to pin the layout of the virtual function table, which no ordinary call
 * would reveal.
 */
#include "TestPlug.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

// With no arguments TestPlug has 14 parameters, 2 preset slots and a single 2-2 configuration. An
// index of 14 or -1 yields a null parameter rather than an out-of-range read.
TEST(IPlugBase, ConstructionAsThePluginMakesIt)
{
  TestPlug plug;
  EXPECT_EQ(plug.NParams(), 14);
  for (int i = 0; i < plug.NParams(); ++i) EXPECT_EQ(plug.GetParam(i)->type, kTypeNone);
  EXPECT_EQ(plug.GetParam(14), nullptr);
  EXPECT_EQ(plug.GetParam(-1), nullptr);
  ASSERT_EQ(plug.NPresets(), 2);
  EXPECT_STREQ(plug.GetPreset(0)->name, "empty 0");
  EXPECT_STREQ(plug.GetPreset(1)->name, "empty 1");
  for (int i = 0; i < 2; ++i)
  {
    EXPECT_FALSE(plug.GetPreset(i)->initialised);
    EXPECT_EQ(plug.GetPreset(i)->chunk.Size(), 0);
    EXPECT_FALSE(plug.GetPreset(i)->createdAtRunTime);
  }
  ASSERT_EQ(plug.ioConfigs.GetSize(), 1);
  EXPECT_EQ(plug.ioConfigs.Get(0)->nIn, 2);
  EXPECT_EQ(plug.ioConfigs.Get(0)->nOut, 2);
  EXPECT_EQ(plug.NInChannels(), 2);
  EXPECT_EQ(plug.NOutChannels(), 2);
  // Channels start out unconnected, yet their source and destination pointers already refer to the
  // plug-in's own slot arrays, entry i to slot i. The host's destination stays null.
  for (int i = 0; i < 2; ++i)
  {
    EXPECT_FALSE(plug.IsInChannelConnected(i));
    EXPECT_FALSE(plug.IsOutChannelConnected(i));
    EXPECT_EQ(plug.inChannels.Get(i)->src, plug.inputSlots.Get() + i);
    EXPECT_EQ(plug.outChannels.Get(i)->dest, plug.outputSlots.Get() + i);
    EXPECT_EQ(plug.outChannels.Get(i)->hostDest, nullptr);
  }
  EXPECT_EQ(plug.GetSampleRate(), 44100.0);
  EXPECT_EQ(plug.GetBlockSize(), 0);
  EXPECT_EQ(plug.GetHost(), -1);
  EXPECT_EQ(plug.hostVersion, 0);
  EXPECT_EQ(plug.GetLatency(), 0);
  EXPECT_EQ(plug.delay, nullptr);
  EXPECT_FALSE(plug.IsBypassed());
  EXPECT_FALSE(plug.xmlParamState);
  EXPECT_EQ(plug.currentPresetIdx, 0);
  EXPECT_STREQ(plug.effectName, "Quorlin");
  EXPECT_STREQ(plug.productName, "");
  EXPECT_STREQ(plug.mfrName, "KEVO");
  EXPECT_EQ(plug.version, 65539);
  EXPECT_EQ(plug.uniqueID, FourCC("KV04"));
  EXPECT_EQ(plug.mfrID, FourCC("Kevo"));
  EXPECT_EQ(plug.GetAPI(), kAPIRTAS);
  EXPECT_STREQ(plug.xmlPluginVendor.Get(), "");
}

// The channel counts are the largest value on each side, taken separately and starting from zero.
// "1-1 4-6 2-2" therefore gives 4 in and 6 out, and "1-2 2-1" gives 2 and 2 although no single
// entry is 2-2. In "-1-2" the entry keeps -1, but the input total stays 0.
TEST(IPlugBase, ChannelIOStringParsing)
{
  struct Case
  {
    const char* io;
    std::vector<std::pair<int, int>> configs;
    int nIn;
    int nOut;
  };
  // A null string gives no entries, while an empty one gives a single 0-0 entry. Spaces separate
  // entries one by one: a trailing space adds 0-0, and a doubled space makes the entry after it
  // appear twice. Text that does not start with a number reads as 0-0, so the 3 in "x-3" is lost.
  const Case cases[] = {
      {nullptr, {}, 0, 0},
      {"2-2", {{2, 2}}, 2, 2},
      {"1-2 2-1", {{1, 2}, {2, 1}}, 2, 2},
      {"2-2 ", {{2, 2}, {0, 0}}, 2, 2},
      {"2-2  1-1", {{2, 2}, {1, 1}, {1, 1}}, 2, 2},
      {"2", {{2, 0}}, 2, 0},
      {"", {{0, 0}}, 0, 0},
      {"x-3", {{0, 0}}, 0, 0},
      {"1-1 4-6 2-2", {{1, 1}, {4, 6}, {2, 2}}, 4, 6},
      {"-1-2", {{-1, 2}}, 0, 2},
  };
  for (const Case& c : cases)
  {
    TestPlug plug(1, c.io, 0);
    const std::string what = c.io ? c.io : "(null)";
    ASSERT_EQ(plug.ioConfigs.GetSize(), static_cast<int>(c.configs.size())) << what;
    for (size_t i = 0; i < c.configs.size(); ++i)
    {
      EXPECT_EQ(plug.ioConfigs.Get(static_cast<int>(i))->nIn, c.configs[i].first) << what;
      EXPECT_EQ(plug.ioConfigs.Get(static_cast<int>(i))->nOut, c.configs[i].second) << what;
    }
    EXPECT_EQ(plug.NInChannels(), c.nIn) << what;
    EXPECT_EQ(plug.NOutChannels(), c.nOut) << what;
    EXPECT_EQ(plug.inputSlots.GetSize(), c.nIn) << what;
    EXPECT_EQ(plug.outputSlots.GetSize(), c.nOut) << what;
  }
}

TEST(IPlugBase, ZeroOrNegativeCountsMakeEmptyLists)
{
  for (int count : {0, -3})
  {
    TestPlug plug(count, "2-2", count);
    EXPECT_EQ(plug.NParams(), 0);
    EXPECT_EQ(plug.NPresets(), 0);
  }
}

// The name fields keep 127 characters plus the terminator: 300 characters are cut to 127, and a
// name of exactly 127 survives whole. A null name becomes an empty string.
TEST(IPlugBase, NamesAreCutToTheirFields)
{
  const std::string longName(300, 'n');
  const std::string exact(127, 'e');
  TestPlug plug(1, "2-2", 0, longName.c_str(), exact.c_str(), nullptr);
  EXPECT_EQ(std::string(plug.effectName), longName.substr(0, 127));
  EXPECT_EQ(std::string(plug.productName), exact);
  EXPECT_STREQ(plug.mfrName, "");
}

TEST(IPlugBase, SetSampleRateChangesOnlyTheRate)
{
  TestPlug plug;
  EXPECT_EQ(plug.GetSampleRate(), 44100.0);
  plug.SetSampleRate(48000.0);
  EXPECT_EQ(plug.GetSampleRate(), 48000.0);
  EXPECT_EQ(plug.GetBlockSize(), 0);
  // A new sample rate must not be reported as a parameter change.
  EXPECT_TRUE(plug.paramChanges.empty());
}

TEST(IPlugBase, DefaultBodies)
{
  TestPlug plug(2, "2-2", 0, "Quorlin", "", "KEVO", 0, kAPIAU);
  // The buffer starts with text so the check can tell that the default body empties it as well as
  // returning false.
  char name[8] = "xyz";
  EXPECT_FALSE(plug.MidiNoteName(60, name));
  EXPECT_STREQ(name, "");
  EXPECT_EQ(plug.IGetGainReductionValueInDb(), 0.0);
  EXPECT_FALSE(plug.IsRenderingOffline());
  EXPECT_FALSE(plug.SendSysEx(nullptr));
  EXPECT_FALSE(plug.HostRequestingAboutBox());
  EXPECT_FALSE(plug.isPlugDoesChunks());
  EXPECT_EQ(plug.GetAPI(), kAPIAU);
  // The message serves as a recognisable address. The default body must hand the same pointer on
  // to the send operation, where TestPlug records it.
  IMidiMsg* msg = reinterpret_cast<IMidiMsg*>(&name);
  plug.ProcessMidiMsg(msg);
  ASSERT_EQ(plug.sentMidi.size(), 1u);
  EXPECT_EQ(plug.sentMidi[0], msg);
  plug.Reset();
  plug.OnActivate(true);
  // The qualified name bypasses TestPlug's override and runs the base body itself. This group of
  // calls has no expectations; the bodies just have to return.
  plug.IPlugBase::OnParamChange(0);
  plug.OnGUIOpen();
  plug.OnIdle();
  plug.HostSpecificInit();
}

TEST(IPlugBase, APIAndArchitectureNames)
{
  struct Case
  {
    int api;
    const char* text;
  };
  // The numbers are written out instead of the enumerators, so reordering the enum would fail
  // here. Values outside the list, 6 and -1, give an empty string rather than null.
  const Case cases[] = {{0, "VST2"}, {1, "VST3"}, {2, "AU"}, {3, "RTAS"}, {4, "AAX"}, {5, "App"}, {6, ""}, {-1, ""}};
  for (const Case& c : cases)
  {
    TestPlug plug(0, nullptr, 0, "", "", "", 0, static_cast<EAPI>(c.api));
    EXPECT_STREQ(plug.GetAPIString(), c.text) << c.api;
    EXPECT_STREQ(plug.GetArchString(), "x32");
  }
}

// The lookup ignores case and accepts a key anywhere in the name; when several keys fit, the one
// earlier in the table wins. "Cubase and Nuendo" gives 3 though "Nuendo" alone gives 4, and
// "Digital ProTools" gives 23 rather than 2, so table order is not the order of the ids. "Pro
// Tools" gives 0 because the space breaks the key.
TEST(HostLookup, KeysInTableOrder)
{
  struct Case
  {
    const char* name;
    int id;
  };
  const Case cases[] = {
      {"ProTools", 2},
      {"PROTOOLS", 2},
      {"Pro Tools", 0},
      {"Cubase and Nuendo", 3},
      {"Nuendo", 4},
      {"Digital ProTools", 23},
      {"Ableton Live 11", 9},
      {"Reaper Live", 1},
      {"Fruity Live", 7},
      {"Melodyne live", 9},
      {"Adobe Audition", 17},
      {"Gold Wave", 17},
      {"Bitwig Studio", 33},
      {"Blue Cat's VST Host", 39},
      {"", 0},
      {"Something else", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(LookUpHost(c.name), c.id) << c.name;
}

TEST(HostLookup, OnlyTheFirst255BytesOfALongNameAreSearched)
{
  // The key ends at byte 248, inside the searched part. In the next string it starts after 250
  // bytes, so just "proto" falls within the first 255 and nothing matches.
  const std::string inside = std::string(240, 'a') + "protools" + std::string(600, 'b');
  const std::string beyond = std::string(250, 'a') + "protools";
  EXPECT_EQ(LookUpHost(inside.c_str()), kHostProTools);
  EXPECT_EQ(LookUpHost(beyond.c_str()), kHostUnknown);
}

TEST(HostLookup, ToLowerCopiesWithTerminator)
{
  char dst[16];
  // Filling the buffer with '#' makes a missing terminator visible, since the comparison would run
  // on into the filler.
  std::memset(dst, '#', sizeof dst);
  ToLower(dst, "ProTools 10");
  EXPECT_STREQ(dst, "protools 10");
  ToLower(dst, "");
  EXPECT_STREQ(dst, "");
}

TEST(HostLookup, SetHostStoresIdentifierAndVersion)
{
  TestPlug plug;
  plug.SetHost("ProTools", (1 << 16) | 3);
  EXPECT_EQ(plug.GetHost(), kHostProTools);
  EXPECT_EQ(plug.GetHostVersion(), (1 << 16) | 3);
  // An unknown name replaces the earlier host instead of leaving it in place, and the version is
  // stored all the same.
  plug.SetHost("Unheard Of", 10);
  EXPECT_EQ(plug.GetHost(), kHostUnknown);
  EXPECT_EQ(plug.GetHostVersion(), 10);
  plug.SetHost("Reaper", -1);
  EXPECT_EQ(plug.GetHost(), kHostReaper);
}

namespace
{
// Sets TZ for its lifetime and restores the previous zone afterwards.
class ScopedTimeZone
{
public:
  // The old value is copied into a string before setenv, because the pointer from getenv may no
  // longer be valid afterwards. The C library takes up the new zone when tzset runs.
  explicit ScopedTimeZone(const char* zone)
  {
    const char* previous = std::getenv("TZ");
    hadZone = previous != nullptr;
    if (previous) saved = previous;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone()
  {
    if (hadZone)
      setenv("TZ", saved.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

private:
  // Tells an unset TZ from one set to an empty string, so the destructor knows whether to restore
  // or to remove the variable.
  bool hadZone = false;
  std::string saved;
};

// "YYYYMMDD HH:MM +HHMM": digits everywhere but the fixed separators and the sign.
bool HasTimeStampForm(const std::string& text)
{
  // The length must match exactly, 20 characters. Digits are checked as characters, not as ranges,
  // so "99:99" would pass as a time.
  const std::string pattern = "dddddddd dd:dd sdddd";
  if (text.size() != pattern.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i)
  {
    const char c = text[i];
    const bool ok = pattern[i] == 'd'   ? (c >= '0' && c <= '9')
                    : pattern[i] == 's' ? (c == '+' || c == '-')
                                        : c == pattern[i];
    if (!ok) return false;
  }
  return true;
}
}  // namespace

TEST(CurrentTime, EndsInTheUtcOffset)
{
  struct Case
  {
    const char* zone;
    const char* suffix;
  };
  // POSIX zone strings count hours west of Greenwich as positive, so the sign is reversed in the
  // output: "XXX-2" is two hours ahead and must end in "+0200".
  const Case cases[] = {
      {"UTC0", "+0000"},   {"XXX-2", "+0200"}, {"XXX5:30", "-0530"},
      {"XXX-14", "+1400"}, {"XXX12", "-1200"}, {"XXX-5:45", "+0545"},
  };
  for (const Case& c : cases)
  {
    const ScopedTimeZone zone(c.zone);
    const std::string text = CurrentTime();
    EXPECT_TRUE(HasTimeStampForm(text)) << c.zone << ": " << text;
    // Stops the test before the subtraction below could wrap around on a shorter text.
    ASSERT_GE(text.size(), 5u);
    EXPECT_EQ(text.substr(text.size() - 5), c.suffix) << c.zone << ": " << text;
  }
}

TEST(CurrentTime, StartsWithTheLocalDateAndTime)
{
  const ScopedTimeZone zone("XXX-2");
  for (int attempt = 0; attempt < 3; ++attempt)
  {
    const std::time_t before = std::time(nullptr);
    const std::string text = CurrentTime();
    const std::time_t after = std::time(nullptr);
    // The text is compared when both clock readings lie in the same minute; otherwise it could
    // belong to either. Readings of 119 and 120 seconds give minutes 1 and 2, so the loop tries
    // again.
    if (before / 60 != after / 60) continue;
    char expected[32];
    std::strftime(expected, sizeof expected, "%Y%m%d %H:%M ", std::localtime(&before));
    // Compares the first 15 characters, up to the space before the offset, which the previous test
    // covers.
    EXPECT_EQ(text.substr(0, std::strlen(expected)), expected);
    return;
  }
}

namespace
{
// The slot of a virtual member in the table of virtual functions (Itanium C++ ABI: a
// pointer to a virtual member holds 1 + the slot's byte offset).
template <class F>
long VirtualSlot(F member)
{
  // Such a pointer consists of two words, the encoded slot and an adjustment of the object
  // address. The copy below needs exactly that size.
  static_assert(sizeof(F) == 2 * sizeof(long), "pointer to member of the Itanium ABI");
  long raw[2];
  std::memcpy(raw, &member, sizeof member);
  // With 8-byte pointers a raw value of 17 means byte offset 16, which is slot 2.
  return (raw[0] - 1) / static_cast<long>(sizeof(void*));
}
}  // namespace

TEST(IPlugBase, VirtualOperationsStandInTheirTableOrder)
{
  const std::vector<long> slots = {
      VirtualSlot(&IPlugBase::Reset),
      VirtualSlot(&IPlugBase::OnParamChange),
      VirtualSlot(&IPlugBase::ProcessDoubleReplacing),
      VirtualSlot(&IPlugBase::OnGUIOpen),
      VirtualSlot(&IPlugBase::OnGUIClose),
      VirtualSlot(&IPlugBase::OnIdle),
      VirtualSlot(&IPlugBase::OnGUIIdle),
      VirtualSlot(&IPlugBase::OnPlugIdle),
      VirtualSlot(&IPlugBase::OnActivate),
      VirtualSlot(&IPlugBase::ProcessMidiMsg),
      VirtualSlot(&IPlugBase::ProcessSysEx),
      VirtualSlot(&IPlugBase::MidiNoteName),
      VirtualSlot(&IPlugBase::SerializePresetParam2XMLString),
      VirtualSlot(&IPlugBase::SerializeParams2XMLString),
      VirtualSlot(&IPlugBase::UnSerializeXMLString2Params),
      VirtualSlot(&IPlugBase::SerializeState),
      VirtualSlot(&IPlugBase::UnserializeState),
      VirtualSlot(&IPlugBase::UnserializeState_New),
      VirtualSlot(&IPlugBase::CompareState),
      VirtualSlot(&IPlugBase::isPlugDoesChunks),
      VirtualSlot(&IPlugBase::OnWindowResize),
      VirtualSlot(&IPlugBase::OnWindowNewGraphics),
      VirtualSlot(&IPlugBase::HostRequestingAboutBox),
      VirtualSlot(&IPlugBase::OnHostIdentified),
      VirtualSlot(&IPlugBase::PopupHostContextMenuForParam),
      VirtualSlot(&IPlugBase::IGetGainReductionValueInDb),
      VirtualSlot(&IPlugBase::BeginInformHostOfParamChange),
      VirtualSlot(&IPlugBase::InformHostOfParamChange),
      VirtualSlot(&IPlugBase::EndInformHostOfParamChange),
      VirtualSlot(&IPlugBase::InformHostOfProgramChange),
      VirtualSlot(&IPlugBase::IsRenderingOffline),
      VirtualSlot(&IPlugBase::GetSamplePos),
      VirtualSlot(&IPlugBase::GetTempo),
      VirtualSlot(&IPlugBase::GetTimeSig),
      VirtualSlot(&IPlugBase::GetTime),
      VirtualSlot(&IPlugBase::GetHost),
      VirtualSlot(&IPlugBase::GetAPI),
      VirtualSlot(&IPlugBase::ResizeGraphics),
      VirtualSlot(&IPlugBase::SavePresetXML),
      VirtualSlot(&IPlugBase::CheckPresetXML),
      VirtualSlot(&IPlugBase::LoadPresetXML),
      VirtualSlot(&IPlugBase::CreatePresetXML),
      VirtualSlot(&IPlugBase::HostSpecificInit),
      VirtualSlot(&IPlugBase::SetLatency),
      VirtualSlot(&IPlugBase::SendMidiMsg),
      VirtualSlot(&IPlugBase::SendSysEx),
      VirtualSlot(&IPlugBase::MakePreset),
      VirtualSlot(&IPlugBase::MakePresetFromNamedParams),
      VirtualSlot(&IPlugBase::MakePresetFromDefaultParam),
      VirtualSlot(&IPlugBase::InitPresetFromNamedParams),
      VirtualSlot(&IPlugBase::InitPresetFromNamedParams1),
      VirtualSlot(&IPlugBase::InitPresetFromDefaultParam),
      VirtualSlot(&IPlugBase::MakePresetFromNamedParams_New),
      VirtualSlot(&IPlugBase::DirtyPTCompareState),
      VirtualSlot(&IPlugBase::PresetsChangedByHost),
      VirtualSlot(&IPlugBase::SetBlockSize),
  };
  // The two destructor entries come first.
  EXPECT_EQ(slots.front(), 2);
  // The comparison is strict but allows gaps, so an added virtual function between two listed ones
  // passes while a swap or a move past a neighbour fails.
  for (size_t i = 1; i < slots.size(); ++i) EXPECT_LT(slots[i - 1], slots[i]) << "operation " << i;
}
