/*
 * Checks how presets are filled, named, pruned and appended. A preset has a name, an initialised
 * flag and a chunk that holds one double per parameter in index order, or a state text in XML
 * mode. The Make calls look for a slot that is not initialised yet, the Init calls fill a given
 * one, and the _New call adds a slot at run time. Values come from the arguments, the parameters'
 * current values or their defaults, so the tests keep these three apart.
 */
#include "TestPlug.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Get returns the position behind the value it read, 8, 16 and so on. A result that is not
// positive ends the loop.
std::vector<double> ChunkValues(const IPreset* preset)
{
  std::vector<double> values;
  double v;
  for (int pos = 0; (pos = preset->chunk.Get(&v, pos)) > 0;) values.push_back(v);
  return values;
}

// Three double parameters whose current values are 0.1, 0.2 and 0.3, defaults 0.5, 0.25, 0.75.
void SetUpThree(TestPlug& plug)
{
  const double defaults[] = {0.5, 0.25, 0.75};
  const double current[] = {0.1, 0.2, 0.3};
  for (int i = 0; i < 3; ++i)
  {
    plug.GetParam(i)->InitDouble("p", defaults[i], 0.0, 1.0, 0.01, "", "", 1.0);
    // Set after InitDouble and different from the default, so a test can see which of the two a
    // preset took.
    plug.GetParam(i)->value = current[i];
  }
}
}  // namespace

TEST(Presets, MakePresetStoresTheValuesAsGiven)
{
  TestPlug plug;
  for (int i = 0; i < 14; ++i)
    if (i == 3)
      plug.GetParam(i)->InitEnum("mode", 0, 2, "", "");
    else
      plug.GetParam(i)->InitDouble("g", 0.0, -61.0, 0.0, 0.1, "", "", 1.0);
  // The values are C variadic arguments, so their types must match the parameters' kinds:
  // parameter 3 is an enum and gets the int 1, the others get doubles. All are stored as 8-byte
  // doubles, 14 * 8 = 112 bytes.
  plug.MakePreset("Detect Clipping", -6.0, -20.0, -0.5, 1, 0.5, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0);
  const IPreset* preset = plug.GetPreset(0);
  EXPECT_TRUE(preset->initialised);
  EXPECT_STREQ(preset->name, "Detect Clipping");
  ASSERT_EQ(preset->chunk.Size(), 112);
  const std::vector<double> values = ChunkValues(preset);
  EXPECT_EQ(values[0], -6.0);
  EXPECT_EQ(values[3], 1.0);
  EXPECT_EQ(values[4], 0.5);
  EXPECT_EQ(values[13], 9.0);
  EXPECT_FALSE(plug.GetPreset(1)->initialised);
}

// Two slots take "a" and "b"; the third call finds none free and neither overwrites one nor
// extends the list. With no slots at all the call has no effect either.
TEST(Presets, MakePresetWithoutAFreeSlotChangesNothing)
{
  TestPlug plug(1);
  plug.MakePreset("a", 1.0);
  plug.MakePreset("b", 2.0);
  plug.MakePreset("c", 3.0);
  EXPECT_STREQ(plug.GetPreset(0)->name, "a");
  EXPECT_STREQ(plug.GetPreset(1)->name, "b");
  EXPECT_EQ(ChunkValues(plug.GetPreset(1)), std::vector<double>{2.0});
  TestPlug none(1, "2-2", 0);
  none.MakePreset("x", 1.0);
  EXPECT_EQ(none.NPresets(), 0);
}

TEST(Presets, NamesAreCutTo255Bytes)
{
  TestPlug plug(1);
  const std::string longName(400, 'q');
  plug.MakePreset(longName.c_str(), 0.0);
  EXPECT_EQ(std::string(plug.GetPreset(0)->name), longName.substr(0, 255));
}

// The survivors close up: with slots 1 and 4 of five filled, "made 1" moves to index 0 and "made
// 4" to index 1.
TEST(Presets, PruneKeepsMadePresetsInOrder)
{
  struct Case
  {
    std::vector<bool> made;
    std::vector<std::string> kept;
  };
  const Case cases[] = {{{true, false, true, false}, {"made 0", "made 2"}},
                        {{true, true}, {"made 0", "made 1"}},
                        {{false, false, false}, {}},
                        {{}, {}},
                        {{false, true, false, false, true}, {"made 1", "made 4"}}};
  for (const Case& c : cases)
  {
    TestPlug plug(1, "2-2", static_cast<int>(c.made.size()));
    for (size_t i = 0; i < c.made.size(); ++i)
      if (c.made[i])
        plug.InitPresetFromDefaultParam(plug.GetPreset(static_cast<int>(i)), ("made " + std::to_string(i)).c_str());
    plug.PruneUninitializedPresets();
    ASSERT_EQ(plug.NPresets(), static_cast<int>(c.kept.size()));
    for (size_t i = 0; i < c.kept.size(); ++i) EXPECT_EQ(plug.GetPreset(static_cast<int>(i))->name, c.kept[i]);
  }
}

