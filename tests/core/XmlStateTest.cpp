/*
 * Pins down how the core prints and reads its parameters as XML, both as counted text in a
 * ByteChunk and as preset files. Most tests set known values, run a writer or reader, and compare
 * texts, values and notifications exactly. The text readers return the position after the text, or
 * 0 on failure, while the file functions return a bool. Reading state text notifies the plug-in of
 * every parameter, whereas loading a file changes values silently. Files live in a TempFolder made
 * for each test, so tests share nothing on disk.
 */
#include "NonFiniteValues.h"
#include "TestPlug.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// The printed form of a document: declaration, four-space indentation, "\n" after every line.
const char* const kStateText =
    "<?xml version=\"1.0\" ?>\n"
    "<PresetXMLTree version=\"1\">\n"
    "    <PluginVendor></PluginVendor>\n"
    "    <PluginName></PluginName>\n"
    "    <PluginVersion></PluginVersion>\n"
    "    <Preset name=\"default\">\n"
    "        <Parameter>\n"
    "            <Param name=\"Dry\" val=\"-61.000000\" />\n"
    "            <Param name=\"Decay\" val=\"0.050000\" />\n"
    "            <Param name=\"Tiny\" val=\"0.000000\" />\n"
    "        </Parameter>\n"
    "    </Preset>\n"
    "</PresetXMLTree>\n";

// The layout of kStateText with the identity and preset name filled in. It is what saving the
// values -20.5, 0.25 and 0.5 has to produce, byte for byte.
const char* const kPresetFile =
    "<?xml version=\"1.0\" ?>\n"
    "<PresetXMLTree version=\"1\">\n"
    "    <PluginVendor>KEVO</PluginVendor>\n"
    "    <PluginName>Quorlin</PluginName>\n"
    "    <PluginVersion>1.0.3</PluginVersion>\n"
    "    <Preset name=\"Sonify Audio\">\n"
    "        <Parameter>\n"
    "            <Param name=\"Dry\" val=\"-20.500000\" />\n"
    "            <Param name=\"Decay\" val=\"0.250000\" />\n"
    "            <Param name=\"Tiny\" val=\"0.500000\" />\n"
    "        </Parameter>\n"
    "    </Preset>\n"
    "</PresetXMLTree>\n";

// Three parameters: a gain from -61 to 0, a decay from 0.05 to 1, and a 0..1 value.
void SetUpParams(TestPlug& plug, double dry, double decay, double tiny)
{
  // The second argument of InitDouble is the default. The defaults -6, 0.5 and 0.25 matter to the
  // tests that create presets, because parameters a document does not set take them.
  plug.GetParam(0)->InitDouble("Dry", -6.0, -61.0, 0.0, 0.1, "dB", "", 1.0);
  plug.GetParam(1)->InitDouble("Decay", 0.5, 0.05, 1.0, 0.01, "sec.", "", 1.0);
  plug.GetParam(2)->InitDouble("Tiny", 0.25, 0.0, 1.0, 0.0000001, "", "", 1.0);
  // Assigning the field directly avoids clamping and notification, so a test can start from a
  // value outside the range, such as a Decay of 0 below its minimum of 0.05, with paramChanges
  // still empty.
  plug.GetParam(0)->value = dry;
  plug.GetParam(1)->value = decay;
  plug.GetParam(2)->value = tiny;
}

std::vector<double> Values(const TestPlug& plug)
{
  // Callers compare these with ==, without a tolerance. That works where six printed decimals read
  // back as the same double.
  std::vector<double> values;
  for (int i = 0; i < plug.NParams(); ++i) values.push_back(plug.GetParam(i)->value);
  return values;
}

