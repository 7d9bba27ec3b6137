// The plug-in seen from a host: identity, controls, chunks and audio, all through the
// entry points of the loaded bundle.
#include "BundleTestSupport.h"
#include "ControlSetting.h"
#include "QuorlinIdentity.h"
#include "fourcc.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace
{

using namespace bundletest;

// Registration has to happen before RUN_ALL_TESTS, so it runs as the initializer of a
// namespace-scope constant. GoogleTest takes ownership of the environment and calls its SetUp
// before the first test, which is when the bundle gets loaded; the tests below reach its entry
// points through entry() and rely on that.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new BundleEnvironment);

TEST(HostIdentity, MakerPlugInAndEffectType)
{
  DigiPlugInInfo plugIn{};
  ASSERT_EQ(entry().describe(&plugIn), DIGI_OK);
  ExpectQuorlinPlugInInfo(plugIn);
  ASSERT_EQ(plugIn.effectTypeCount, 1);

  DigiEffectTypeInfo type{};
  ASSERT_EQ(entry().getEffectType(0, &type), DIGI_OK);
  ExpectQuorlinStereoEffectType(type);
  // Effect types count from 0, so with a count of 1 the index 1 is already past the end.
  EXPECT_EQ(entry().getEffectType(1, &type), DIGI_ERR_BAD_EFFECT_TYPE);
}

TEST(HostControls, MasterBypassIsControlOne)
{
  auto instance = makeInstance();
  const std::vector<ControlDescription> controls = instance->controls();
  ASSERT_EQ(controls.size(), 15u);
  // The vector counts from 0 and control numbers from 1, so control n sits at controls[n - 1].
  const DigiControlInfo& bypass = controls[0].info;
  EXPECT_STREQ(bypass.name, "Master Bypass\nMastrByp\nMByp\nByp");
  EXPECT_EQ(bypass.id, FourCC("bypa"));
  EXPECT_EQ(bypass.kind, DIGI_CONTROL_ON_OFF);
  // An on/off control uses the ends of the 32-bit range, and the lower end means the bypass starts
  // switched off.
  EXPECT_EQ(bypass.defaultValue, kControlMin);
  EXPECT_EQ(bypass.automatable, 1);
  EXPECT_EQ(instance->findControl("Master Bypass"), kBypass);
  // Lookup also accepts one of the shorter names held on the later lines of the name, and ignores
  // case: "byp" finds "Byp".
  EXPECT_EQ(instance->findControl("byp"), kBypass);
}

TEST(HostControls, OneControlPerParameterAfterTheBypass)
{
  struct Expected
  {
    const char* name;
    int32_t kind;
    double minimum;
    double maximum;
    double defaultValue;
  };
  const Expected table[] = {
      {"Dry", DIGI_CONTROL_LINEAR, -61.0, 0.0, -6.0},     {"Wet", DIGI_CONTROL_LINEAR, -61.0, 0.0, -6.0},
      {"Threshold", DIGI_CONTROL_LINEAR, -1.0, 1.0, 0.5}, {"Sonification Type", DIGI_CONTROL_LIST, 0.0, 1.0, 1.0},
      {"Decay", DIGI_CONTROL_LINEAR, 0.05, 1.0, 1.0},
  };
  auto instance = makeInstance();
  const std::vector<ControlDescription> controls = instance->controls();
  ASSERT_EQ(controls.size(), 15u);
  for (int i = 0; i < 13; ++i)
  {
    // Parameter i is shifted by the bypass in front of it: parameter 0, "Dry", is at controls[1]
    // and has control number 2. The ids run on from a common base by parameter index, so
    // reordering parameters would change the id a host sees for each one moved.
    const ControlDescription& control = controls[static_cast<size_t>(i + 1)];
    EXPECT_EQ(control.number, i + 2);
    EXPECT_EQ(control.info.id, FourCC(" ld ") + i);
    if (i >= 5)
    {
      // The named parameters end at index 4, so index 5 is "Dummy1" on control 7.
      EXPECT_EQ(control.name(), "Dummy" + std::to_string(i - 4));
      EXPECT_EQ(control.info.kind, DIGI_CONTROL_LINEAR);
      continue;
    }
    const Expected& want = table[i];
    EXPECT_EQ(control.name(), want.name);
    EXPECT_EQ(control.info.kind, want.kind);
    EXPECT_DOUBLE_EQ(control.info.minimum, want.minimum);
    EXPECT_DOUBLE_EQ(control.info.maximum, want.maximum);
    double defaultNumber = 0.0;
    // The default is kept as a 32-bit control value, so it is turned back into parameter units
    // before comparing. The tolerance covers the rounding: a range of 61 dB over 2^32 values gives
    // steps of about 1.4e-8.
    ASSERT_EQ(
        entry().numberFromControlValue(instance->handle(), control.number, control.info.defaultValue, &defaultNumber),
        DIGI_OK);
    EXPECT_NEAR(defaultNumber, want.defaultValue, 1e-8) << want.name;
  }
  const ControlDescription& mode = controls[kMode - 1];
  EXPECT_EQ(mode.listTexts, (std::vector<std::string>{"Continuous", "Clipping"}));
  // A list spreads its entries over the control range, so the second of two entries, "Clipping",
  // lies at the very top.
  EXPECT_EQ(mode.info.defaultValue, kControlMax);
}

TEST(HostControls, ThresholdHalfBecomesItsControlValueAndReadsBackRounded)
{
  auto instance = makeInstance();
  int32_t value = 0;
  // Moves the threshold off its default of 0.5 first; otherwise the read-back below would succeed
  // even if the later write did nothing.
  ASSERT_EQ(entry().setControlValue(instance->handle(), kThreshold, 0), DIGI_OK);
  ASSERT_EQ(entry().controlValueFromNumber(instance->handle(), kThreshold, 0.5, &value), DIGI_OK);
  // The range -1..1 is spread over INT32_MIN..INT32_MAX. 0.5 lies at three quarters: 0.75 *
  // 4294967295 - 2147483648 = 1073741823.25, and the fraction is dropped.
  EXPECT_EQ(value, 1073741823);
  ASSERT_EQ(entry().setControlValue(instance->handle(), kThreshold, value), DIGI_OK);
  int32_t stored = 0;
  ASSERT_TRUE(instance->controlValue(kThreshold, stored));
  EXPECT_EQ(stored, 1073741823);
  double number = 0.0;
  ASSERT_EQ(entry().numberFromControlValue(instance->handle(), kThreshold, stored, &number), DIGI_OK);
  // The lost quarter step comes back as an error of 0.25 / 4294967295 * 2, about 1.2e-10, hence
  // 0.49999999988 and not 0.5. The chunk holds the same rounded number, because setting a control
  // replaces the parameter with what the control value stands for.
  EXPECT_NEAR(number, 0.49999999988, 1e-11);
  EXPECT_NEAR(chunkParameter(chunkOf(*instance), 2), 0.49999999988, 1e-11);
}

TEST(HostControls, UserSettingsInParameterUnitsAndListTexts)
{
  auto instance = makeInstance();
  std::vector<ControlSetting> resolved;
  std::string error;
  // Resolving only turns names and texts into control numbers and values; the loop below applies
  // them. Names are matched without regard to case, and a list parameter is given by the text of
  // its entry.
  ASSERT_TRUE(ControlSettings::resolve(
      *instance, {{"Threshold", "0.2"}, {"sonification type", "Continuous"}, {"Wet", "-61"}, {"Decay", "0.05"}},
      resolved, error))
      << error;
  for (const ControlSetting& setting : resolved)
  {
    ASSERT_TRUE(instance->setControl(setting.control, setting.value, error)) << error;
  }
  const std::vector<uint8_t> chunk = chunkOf(*instance);
  EXPECT_NEAR(chunkParameter(chunk, 2), 0.2, 1e-8);
  // The ends of a range convert without loss, so the first list entry and -61 dB are compared
  // exactly, while 0.2 inside its range needs a tolerance.
  EXPECT_EQ(chunkParameter(chunk, 3), 0.0);
  EXPECT_EQ(chunkParameter(chunk, 1), -61.0);
  EXPECT_NEAR(chunkParameter(chunk, 4), 0.05, 1e-8);

  // Each setting is paired with a part of the message it must produce, so a refusal for a
  // different reason fails too. "nan" has its own case because NaN compares false with both
  // limits, so a plain range comparison might let it through.
  const std::vector<std::pair<ParameterSetting, std::string>> refused = {
      {{"Treshold", "0.2"}, "unknown parameter"}, {{"Threshold", "1.5"}, "out of range"},
      {{"Decay", "0"}, "out of range"},           {{"Wet", "loud"}, "not a number"},
      {{"Threshold", "nan"}, "not a number"},     {{"Sonification Type", "Pulsing"}, "\"Continuous\", \"Clipping\""},
      {{"Sonification Type", "2"}, "not one of"},
  };
  for (const auto& [setting, message] : refused)
  {
    EXPECT_FALSE(ControlSettings::resolve(*instance, {setting}, resolved, error)) << setting.name;
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

// Numbers as a user reads them: decimal, with a sign, a point and an exponent, however
// large or small; and the texts the plug-in shows for the ends of a range.
TEST(HostControls, UserNumbersAreDecimalAndEndsAreAsThePlugInShowsThem)
{
  auto instance = makeInstance();
  const std::vector<std::pair<ParameterSetting, int32_t>> accepted = {
      {{"Dry", "-inf"}, kControlMin},     {{"Wet", " -INF "}, kControlMin},
      {{"Dry", "1e-320"}, kControlMax},   {{"Dry", "0.0"}, kControlMax},
      {{"Threshold", "1e-320"}, 0},       {{"Threshold", "-1e-320"}, 0},
      {{"Threshold", "+.5"}, 1073741823}, {{"Threshold", "5e-1"}, 1073741823},
      {{"Threshold", "-1"}, kControlMin}, {{"Threshold", "1.0000000000000002"}, kControlMax},
  };
  std::vector<ControlSetting> resolved;
  std::string error;
  for (const auto& [setting, value] : accepted)
  {
    const bool resolvedOne = ControlSettings::resolve(*instance, {setting}, resolved, error);
    EXPECT_TRUE(resolvedOne) << setting.value << ": " << error;
    if (resolvedOne)
    {
      ASSERT_EQ(resolved.size(), 1u);
      EXPECT_EQ(resolved[0].value, value) << setting.name << "=" << setting.value;
    }
  }

  const std::vector<std::pair<ParameterSetting, std::string>> refused = {
      {{"Threshold", "1e309"}, "cannot set Threshold: 1e309 is out of range: -1 to 1"},
      {{"Dry", "-1e309"}, "cannot set Dry: -1e309 is out of range: -61 (or -inf) to 0 dB"},
      {{"Threshold", "1.000000000000001"}, "cannot set Threshold: 1.000000000000001 is out of range: -1 to 1"},
      {{"Threshold", "0x1"}, "cannot set Threshold: '0x1' is not a number: give a decimal number from -1 to 1"},
      {{"Threshold", "inf"}, "cannot set Threshold: 'inf' is not a number: give a decimal number from -1 to 1"},
      {{"Threshold", "-inf"}, "cannot set Threshold: '-inf' is not a number: give a decimal number from -1 to 1"},
      {{"Threshold", "nan"}, "cannot set Threshold: 'nan' is not a number: give a decimal number from -1 to 1"},
      {{"Threshold", "1e5x"}, "cannot set Threshold: '1e5x' is not a number: give a decimal number from -1 to 1"},
      {{"Threshold", "1e"}, "cannot set Threshold: '1e' is not a number: give a decimal number from -1 to 1"},
      {{"Threshold", "."}, "cannot set Threshold: '.' is not a number: give a decimal number from -1 to 1"},
      {{"Dry", "inf"}, "cannot set Dry: 'inf' is not a number: give a decimal number from -61 (or -inf) to 0 dB"},
      {{"Decay", "-inf"}, "cannot set Decay: '-inf' is not a number: give a decimal number from 0.05 to 1 sec."},
      {{"Sonification Type", "0x1"}, "cannot set Sonification Type: '0x1' is not one of"},
  };
  for (const auto& [setting, message] : refused)
  {
    EXPECT_FALSE(ControlSettings::resolve(*instance, {setting}, resolved, error)) << setting.value;
    EXPECT_EQ(error.rfind(message, 0), 0u) << error;
  }
}

TEST(HostControls, AutomationGestureTouchesAndReleases)
{
  auto instance = makeInstance();
  ASSERT_EQ(entry().touchControl(instance->handle(), kWet), DIGI_OK);
  DigiControlInfo info{};
  ASSERT_EQ(entry().getControlInfo(instance->handle(), kWet, &info), DIGI_OK);
  EXPECT_EQ(info.touchCount, 1);
  ASSERT_EQ(entry().releaseControl(instance->handle(), kWet), DIGI_OK);
  std::string error;
  // automate wraps the value in a whole gesture. A touch left open would show as a count of 1
  // below, and the chunk shows that the value arrived as well.
  ASSERT_TRUE(instance->automate(kWet, kControlMin, error)) << error;
  ASSERT_EQ(entry().getControlInfo(instance->handle(), kWet, &info), DIGI_OK);
  EXPECT_EQ(info.touchCount, 0);
  EXPECT_EQ(chunkParameter(chunkOf(*instance), 1), -61.0);
  EXPECT_FALSE(instance->automate(kLastControl + 1, 0, error));
  EXPECT_NE(error.find("control 16"), std::string::npos) << error;
}

TEST(HostControls, BadControlNumbersAreRefused)
{
  auto instance = makeInstance();
  DigiControlInfo info{};
  // Control numbers start at 1, so 0 is as invalid as 16, the first number after the last control.
  EXPECT_EQ(entry().getControlInfo(instance->handle(), 0, &info), DIGI_ERR_BAD_CONTROL);
  EXPECT_EQ(entry().getControlInfo(instance->handle(), kLastControl + 1, &info), DIGI_ERR_BAD_CONTROL);
  EXPECT_EQ(entry().setControlValue(instance->handle(), kLastControl + 1, 0), DIGI_ERR_BAD_CONTROL);
}

TEST(HostControls, ValuesAsThePlugInShowsThemWithTheirUnits)
{
  auto instance = makeInstance();
  struct Case
  {
    int32_t control;
    int32_t value;
    const char* text;
    const char* unit;
  };
  // The text comes from the plug-in's own formatting: the bottom of "Dry" reads " -inf", with a
  // leading space, and not "-61.0". A parameter without a unit gives an empty string.
  const Case table[] = {
      {kDry, kControlMax, "0.0", "dB"},       {kDry, kControlMin, " -inf", "dB"},
      {kDecay, kControlMax, "1.00", "sec."},  {kThreshold, kControlMin, "-1.00", ""},
      {kMode, kControlMin, "Continuous", ""},
  };
  for (const Case& c : table)
  {
    std::string text;
    std::string unit;
    // The value is passed in and not set beforehand, so a host can ask for the text of a value the
    // control doesn't have.
    ASSERT_TRUE(instance->display(c.control, c.value, text, unit)) << c.control;
    EXPECT_EQ(text, c.text) << c.control;
    EXPECT_EQ(unit, c.unit) << c.control;
  }
  DigiControlDisplay shown{};
  // The two errors differ on purpose in what they tell the host: the bypass is a valid control but
  // has no parameter behind it to format, while number 16 is no control at all.
  EXPECT_EQ(entry().getControlDisplay(instance->handle(), kBypass, 0, &shown), DIGI_ERR_BAD_INDEX);
  EXPECT_EQ(entry().getControlDisplay(instance->handle(), kLastControl + 1, 0, &shown), DIGI_ERR_BAD_CONTROL);
  EXPECT_EQ(entry().getControlDisplay(instance->handle(), kDry, 0, nullptr), DIGI_ERR_BAD_ARGUMENT);
}

TEST(HostChunks, OneChunkOf168BytesWithTheLibraryHeader)
{
  auto instance = makeInstance();
  int32_t count = 0;
  ASSERT_EQ(entry().getNumChunks(instance->handle(), &count), DIGI_OK);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(instance->chunkId(), FourCC("KV04"));
  int32_t size = 0;
  ASSERT_EQ(entry().getChunkSize(instance->handle(), FourCC("KV04"), &size), DIGI_OK);
  EXPECT_EQ(size, 168);
  EXPECT_EQ(entry().getChunkSize(instance->handle(), FourCC("elck"), &size), DIGI_ERR_WRONG_CHUNK);

  const std::vector<uint8_t> record = chunkOf(*instance);
  ASSERT_EQ(record.size(), 168u);
  // Copying the bytes out avoids reading integers through a cast byte pointer. The first word is
  // the size of the whole record, header included, and the words at 2 and 3 carry the maker and
  // plug-in codes.
  int32_t header[6] = {};
  std::memcpy(header, record.data(), sizeof header);
  EXPECT_EQ(header[0], 168);
  EXPECT_EQ(header[1], 1);
  EXPECT_EQ(header[2], FourCC("Kevo"));
  EXPECT_EQ(header[3], FourCC("KV04"));
  EXPECT_EQ(header[4], FourCC("EFN1"));
  EXPECT_EQ(header[5], FourCC("KV04"));
  EXPECT_EQ(record[24], 0);
  const double defaults[] = {-6.0, -6.0, 0.5, 1.0, 1.0};
  for (int i = 0; i < 14; ++i)
  {
    // The fourteen doubles take 112 of the 168 bytes. Defaults are listed for the five named
    // parameters; the index check keeps the dummies, which start at 0, from reading past that
    // array.
    EXPECT_EQ(chunkParameter(record, i), i < 5 ? defaults[i] : 0.0) << i;
  }
}

TEST(HostChunks, RoundTripAndCompare)
{
  // Every value as host automation leaves it: one pass through its control value.
  auto first = makeInstance();
  // One value for each of the controls 2 to 15, in parameter order. Nearly all differ from the
  // defaults, so a parameter lost on the way shows up in the comparison with the second instance.
  const double values[] = {-20.0, -6.0, -0.25, 0, 0.35, 0.1, 0.2, 0.7, 0.0, 1.0, 0.5, 0.6, 0.8, 0.9};
  for (int i = 0; i < 14; ++i)
  {
    setNumber(*first, kDry + i, values[i]);
  }
  const std::vector<uint8_t> saved = chunkOf(*first);
  // Starts at a value that is neither answer, so a call that returns DIGI_OK without writing its
  // result fails the check.
  int32_t equal = -1;
  ASSERT_EQ(entry().compareChunk(first->handle(), saved.data(), static_cast<int32_t>(saved.size()), &equal), DIGI_OK);
  EXPECT_EQ(equal, 1);

  auto second = makeInstance();
  ASSERT_EQ(entry().compareChunk(second->handle(), saved.data(), static_cast<int32_t>(saved.size()), &equal), DIGI_OK);
  EXPECT_EQ(equal, 0);
  int32_t changesBefore = 0;
  ASSERT_EQ(entry().getChangeCount(second->handle(), &changesBefore), DIGI_OK);
  std::string error;
  ASSERT_TRUE(second->restoreChunk(saved, error)) << error;
  int32_t changesAfter = 0;
  ASSERT_EQ(entry().getChangeCount(second->handle(), &changesAfter), DIGI_OK);
  // A restore has to raise the change count; by how much is left open.
  EXPECT_GT(changesAfter, changesBefore);
  ASSERT_EQ(entry().compareChunk(second->handle(), saved.data(), static_cast<int32_t>(saved.size()), &equal), DIGI_OK);
  EXPECT_EQ(equal, 1);
  const std::vector<uint8_t> again = chunkOf(*second);
  // The bytes can match exactly because the values were already rounded by their control values
  // before the first save.
  EXPECT_EQ(again, saved);
  int32_t mode = 0;
  ASSERT_TRUE(second->controlValue(kMode, mode));
  // Restoring must also move the host's control, not just the parameter: mode 0 is the lowest
  // control value.
  EXPECT_EQ(mode, kControlMin);
}

TEST(HostChunks, RestoringKeepsExactValuesThroughTheHostControlsEcho)
{
  auto source = makeInstance();
  std::vector<uint8_t> record = chunkOf(*source);
  auto target = makeInstance();
  // Takes the threshold away from 0.5, so the restore has something to change.
  ASSERT_EQ(entry().setControlValue(target->handle(), kThreshold, 0), DIGI_OK);
  std::string error;
  ASSERT_TRUE(target->restoreChunk(record, error)) << error;
  int32_t stored = 0;
  ASSERT_TRUE(target->controlValue(kThreshold, stored));
  EXPECT_EQ(stored, 1073741823);
  // The control now holds 1073741823, which reads back as 0.49999999988. Finding exactly 0.5 in
  // the chunk shows that updating the control after a restore doesn't write the rounded number
  // over the restored one.
  EXPECT_EQ(chunkParameter(chunkOf(*target), 2), 0.5);
  EXPECT_EQ(chunkOf(*target), record);
}

TEST(HostChunks, ForeignAndMalformedRecordsAreRefused)
{
  auto instance = makeInstance();
  const std::vector<uint8_t> good = chunkOf(*instance);
  std::string error;
  std::vector<uint8_t> otherMaker = good;
  const int32_t maker = FourCC("Othr");
  // Byte 8 is the third header word, the maker code; the rest of the record stays valid, so that
  // word alone causes the refusal.
  std::memcpy(otherMaker.data() + 8, &maker, sizeof maker);
  EXPECT_FALSE(instance->restoreChunk(otherMaker, error));
  EXPECT_EQ(entry().setChunk(instance->handle(), FourCC("KV04"), otherMaker.data(), 168), DIGI_ERR_WRONG_CHUNK);

  std::vector<uint8_t> oversized = good;
  // The size word must agree with the length passed in: here it claims 4096 for 168 bytes, and
  // further down a good record claiming 168 comes with 40.
  const int32_t claimed = 4096;
  std::memcpy(oversized.data(), &claimed, sizeof claimed);
  EXPECT_EQ(entry().setChunk(instance->handle(), FourCC("KV04"), oversized.data(), 168), DIGI_ERR_WRONG_CHUNK);
  EXPECT_EQ(entry().setChunk(instance->handle(), FourCC("KV04"), good.data(), 40), DIGI_ERR_WRONG_CHUNK);
  // A refused record must leave the parameters as they were, without a partial restore.
  EXPECT_EQ(chunkOf(*instance), good);
}

TEST(HostAudio, BypassPassesTheInputUnchanged)
{
  for (int mode : {0, 1})
  {
    auto instance = makeInstance();
    setNumber(*instance, kMode, mode);
    std::string error;
    ASSERT_TRUE(instance->setBypass(true, error)) << error;
    // Antiphase input would make the tone sound in either mode, and the dry gain would halve the
    // level, so equal bytes rule out both.
    const AudioBuffer input = joined(stereo(Relation::Antiphase, 1.0), stereo(Relation::Uncorrelated, 1.0));
    const AudioBuffer output = renderAll(*instance, input, 256);
    for (int c = 0; c < 2; ++c)
    {
      EXPECT_EQ(std::memcmp(output.channel(c), input.channel(c), input.frames() * sizeof(float)), 0) << mode;
    }
  }
}

TEST(HostAudio, MeterSettlesAtOneHalfAndZero)
{
  struct Case
  {
    Relation before;
    double meterBefore;
    Relation settle;
    double meter;
  };
  const Case cases[] = {
      {Relation::Antiphase, 0.0, Relation::Identical, 1.0},
      {Relation::Identical, 1.0, Relation::Silent, 0.5},
      {Relation::Identical, 1.0, Relation::Antiphase, 0.0},
  };
  for (const Case& c : cases)
  {
    // Each case gets a new instance because the meter keeps its state between blocks; the first
    // part drives it to a known value, so the second part has to move it.
    auto instance = makeInstance();
    const AudioBuffer input = joined(stereo(c.before, 1.5), stereo(c.settle, 3.0));
    MeterTrace meter(0.0);
    renderAll(*instance, input, 512, &meter);
    ASSERT_FALSE(meter.readings().empty());
    // The buffer lasts 4.5 s, so a quarter of the readings is about 1.1 s in, still within the 1.5
    // s of the first part.
    EXPECT_NEAR(meter.readings()[meter.readings().size() / 4].meterReading, c.meterBefore, 1e-3);
    EXPECT_NEAR(meter.readings().back().meterReading, c.meter, 1e-3);
    EXPECT_NEAR(instance->meterReading(), c.meter, 1e-3);
  }
}

// The frequency of samples first..first+count by their zero crossings.
double zeroCrossingFrequency(const std::vector<double>& tone, size_t first, size_t count, int rate)
{
  // A cycle crosses zero twice, hence the factor 0.5: 880 crossings in 22050 samples at 44100 Hz
  // give 880 * 0.5 * 44100 / 22050 = 880 Hz. The caller keeps first + count within the tone and
  // count above zero. Half a second of samples resolves 1 Hz, a quarter of a second 2 Hz.
  int crossings = 0;
  for (size_t i = first + 1; i < first + count; ++i)
  {
    if ((tone[i - 1] < 0.0) != (tone[i] < 0.0))
    {
      ++crossings;
    }
  }
  return crossings * 0.5 * rate / static_cast<double>(count);
}

TEST(HostAudio, ClippingAlarmSoundsAt880HzAfterTheGlideBelowTheThreshold)
{
  auto instance = makeInstance();
  const AudioBuffer input = joined(stereo(Relation::Identical, 1.0), stereo(Relation::Antiphase, 2.0));
  const AudioBuffer output = renderAll(*instance, input, 512);
  std::vector<double> tone(input.frames());
  for (size_t i = 0; i < input.frames(); ++i)
  {
    // Subtracting the input at the dry gain leaves the generated tone alone. This holds while
    // "Dry" stays at its default, which kDryGain mirrors.
    tone[i] = output.channel(0)[i] - input.channel(0)[i] * kDryGain;
  }
  const auto onset = std::find_if(tone.begin(), tone.end(), [](double t) { return std::fabs(t) > 0.01; });
  ASSERT_NE(onset, tone.end());
  const size_t start = static_cast<size_t>(onset - tone.begin());
  EXPECT_GT(start, static_cast<size_t>(kRate));
  // Skips 882 samples, 20 ms, so the glide at the start of the alarm doesn't shift the measured
  // frequency.
  EXPECT_NEAR(zeroCrossingFrequency(tone, start + kRate / 50, kRate / 2, kRate), 880.0, 10.0);
  // The search for the onset ignores anything up to 0.01; this stricter pass shows that the whole
  // identical second has no tone.
  for (size_t i = 0; i < static_cast<size_t>(kRate); ++i)
  {
    ASSERT_NEAR(tone[i], 0.0, 1e-6) << i;
  }
}

TEST(HostAudio, ContinuousToneOnlyWhileDecorrelated)
{
  auto instance = makeInstance();
  setNumber(*instance, kMode, 0);
  const AudioBuffer input = joined(stereo(Relation::Antiphase, 1.0), stereo(Relation::Identical, 3.0));
  const AudioBuffer output = renderAll(*instance, input, 1024);
  std::vector<double> tone(input.frames());
  for (size_t i = 0; i < input.frames(); ++i)
  {
    tone[i] = output.channel(1)[i] - input.channel(1)[i] * kDryGain;
  }
  // Measures the last quarter of the antiphase second, once the meter has had 0.75 s to settle.
  EXPECT_NEAR(zeroCrossingFrequency(tone, 3 * kRate / 4, kRate / 4, kRate), 2000.0, 30.0);
  // The identical part lasts 3 s, so the tone has 2.5 s to die away before this half second is
  // checked.
  const size_t tail = input.frames() - kRate / 2;
  for (size_t i = tail; i < input.frames(); ++i)
  {
    ASSERT_NEAR(tone[i], 0.0, 1e-6) << i;
  }
}

TEST(HostAudioEdges, BlocksOfAnySizeGiveTheSameClippingOutput)
{
  const AudioBuffer input = joined(stereo(Relation::Identical, 0.5), stereo(Relation::Uncorrelated, 1.0));
  auto reference = makeInstance();
  const AudioBuffer expected = renderAll(*reference, input, kMaxBlock);

  auto instance = makeInstance();
  AudioBuffer output(2, input.frames(), kRate);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> size(0, kMaxBlock);
  // The first blocks force the awkward sizes: empty, one frame, empty again, one frame, then the
  // largest. Later sizes are drawn with a fixed seed and may be 0 too; such a block leaves
  // position where it is and the loop goes on.
  const int fixedSizes[] = {0, 1, 0, 1, kMaxBlock};
  size_t position = 0;
  for (int block = 0; position < input.frames(); ++block)
  {
    int frames = block < 5 ? fixedSizes[block] : size(random);
    // Shortens the last block to the frames that remain, so the pointers stay inside the buffers.
    frames = static_cast<int>(std::min<size_t>(static_cast<size_t>(frames), input.frames() - position));
    float* in[2] = {const_cast<float*>(input.channel(0)) + position, const_cast<float*>(input.channel(1)) + position};
    float* out[2] = {output.channel(0) + position, output.channel(1) + position};
    ASSERT_EQ(instance->render(in, out, frames, 2, 2), DIGI_OK);
    position += static_cast<size_t>(frames);
  }
  for (int c = 0; c < 2; ++c)
  {
    // Equal bytes mean that state advances by the sample and not by the block.
    EXPECT_EQ(std::memcmp(output.channel(c), expected.channel(c), input.frames() * sizeof(float)), 0);
  }
}

TEST(HostAudioEdges, BlocksAboveTheLargestAreRefused)
{
  auto instance = makeInstance(kRate, 64);
  int32_t largest = 0;
  ASSERT_EQ(entry().getMaxBlockSize(instance->handle(), &largest), DIGI_OK);
  EXPECT_EQ(largest, 64);
  // Holds 65 frames, one above the limit, so the pointers are valid for the size being refused.
  std::vector<float> buffer(65, 0.0f);
  float* channels[2] = {buffer.data(), buffer.data()};
  EXPECT_EQ(instance->render(channels, channels, 65, 2, 2), DIGI_ERR_BAD_ARGUMENT);
  EXPECT_EQ(instance->render(channels, channels, -1, 2, 2), DIGI_ERR_BAD_ARGUMENT);
  // Here the block size is allowed and the count of three inputs is what gets refused.
  EXPECT_EQ(instance->render(channels, channels, 64, 3, 2), DIGI_ERR_BAD_ARGUMENT);
}

TEST(HostAudioEdges, SampleRatesFrom8kTo192k)
{
  for (int rate : {8000, 11025, 22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000})
  {
    auto instance = makeInstance(rate);
    const AudioBuffer input = stereo(Relation::Antiphase, 2.5, rate);
    MeterTrace meter(0.0);
    const AudioBuffer output = renderAll(*instance, input, 512, &meter);
    for (int c = 0; c < 2; ++c)
    {
      ASSERT_TRUE(std::all_of(output.channel(c), output.channel(c) + output.frames(), [](float s) {
        // The dry signal peaks near 0.125, so a limit of 2 leaves ample room for the tone yet
        // catches an output that grows without bound.
        return std::isfinite(s) && std::fabs(s) < 2.0f;
      })) << rate;
    }
    EXPECT_NEAR(meter.readings().back().meterReading, 0.0, 1e-3) << rate;
  }
}

TEST(HostAudioEdges, NonFiniteBlockIsFollowedByFiniteOutput)
{
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()})
  {
    for (int mode : {0, 1})
    {
      auto instance = makeInstance();
      setNumber(*instance, kMode, mode);
      const AudioBuffer before = stereo(Relation::Uncorrelated, 0.5);
      // Exactly one block at the size of 256 used below, so the whole block is bad on both
      // channels.
      AudioBuffer poison(2, 256, kRate);
      std::fill(poison.channel(0), poison.channel(0) + 256, bad);
      std::fill(poison.channel(1), poison.channel(1) + 256, bad);
      const AudioBuffer after = stereo(Relation::Antiphase, 1.5, kRate, 3);
      // The three renders share one instance, because what counts is the state that the bad block
      // leaves behind. Its own output isn't checked.
      renderAll(*instance, before, 256);
      renderAll(*instance, poison, 256);
      MeterTrace meter(0.0);
      const AudioBuffer output = renderAll(*instance, after, 256, &meter);
      for (int c = 0; c < 2; ++c)
      {
        EXPECT_TRUE(std::all_of(output.channel(c), output.channel(c) + output.frames(),
                                [](float s) { return std::isfinite(s); }))
            << "mode " << mode << " after " << bad;
      }
      for (const MeterReading& reading : meter.readings())
      {
        // NaN fails both comparisons, so this also catches a meter that stopped being a number.
        ASSERT_TRUE(reading.meterReading >= 0.0 && reading.meterReading <= 1.0) << "mode " << mode << " after " << bad;
      }
    }
  }
}

TEST(HostAudioEdges, OneInputConnectedReadsTheOtherAsSilent)
{
  auto instance = makeInstance();
  AudioBuffer mono(1, 3 * kRate, kRate);
  const std::vector<float> samples = noise(mono.frames(), 5);
  std::copy(samples.begin(), samples.end(), mono.channel(0));
  MeterTrace meter(0.0);
  const AudioBuffer output = renderAll(*instance, mono, 512, &meter);
  // A silent partner has no correlation with the noise, so the meter rests in the middle, as it
  // does for silence on both channels.
  EXPECT_NEAR(meter.readings().back().meterReading, 0.5, 1e-3);
  for (size_t i = 0; i < mono.frames(); i += 997)
  {
    ASSERT_TRUE(std::isfinite(output.channel(1)[i]));
  }
}

TEST(HostAudioEdges, OnlyConnectedOutputsAreWritten)
{
  const AudioBuffer input = stereo(Relation::Uncorrelated, 0.5);
  // A marker far outside the range of the audio, so a sample written by the plug-in can't be
  // mistaken for an untouched one.
  constexpr float kUntouched = 123.0f;
  for (int outputs : {0, 1})
  {
    auto instance = makeInstance();
    std::vector<float> left(input.frames(), kUntouched);
    std::vector<float> right(input.frames(), kUntouched);
    float* out[2] = {left.data(), right.data()};
    float* in[2] = {const_cast<float*>(input.channel(0)), const_cast<float*>(input.channel(1))};
    for (size_t position = 0; position < input.frames(); position += 512)
    {
      const int frames = static_cast<int>(std::min<size_t>(512, input.frames() - position));
      float* inBlock[2] = {in[0] + position, in[1] + position};
      float* outBlock[2] = {out[0] + position, out[1] + position};
      ASSERT_EQ(instance->render(inBlock, outBlock, frames, 2, outputs), DIGI_OK);
    }
    EXPECT_TRUE(std::all_of(right.begin(), right.end(), [](float s) { return s == kUntouched; }));
    // Works both ways: with no outputs the left buffer must stay untouched, with one it must not.
    EXPECT_EQ(std::all_of(left.begin(), left.end(), [](float s) { return s == kUntouched; }), outputs == 0);
    EXPECT_LT(instance->meterReading(), 0.9);
  }
}

TEST(HostInstances, BadCreationArgumentsAreRefused)
{
  // Built directly, since makeInstance expects the creation to succeed.
  PlugInInstance instance(BundleEnvironment::library());
  std::string error;
  EXPECT_FALSE(instance.create(0, 512, error));
  EXPECT_NE(error.find("cannot create"), std::string::npos);
  int32_t handle = 0;
  EXPECT_EQ(entry().createInstance(1, kRate, 512, 0, &handle), DIGI_ERR_BAD_EFFECT_TYPE);
  EXPECT_EQ(entry().freeInstance(987654), DIGI_ERR_NO_PROCESS);
}

}  // namespace