TEST(Presets, NamedValuesFillInTheCurrentValues)
{
  TestPlug plug(3);
  SetUpThree(plug);
  // After the name come the number of pairs and then index and value for each pair. Parameters not
  // named take their current value, not the default.
  plug.MakePresetFromNamedParams("named", 1, 2, 0.75);
  EXPECT_EQ(ChunkValues(plug.GetPreset(0)), (std::vector<double>{0.1, 0.2, 0.75}));
  // Parameter 0 is named twice, first with the keep marker 9.999e-08 and then with 0.9, and 0.9 is
  // what ends up stored.
  plug.MakePresetFromNamedParams("marker", 2, 0, 9.999e-08, 0, 0.9);
  EXPECT_EQ(ChunkValues(plug.GetPreset(1)), (std::vector<double>{0.9, 0.2, 0.3}));
}

TEST(Presets, TheKeepMarkerKeepsTheCurrentValue)
{
  TestPlug plug(3, "2-2", 1);
  SetUpThree(plug);
  plug.MakePresetFromNamedParams("marker", 1, 1, 9.999e-08);
  EXPECT_EQ(ChunkValues(plug.GetPreset(0))[1], 0.2);
}

TEST(Presets, NamedIntValuesForDiscreteKinds)
{
  TestPlug plug(2, "2-2", 1);
  plug.GetParam(0)->InitEnum("mode", 0, 3, "", "");
  plug.GetParam(1)->InitDouble("gain", 0.0, -61.0, 0.0, 0.1, "", "", 1.0);
  // The enum's value is passed as an int but stored as the double 2.0.
  plug.MakePresetFromNamedParams("ints", 2, 0, 2, 1, -6.0);
  EXPECT_EQ(ChunkValues(plug.GetPreset(0)), (std::vector<double>{2.0, -6.0}));
}

TEST(Presets, DefaultValuesAndWhichPresetIsFilled)
{
  TestPlug plug(3, "2-2", 2);
  SetUpThree(plug);
  plug.MakePresetFromDefaultParam("defaults");
  EXPECT_EQ(ChunkValues(plug.GetPreset(0)), (std::vector<double>{0.5, 0.25, 0.75}));
  // Indices outside 0 to 1 are ignored, as are the null presets further down.
  plug.InitPresetFromNamedParams(-1, "none", 0);
  plug.InitPresetFromNamedParams(2, "none", 0);
  EXPECT_FALSE(plug.GetPreset(1)->initialised);
  plug.InitPresetFromNamedParams(0, "again", 0);
  EXPECT_STREQ(plug.GetPreset(0)->name, "again");
  // Filling a preset again replaces its name but appends to its chunk, so the three defaults are
  // followed by the three current values.
  EXPECT_EQ(ChunkValues(plug.GetPreset(0)), (std::vector<double>{0.5, 0.25, 0.75, 0.1, 0.2, 0.3}));
  plug.InitPresetFromNamedParams1(nullptr, "none", 0);
  plug.InitPresetFromDefaultParam(nullptr, "none");
  plug.InitPresetFromNamedParams1(plug.GetPreset(1), "one", 1, 0, 0.25);
  EXPECT_EQ(ChunkValues(plug.GetPreset(1)), (std::vector<double>{0.25, 0.2, 0.3}));
  plug.MakePresetFromDefaultParam("no room");
  EXPECT_EQ(plug.NPresets(), 2);
}

// The new preset goes to the end even though slot 0 is still free, and it is marked as created at
// run time.
TEST(Presets, RunTimePresetIsAppended)
{
  TestPlug plug(3, "2-2", 1);
  SetUpThree(plug);
  plug.MakePresetFromNamedParams_New("late", 1, 0, 0.0);
  ASSERT_EQ(plug.NPresets(), 2);
  const IPreset* preset = plug.GetPreset(1);
  EXPECT_TRUE(preset->createdAtRunTime);
  EXPECT_TRUE(preset->initialised);
  EXPECT_STREQ(preset->name, "late");
  EXPECT_EQ(ChunkValues(preset), (std::vector<double>{0.0, 0.2, 0.3}));
  EXPECT_FALSE(plug.GetPreset(0)->initialised);
}

TEST(Presets, XmlModeStoresAStateTextNamedDefault)
{
  TestPlug plug(1, "2-2", 1);
  plug.GetParam(0)->InitDouble("Dry", 0.0, -61.0, 0.0, 0.1, "", "", 1.0);
  plug.xmlParamState = true;
  plug.MakePreset("Sonify Audio", -6.0);
  const IPreset* preset = plug.GetPreset(0);
  EXPECT_STREQ(preset->name, "Sonify Audio");
  WDL_String text;
  // The string spans the whole chunk, so no raw doubles stand beside it. The preset keeps its own
  // name while the text inside says "default".
  EXPECT_EQ(preset->chunk.GetStr(&text, 0), preset->chunk.Size());
  EXPECT_NE(std::strstr(text.Get(), "<Preset name=\"default\">"), nullptr);
  EXPECT_NE(std::strstr(text.Get(), "<Param name=\"Dry\" val=\"-6.000000\" />"), nullptr);
}