std::string ReadFile(const fs::path& path)
{
  // Binary mode keeps the line ends as they are on disk, which the exact comparisons need.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text)
{
  // The stream is closed when the function returns, so the whole text is on disk before a reader
  // opens the file. An existing file is replaced, which lets loops reuse one name.
  std::ofstream file(path, std::ios::binary);
  file << text;
}

// A document for the reader tests, with the given identity and "Parameter" content.
std::string Document(const std::string& parameterContent, const std::string& vendor = "",
                     const std::string& presetTag = "<Preset name=\"p\">")
{
  return "<?xml version=\"1.0\" ?>\n<PresetXMLTree version=\"1\"><PluginVendor>" + vendor +
         "</PluginVendor><PluginName></PluginName><PluginVersion>9.9</PluginVersion>" + presetTag + "<Parameter>" +
         parameterContent + "</Parameter></Preset></PresetXMLTree>\n";
}

// A folder under the system's temp folder, removed with its contents afterwards.
class TempFolder
{
public:
  TempFolder()
  {
    // mkdtemp writes the final name into the pattern. If it fails, path stays empty and the
    // destructor removes nothing.
    std::string pattern = (fs::temp_directory_path() / "quorlin-core-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TempFolder()
  {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
  // The core joins folder, subfolder and file name without adding separators, so the folder has to
  // bring its own slash.
  std::string Slash() const { return path.string() + "/"; }

  fs::path path;
};

const WDL_String kVendor("KEVO");
const WDL_String kName("Quorlin");
const WDL_String kVersion("1.0.3");
}  // namespace

TEST(XmlState, StateTextPrintsExactlyAndIsCounted)
{
  TestPlug plug(3, "2-2", 0);
  // With six decimals 1e-7 prints as 0.000000, the last value in kStateText.
  SetUpParams(plug, -61.0, 0.05, 1e-7);
  ByteChunk chunk;
  EXPECT_TRUE(plug.SerializeParams2XMLString(&chunk));
  int32_t length = 0;
  // Get returns the position after what it read, so 4 means that the 32-bit count was there.
  // Without it the text below could not be cut out.
  ASSERT_EQ(chunk.Get(&length, 0), 4);
  // The count covers the text alone, without its own four bytes.
  EXPECT_EQ(length, chunk.Size() - 4);
  const std::string text(reinterpret_cast<const char*>(chunk.GetBytes()) + 4, static_cast<size_t>(length));
  EXPECT_EQ(text, kStateText);
}

TEST(XmlState, StateTextReadsBack)
{
  TestPlug plug(3, "2-2", 0);
  SetUpParams(plug, -61.0, 0.05, 1e-7);
  ByteChunk chunk;
  plug.SerializeParams2XMLString(&chunk);
  // Moves every parameter away from the written values, so that a reader doing nothing would be
  // noticed.
  SetUpParams(plug, 0.0, 1.0, 0.5);
  EXPECT_EQ(plug.UnSerializeXMLString2Params(&chunk, 0, false), chunk.Size());
  // Tiny comes back as 0 and not 1e-7, since the text holds only six decimals.
  EXPECT_EQ(Values(plug), (std::vector<double>{-61.0, 0.05, 0.0}));
  EXPECT_EQ(plug.paramChanges, (std::vector<int>{0, 1, 2}));
}

TEST(XmlState, PresetValuesTextUsesTheGivenValues)
{
  TestPlug plug(3, "2-2", 0);
  // The plug-in's own values differ from the array, so -61 and 0.05 in the text can only have come
  // from the array.
  SetUpParams(plug, 0.0, 0.0, 0.0);
  const double values[] = {-61.0, 0.05, 1e-7};
  ByteChunk chunk;
  EXPECT_TRUE(plug.SerializePresetParam2XMLString(values, &chunk));
  WDL_String text;
  chunk.GetStr(&text, 0);
  EXPECT_STREQ(text.Get(), kStateText);
}

TEST(XmlState, XmlModeStateRoundTripUnderTheMutex)
{
  TestPlug plug(3, "2-2", 0);
  // Makes SerializeState and UnserializeState use the XML form instead of raw doubles.
  plug.xmlParamState = true;
  SetUpParams(plug, -12.0, 0.3, 0.75);
  ByteChunk chunk;
  EXPECT_TRUE(plug.SerializeState(&chunk));
  SetUpParams(plug, 0.0, 1.0, 0.0);
  EXPECT_EQ(plug.UnserializeState(&chunk, 0), chunk.Size());
  EXPECT_EQ(Values(plug), (std::vector<double>{-12.0, 0.3, 0.75}));
  ByteChunk garbage;
  garbage.PutStr("not xml");
  // A well-formed count is not enough: text that does not parse gives 0, just as an empty chunk
  // does below.
  EXPECT_EQ(plug.UnserializeState(&garbage, 0), 0);
  ByteChunk empty;
  EXPECT_EQ(plug.UnserializeState(&empty, 0), 0);
}

TEST(XmlState, CountedTextOutsideTheChunkFails)
{
  TestPlug plug(3, "2-2", 0);
  SetUpParams(plug, -12.0, 0.3, 0.75);
  struct Case
  {
    const char* what;
    int32_t storedLength;
    int startPos;
  };
  // The huge length is 15 below the largest 32-bit int, so adding the text's position and a little
  // more would overflow. A bounds check written as a plain sum could then let it through.
  const Case cases[] = {{"length 0", 0, 0},
                        {"length past the end", 5000, 0},
                        {"negative length", -3, 0},
                        {"negative position", 0, -1},
                        {"huge length", 0x7ffffff0, 0}};
  for (const Case& c : cases)
  {
    ByteChunk chunk;
    // The count is stored by hand, because PutStr would store the true length. The text after it
    // is valid, so only the count or the position can cause the refusal.
    chunk.Put(&c.storedLength);
    const std::string text = Document("<Param name=\"Dry\" val=\"-1\" />");
    const int at = chunk.Size();
    chunk.Resize(at + static_cast<int>(text.size()));
    std::copy(text.begin(), text.end(), chunk.GetBytes() + at);
    EXPECT_EQ(plug.UnSerializeXMLString2Params(&chunk, c.startPos, false), 0) << c.what;
    // The text would set Dry to -1, so -12 shows that nothing was applied.
    EXPECT_EQ(plug.GetParam(0)->value, -12.0) << c.what;
  }
  EXPECT_TRUE(plug.paramChanges.empty());
}

TEST(XmlState, ReaderRules)
{
  struct Case
  {
    const char* what;
    std::string document;
    bool succeeds;
    std::vector<double> values;  // after the read; start is -12, 0.3, 0.75
  };
  // Values are applied while the list is walked and are not rolled back. With an other element
  // after three parameters the read fails, yet -1, 0.1 and 0.2 stay. Refusals that come before the
  // walk, such as another vendor or an empty list, leave the start values. A missing or unreadable
  // val counts as 0 and is then clamped: Decay becomes 0.05, while Dry can hold 0. A comment is
  // accepted between parameters but not as the first node.
  const Case cases[] = {
      {"unknown name ignored",
       Document("<Param name=\"Wet\" val=\"-3\" /><Param name=\"Dry\" val=\"-3\" />"),
       true,
       {-3.0, 0.3, 0.75}},
      {"later duplicate wins",
       Document("<Param name=\"Dry\" val=\"-3\" /><Param name=\"Dry\" val=\"-4\" />"),
       true,
       {-4.0, 0.3, 0.75}},
      {"missing val is 0 clamped", Document("<Param name=\"Decay\" />"), true, {-12.0, 0.05, 0.75}},
      {"val not a number is 0", Document("<Param name=\"Dry\" val=\"abc\" />"), true, {0.0, 0.3, 0.75}},
      {"val clamped to the range", Document("<Param name=\"Tiny\" val=\"7\" />"), true, {-12.0, 0.3, 1.0}},
      {"scanf number forms", Document("<Param name=\"Tiny\" val=\"5e-1\" />"), true, {-12.0, 0.3, 0.5}},
      {"comments between params",
       Document("<Param name=\"Dry\" val=\"-2\" /><!-- c --><Param name=\"Tiny\" val=\"0\" />"),
       true,
       {-2.0, 0.3, 0.0}},
      {"param without name passed over",
       Document("<Param val=\"-2\" /><Param name=\"\" val=\"-2\" />"),
       true,
       {-12.0, 0.3, 0.75}},
      {"empty parameter refused", Document(""), false, {-12.0, 0.3, 0.75}},
      {"comment first refused", Document("<!-- c --><Param name=\"Dry\" val=\"-2\" />"), false, {-12.0, 0.3, 0.75}},
      {"other element after three params",
       Document(
           "<Param name=\"Dry\" val=\"-1\" /><Param name=\"Decay\" val=\"0.1\" /><Param name=\"Tiny\" val=\"0.2\" />"
           "<Other />"),
       false,
       {-1.0, 0.1, 0.2}},
      {"other vendor refused", Document("<Param name=\"Dry\" val=\"-1\" />", "ACME"), false, {-12.0, 0.3, 0.75}},
      {"preset whose first attribute is not name",
       Document("<Param name=\"Dry\" val=\"-1\" />", "", "<Preset id=\"1\" name=\"p\">"),
       false,
       {-12.0, 0.3, 0.75}},
      {"preset without attributes",
       Document("<Param name=\"Dry\" val=\"-1\" />", "", "<Preset>"),
       false,
       {-12.0, 0.3, 0.75}},
      {"not a preset document", "<a><b/></a>", false, {-12.0, 0.3, 0.75}},
  };
  for (const Case& c : cases)
  {
    // A new instance for each case, so neither values nor recorded notifications carry over.
    TestPlug plug(3, "2-2", 0);
    SetUpParams(plug, -12.0, 0.3, 0.75);
    ByteChunk chunk;
    chunk.PutStr(c.document.c_str());
    const int result = plug.UnSerializeXMLString2Params(&chunk, 0, false);
    // Success returns the end of the chunk, which counts the length prefix that PutStr stored as
    // well as the text.
    EXPECT_EQ(result, c.succeeds ? chunk.Size() : 0) << c.what;
    EXPECT_EQ(Values(plug), c.values) << c.what;
    // A successful read notifies all three parameters, even if the document names one or none. A
    // failed read notifies none, even where it has already changed values.
    EXPECT_EQ(plug.paramChanges.size(), c.succeeds ? 3u : 0u) << c.what;
  }
}

// scanf reads "nan", "inf" and their negatives as numbers no parameter can hold. In any
// position of the list that parameter keeps its value (a created preset its default),
// while the other values apply.
TEST(XmlState, NonFiniteValueLeavesItsParameterAsItWas)
{
  const std::string names[] = {"Dry", "Decay", "Tiny"};
  // These differ from both the earlier values and the defaults in every position, so a result
  // shows which of the three sources it came from.
  const std::vector<double> documentValues = {-3.0, 0.2, 0.4};
  const std::vector<double> before = {-12.0, 0.3, 0.75};
  const std::vector<double> defaults = {-6.0, 0.5, 0.25};
  TempFolder temp;
  const WDL_String folder(temp.Slash().c_str());
  const WDL_String none("");
  for (const NonFiniteValue& bad : kNonFiniteValues)
    for (size_t position = 0; position < 3; ++position)
    {
      SCOPED_TRACE(std::string(bad.text) + " at " + std::to_string(position));
      std::string params;
      for (size_t i = 0; i < 3; ++i)
        params += "<Param name=\"" + names[i] + "\" val=\"" +
                  (i == position ? std::string(bad.text) : std::to_string(documentValues[i])) + "\" />";
      const std::string document = Document(params);
      // Builds the document's values with one position replaced. With the bad value at position 1,
      // kept values from before give -3, 0.3, 0.4, and kept defaults give -3, 0.5, 0.4.
      auto expectedFrom = [&](const std::vector<double>& kept) {
        std::vector<double> expected = documentValues;
        expected[position] = kept[position];
        return expected;
      };

      TestPlug plug(3, "2-2", 1);
      SetUpParams(plug, before[0], before[1], before[2]);
      ByteChunk chunk;
      chunk.PutStr(document.c_str());
      // The bad value does not fail the read, and its parameter is still notified with the others.
      EXPECT_EQ(plug.UnSerializeXMLString2Params(&chunk, 0, false), chunk.Size());
      EXPECT_EQ(Values(plug), expectedFrom(before));
      EXPECT_EQ(plug.paramChanges, (std::vector<int>{0, 1, 2}));

      WriteFile(temp.path / "n.xml", document);
      // The state read above has changed the values, so they are set again before the file goes
      // through the same check.
      SetUpParams(plug, before[0], before[1], before[2]);
      WDL_String presetName;
      EXPECT_TRUE(plug.LoadPresetXML(none, none, none, folder, none, WDL_String("n.xml"), &presetName, false));
      EXPECT_EQ(Values(plug), expectedFrom(before));

      IPreset* preset = plug.GetPreset(0);
      // A created preset starts from the defaults and not from the current values, hence the
      // different expectation below.
      ASSERT_TRUE(plug.CreatePresetXML(none, none, none, preset, folder, none, WDL_String("n.xml"), false));
      std::vector<double> stored;
      double v;
      // Walks the stored doubles; the position goes 8, 16, 24 and the read after the last one ends
      // the loop.
      for (int pos = 0; (pos = preset->chunk.Get(&v, pos)) > 0;) stored.push_back(v);
      EXPECT_EQ(stored, expectedFrom(defaults));
    }
}

TEST(XmlState, OnlyFlaggedSkipsUnflaggedTargets)
{
  TestPlug plug(3, "2-2", 0);
  SetUpParams(plug, -12.0, 0.3, 0.75);
  // Takes Dry out of the flagged set. The document still names it, so the reader has to find it
  // and leave it alone.
  plug.GetParam(0)->inFlaggedState = false;
  ByteChunk chunk;
  chunk.PutStr(Document("<Param name=\"Dry\" val=\"-1\" /><Param name=\"Tiny\" val=\"0.1\" />").c_str());
  // The last argument restricts the read to flagged parameters. Skipping one does not make the
  // read fail.
  EXPECT_EQ(plug.UnSerializeXMLString2Params(&chunk, 0, true), chunk.Size());
  EXPECT_EQ(Values(plug), (std::vector<double>{-12.0, 0.3, 0.1}));
}

TEST(XmlState, ReadsFromAStartPosition)
{
  TestPlug plug(3, "2-2", 0);
  SetUpParams(plug, -12.0, 0.3, 0.75);
  ByteChunk chunk;
  const double before = 1.0;
  chunk.Put(&before);
  chunk.PutStr(Document("<Param name=\"Dry\" val=\"-1\" />").c_str());
  // The double in front takes 8 bytes, so the counted text starts at 8. The result is a position
  // in the whole chunk, not the number of bytes read.
  EXPECT_EQ(plug.UnSerializeXMLString2Params(&chunk, 8, false), chunk.Size());
  EXPECT_EQ(plug.GetParam(0)->value, -1.0);
}

TEST(XmlPresetFile, SavedFilePrintsExactlyAndLoadsBack)
{
  TempFolder temp;
  TestPlug plug(3, "2-2", 1);
  SetUpParams(plug, -20.5, 0.25, 0.5);
  ASSERT_TRUE(plug.SavePresetXML(kVendor, kName, kVersion, WDL_String(temp.Slash().c_str()), WDL_String(""),
                                 WDL_String("sonify.xml"), WDL_String("Sonify Audio"), false));
  EXPECT_EQ(ReadFile(temp.path / "sonify.xml"), kPresetFile);

  // Sets other values first, so that the comparison after loading proves the file was applied.
  SetUpParams(plug, 0.0, 1.0, 0.0);
  WDL_String presetName;
  // The version differs from the saved one and the file still loads: unlike the vendor, it does
  // not decide whether a file is accepted.
  EXPECT_TRUE(plug.LoadPresetXML(kVendor, kName, WDL_String("other version"), WDL_String(temp.Slash().c_str()),
                                 WDL_String(""), WDL_String("sonify.xml"), &presetName, false));
  EXPECT_STREQ(presetName.Get(), "Sonify Audio");
  EXPECT_EQ(Values(plug), (std::vector<double>{-20.5, 0.25, 0.5}));
  // Loading a file sets the values without calling OnParamChange, in contrast to reading state
  // text.
  EXPECT_TRUE(plug.paramChanges.empty());

  IPreset* preset = plug.GetPreset(0);
  EXPECT_TRUE(plug.CreatePresetXML(kVendor, kName, kVersion, preset, WDL_String(temp.Slash().c_str()), WDL_String(""),
                                   WDL_String("sonify.xml"), false));
  EXPECT_TRUE(preset->initialised);
  EXPECT_STREQ(preset->name, "Sonify Audio");
  // Three doubles of 8 bytes in parameter order, so Dry is at 0 and Tiny at 16. The preset holds
  // raw values, not XML.
  ASSERT_EQ(preset->chunk.Size(), 24);
  double v = 0.0;
  preset->chunk.Get(&v, 0);
  EXPECT_EQ(v, -20.5);
  preset->chunk.Get(&v, 16);
  EXPECT_EQ(v, 0.5);
}

TEST(XmlPresetFile, PathPiecesAreJoinedAsTheyAre)
{
  TempFolder temp;
  // Saving does not create folders, as the missing folder at the end shows, so this one has to
  // exist first.
  fs::create_directory(temp.path / "q");
  TestPlug plug(3, "2-2", 1);
  SetUpParams(plug, -1.0, 0.5, 0.5);
  EXPECT_TRUE(plug.SavePresetXML(kVendor, kName, kVersion, WDL_String(temp.Slash().c_str()), WDL_String("q/"),
                                 WDL_String("r.xml"), WDL_String("x"), false));
  EXPECT_TRUE(fs::exists(temp.path / "q" / "r.xml"));
  // Without any slashes the pieces run together: folder ending in "p", then "q" and "r", give one
  // file named "pqr" in the temp folder.
  EXPECT_TRUE(plug.SavePresetXML(kVendor, kName, kVersion, WDL_String((temp.Slash() + "p").c_str()), WDL_String("q"),
                                 WDL_String("r"), WDL_String("x"), false));
  EXPECT_TRUE(fs::exists(temp.path / "pqr"));
  EXPECT_FALSE(plug.SavePresetXML(kVendor, kName, kVersion, WDL_String(temp.Slash().c_str()), WDL_String("missing/"),
                                  WDL_String("r.xml"), WDL_String("x"), false));
}

TEST(XmlPresetFile, EmptyPresetNameTakesTheCurrentPresetsName)
{
  TempFolder temp;
  TestPlug plug(3, "2-2", 2);
  SetUpParams(plug, -1.0, 0.5, 0.5);
  const WDL_String folder(temp.Slash().c_str());
  ASSERT_TRUE(
      plug.SavePresetXML(kVendor, kName, kVersion, folder, WDL_String(""), WDL_String("a.xml"), WDL_String(""), false));
  // With no name given, the file takes the name of the current preset, here the first one, still
  // called "empty 0".
  EXPECT_NE(ReadFile(temp.path / "a.xml").find("<Preset name=\"empty 0\">"), std::string::npos);
  // Index 5 lies outside the two presets. Saving still succeeds and writes an empty name.
  plug.currentPresetIdx = 5;
  ASSERT_TRUE(
      plug.SavePresetXML(kVendor, kName, kVersion, folder, WDL_String(""), WDL_String("b.xml"), WDL_String(""), false));
  EXPECT_NE(ReadFile(temp.path / "b.xml").find("<Preset name=\"\">"), std::string::npos);
}

TEST(XmlPresetFile, CheckAcceptsAnyParsableFile)
{
  TempFolder temp;
  // Well-formed XML with no vendor, name or preset in it. The check accepts it although the
  // identity is passed in, so passing the check does not mean that the file will load.
  WriteFile(temp.path / "any.xml", "<a><b/></a>");
  WriteFile(temp.path / "empty.xml", "");
  WriteFile(temp.path / "broken.xml", "<a><b></a>");
  TestPlug plug(1, "2-2", 0);
  const WDL_String folder(temp.Slash().c_str());
  auto check = [&](const char* file) {
    return plug.CheckPresetXML(kVendor, kName, kVersion, folder, WDL_String(""), WDL_String(file));
  };
  EXPECT_TRUE(check("any.xml"));
  EXPECT_FALSE(check("empty.xml"));
  EXPECT_FALSE(check("broken.xml"));
  EXPECT_FALSE(check("missing.xml"));
  // An empty file name leaves the folder itself as the path.
  EXPECT_FALSE(check(""));
  // The device can be opened but yields no bytes, so opening alone must not count as success.
  EXPECT_FALSE(plug.CheckPresetXML(kVendor, kName, kVersion, WDL_String("/dev/"), WDL_String(""), WDL_String("null")));
}

TEST(XmlPresetFile, FoldersAreNoPresetFiles)
{
  TempFolder temp;
  TestPlug plug(1, "2-2", 1);
  const WDL_String folder(temp.Slash().c_str());
  WDL_String presetName;
  // With an empty file name the joined path is the folder. On some systems fopen can open a folder
  // for reading, so a successful open would not be enough to tell it from a file.
  EXPECT_FALSE(
      plug.LoadPresetXML(kVendor, kName, kVersion, folder, WDL_String(""), WDL_String(""), &presetName, false));
  EXPECT_FALSE(
      plug.CreatePresetXML(kVendor, kName, kVersion, plug.GetPreset(0), folder, WDL_String(""), WDL_String(""), false));
  EXPECT_FALSE(
      plug.SavePresetXML(kVendor, kName, kVersion, folder, WDL_String(""), WDL_String(""), WDL_String("x"), false));
}

TEST(XmlPresetFile, NoFlaggedParameterGivesAFileEveryReaderRefuses)
{
  TempFolder temp;
  TestPlug plug(3, "2-2", 1);
  SetUpParams(plug, -1.0, 0.5, 0.5);
  // With no parameter flagged and the last argument of the save true, nothing is left to write
  // into the list.
  for (int i = 0; i < 3; ++i) plug.GetParam(i)->inFlaggedState = false;
  const WDL_String folder(temp.Slash().c_str());
  ASSERT_TRUE(
      plug.SavePresetXML(kVendor, kName, kVersion, folder, WDL_String(""), WDL_String("f.xml"), WDL_String("f"), true));
  // The save succeeds and prints the empty list as a single closed tag, the form the readers
  // refuse.
  EXPECT_NE(ReadFile(temp.path / "f.xml").find("        <Parameter />\n"), std::string::npos);
  WDL_String presetName;
  EXPECT_FALSE(
      plug.LoadPresetXML(kVendor, kName, kVersion, folder, WDL_String(""), WDL_String("f.xml"), &presetName, false));
  // The preset name is handed out before the list is found empty, so a caller can receive a name
  // from a load that failed.
  EXPECT_STREQ(presetName.Get(), "f");
  IPreset* preset = plug.GetPreset(0);
  EXPECT_FALSE(
      plug.CreatePresetXML(kVendor, kName, kVersion, preset, folder, WDL_String(""), WDL_String("f.xml"), false));
  // Here creation fails before it touches the preset, which keeps its old name and stays
  // uninitialised. A failure later, inside the list, behaves differently, as a test below shows.
  EXPECT_FALSE(preset->initialised);
  EXPECT_STREQ(preset->name, "empty 0");
}

TEST(XmlPresetFile, CreateStoresUnclampedValuesAndDefaults)
{
  TempFolder temp;
  // Longer than a preset's name field can hold, to show where the name is cut and where it is not.
  const std::string longName(300, 'L');
  WriteFile(temp.path / "c.xml",
            "<?xml version=\"1.0\" ?>\n<PresetXMLTree version=\"1\"><PluginVendor>KEVO</PluginVendor>"
            "<PluginName>Quorlin</PluginName><PluginVersion /><Preset name=\"" +
                longName +
                "\"><Parameter><Param name=\"Tiny\" val=\"7\" /><Param name=\"\" val=\"3\" /></Parameter></Preset>"
                "</PresetXMLTree>\n");
  // SetUpParams names only the first three parameters. The fourth keeps its empty name, which the
  // entry with name "" in the file can match.
  TestPlug plug(4, "2-2", 1);
  SetUpParams(plug, -1.0, 0.5, 0.5);
  // Differs from the 3 in the file, so the stored value tells a match by empty name from a
  // default.
  plug.GetParam(3)->defaultValue = 2.0;
  IPreset* preset = plug.GetPreset(0);
  const WDL_String folder(temp.Slash().c_str());
  ASSERT_TRUE(
      plug.CreatePresetXML(kVendor, kName, kVersion, preset, folder, WDL_String(""), WDL_String("c.xml"), false));
  // The preset keeps the first 255 characters, while the load below returns all 300.
  EXPECT_EQ(std::string(preset->name), longName.substr(0, 255));
  std::vector<double> stored;
  double v;
  for (int pos = 0; (pos = preset->chunk.Get(&v, pos)) > 0;) stored.push_back(v);
  // Dry and Decay are not in the file and take their defaults, -6 and 0.5. Tiny stays at 7
  // although its maximum is 1, and the entry with the empty name reaches the fourth parameter.
  EXPECT_EQ(stored, (std::vector<double>{-6.0, 0.5, 7.0, 3.0}));

  WDL_String presetName;
  EXPECT_TRUE(
      plug.LoadPresetXML(kVendor, kName, kVersion, folder, WDL_String(""), WDL_String("c.xml"), &presetName, false));
  EXPECT_EQ(std::string(presetName.Get()), longName);
  // Loading the same file gives other results: unnamed parameters keep their current values, Tiny
  // is clamped to 1, and the entry with the empty name is passed over.
  EXPECT_EQ(Values(plug), (std::vector<double>{-1.0, 0.5, 1.0, 0.0}));
}

TEST(XmlPresetFile, CreateFailingInTheWalkLeavesThePresetEmptiedAndNamed)
{
  TempFolder temp;
  WriteFile(temp.path / "w.xml",
            "<?xml version=\"1.0\" ?>\n<PresetXMLTree version=\"1\"><PluginVendor>KEVO</PluginVendor>"
            "<PluginName>Quorlin</PluginName><PluginVersion /><Preset name=\"w\"><Parameter>"
            "<Param name=\"Dry\" val=\"-3\" /><Bad /></Parameter></Preset></PresetXMLTree>\n");
  TestPlug plug(3, "2-2", 1);
  SetUpParams(plug, -1.0, 0.5, 0.5);
  IPreset* preset = plug.GetPreset(0);
  // Old content, so that the size of 0 below shows the chunk was emptied and not merely left
  // unfilled.
  preset->chunk.PutStr("old");
  EXPECT_FALSE(plug.CreatePresetXML(kVendor, kName, kVersion, preset, WDL_String(temp.Slash().c_str()), WDL_String(""),
                                    WDL_String("w.xml"), false));
  // The valid Dry entry comes before the bad element, so the failure happens inside the list. By
  // then the preset is marked initialised and renamed, and its content is gone; a caller cannot
  // take a false result to mean that the preset is unchanged.
  EXPECT_TRUE(preset->initialised);
  EXPECT_STREQ(preset->name, "w");
  EXPECT_EQ(preset->chunk.Size(), 0);
  // A null preset gives false instead of being dereferenced.
  EXPECT_FALSE(plug.CreatePresetXML(kVendor, kName, kVersion, nullptr, WDL_String(temp.Slash().c_str()), WDL_String(""),
                                    WDL_String("w.xml"), false));
}

TEST(XmlPresetFile, EscapedTextsRoundTrip)
{
  TempFolder temp;
  TestPlug plug(1, "2-2", 1);
  // The parameter's name is what the reader matches on, so the value only returns if the
  // ampersand, quotes and angle brackets survive escaping and reading.
  plug.GetParam(0)->InitDouble("A&B <\"q\">", 0.0, 0.0, 1.0, 0.01, "", "", 1.0);
  plug.GetParam(0)->value = 0.25;
  const WDL_String folder(temp.Slash().c_str());
  const WDL_String vendor("K&V");
  ASSERT_TRUE(plug.SavePresetXML(vendor, kName, kVersion, folder, WDL_String(""), WDL_String("e.xml"),
                                 WDL_String("a<b"), false));
  plug.GetParam(0)->value = 0.0;
  WDL_String presetName;
  // The vendor contains an ampersand as well, so the identity comparison has to use the unescaped
  // text.
  EXPECT_TRUE(
      plug.LoadPresetXML(vendor, kName, kVersion, folder, WDL_String(""), WDL_String("e.xml"), &presetName, false));
  EXPECT_STREQ(presetName.Get(), "a<b");
  EXPECT_EQ(plug.GetParam(0)->value, 0.25);
}

// TinyXML steps over a UTF-8 lead byte's whole sequence, also where the text ends inside
// it. Such texts and files are refused without reading past them (checked by the
// valgrind run of these tests).
TEST(XmlPresetFile, TextsEndingInsideAUtf8SequenceAreRefused)
{
  // The lead bytes announce sequences of four, three, two and four bytes. The first three texts
  // stop right after theirs. In the last, closing tags follow, but the quote of the value is never
  // closed. The third starts with a byte-order mark.
  const std::string texts[] = {
      "<?xml version=\"1.0\" ?><PresetXMLTree version=\"1\"><Preset name=\"\xF3",
      "<?xml version=\"1.0\" ?><PresetXMLTree version=\"1\"><PluginVendor>\xE3",
      "\xEF\xBB\xBF<?xml version=\"1.0\" ?><PresetXMLTree version=\"\xC3",
      Document("<Param name=\"Dry\" val=\"\xF0"),
  };
  TempFolder temp;
  const WDL_String folder(temp.Slash().c_str());
  const WDL_String none("");
  for (const std::string& text : texts)
  {
    SCOPED_TRACE(text);
    TestPlug plug(3, "2-2", 1);
    SetUpParams(plug, -12.0, 0.3, 0.75);
    ByteChunk chunk;
    chunk.PutStr(text.c_str());
    EXPECT_EQ(plug.UnSerializeXMLString2Params(&chunk, 0, false), 0);
    WriteFile(temp.path / "cut.xml", text);
    WDL_String presetName;
    EXPECT_FALSE(plug.CheckPresetXML(none, none, none, folder, none, WDL_String("cut.xml")));
    EXPECT_FALSE(plug.LoadPresetXML(none, none, none, folder, none, WDL_String("cut.xml"), &presetName, false));
    EXPECT_FALSE(plug.CreatePresetXML(none, none, none, plug.GetPreset(0), folder, none, WDL_String("cut.xml"), false));
    // Checked after all four calls, so neither the state text nor the file changed a value before
    // being refused.
    EXPECT_EQ(Values(plug), (std::vector<double>{-12.0, 0.3, 0.75}));
  }
}

// Preset files are read as TinyXML's own file loading reads them: a UTF-8 byte-order mark
// is taken as the encoding, and CR LF and lone CR line ends become LF.
TEST(XmlPresetFile, FilesReadWithTheLibrarysLineEndsAndEncoding)
{
  struct Case
  {
    const char* what;
    std::string content;
    const char* presetName;
  };
  const std::string param = "<Param name=\"Dry\" val=\"-2\" />";
  // Each expected name shows the conversion inside an attribute value: CR LF and a lone CR both
  // arrive as one LF. The line end after the Preset tag puts the same bytes between elements too.
  // In the first case the accented letters have to come through as the same UTF-8 bytes, with the
  // mark in front not disturbing the parse.
  const Case cases[] = {
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + Document(param, "", "<Preset name=\"\xC3\xA9t\xC3\xA9\">"),
       "\xC3\xA9t\xC3\xA9"},
      {"CR LF line ends", Document(param, "", "<Preset name=\"a\r\nb\">\r\n"), "a\nb"},
      {"lone CR line ends", Document(param, "", "<Preset name=\"a\rb\">\r"), "a\nb"},
  };
  TempFolder temp;
  const WDL_String folder(temp.Slash().c_str());
  const WDL_String none("");
  for (const Case& c : cases)
  {
    TestPlug plug(3, "2-2", 1);
    SetUpParams(plug, -12.0, 0.3, 0.75);
    WriteFile(temp.path / "lines.xml", c.content);
    WDL_String presetName;
    // The empty vendor and name match the empty elements that Document writes; its version, 9.9,
    // does not stand in the way.
    EXPECT_TRUE(plug.LoadPresetXML(none, none, none, folder, none, WDL_String("lines.xml"), &presetName, false))
        << c.what;
    EXPECT_STREQ(presetName.Get(), c.presetName) << c.what;
    EXPECT_EQ(plug.GetParam(0)->value, -2.0) << c.what;
  }
}
