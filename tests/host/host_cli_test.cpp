// quorlin-host as a user runs it: the default run, a run on a WAV file, and refusals of
// bad input that leave nothing behind.
#include "CaseNames.h"
#include "AudioFile.h"
#include "ChunkFile.h"
#include "ScratchFolder.h"
#include "WavBytes.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <tuple>

namespace
{

namespace fs = std::filesystem;

constexpr int kRate = 22050;
// A settings chunk: the library's header, then one double per parameter in index order.
constexpr size_t kChunkHeaderBytes = 56;
enum ChunkParameter
{
  kWetParameter = 1,
  kThresholdParameter = 2,
  kModeParameter = 3
};

// What one run of the program left: its exit code and the text of its two streams. Exit codes are
// 0 to 255, so the -1 that stands for a run that did not exit normally cannot be mistaken for one.
struct Outcome
{
  int status = -1;
  std::string out;
  std::string err;
};

// Makes one shell word of any text. Inside single quotes the shell treats nothing as special, and
// a quote itself is closed, escaped and reopened: it's becomes 'it'\''s'. Arguments with spaces,
// such as "Sonification Type=Continuous", rely on this.
std::string quoted(const std::string& text)
{
  std::string result = "'";
  for (char c : text)
  {
    result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return result + "'";
}

class HostCli : public ::testing::Test
{
protected:
  void SetUp() override { fs::create_directory(work); }

  Outcome run(const std::vector<std::string>& arguments) const
  {
    // Changing into work first lets tests pass bare file names, and keeps the paths the program
    // prints relative and predictable.
    std::string command = "cd " + quoted(work.string()) + " && " + quoted(QUORLIN_HOST_PROGRAM) + " --bundle " +
                          quoted(QUORLIN_TEST_BUNDLE);
    for (const std::string& argument : arguments)
    {
      command += " " + quoted(argument);
    }
    const fs::path out = folder / "stdout";
    const fs::path err = folder / "stderr";
    // The redirections stay outside quoted() so that the shell acts on them; just the paths are
    // quoted. With /dev/null as its input the program cannot sit waiting for a terminal.
    command += " >" + quoted(out.string()) + " 2>" + quoted(err.string()) + " </dev/null";
    Outcome outcome;
    const int status = std::system(command.c_str());
    // system() returns a wait status, not the exit code, so it has to be unpacked; a run ended by
    // a signal becomes -1.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = contentOf(out);
    outcome.err = contentOf(err);
    return outcome;
  }

  std::string path(const std::string& name) const { return (work / name).string(); }

  // A stereo (or other) WAV of noise whose channels are in antiphase, made for the test.
  void makeWav(const std::string& name, int channels, double seconds = 1.0) const
  {
    AudioBuffer audio(channels, static_cast<size_t>(seconds * kRate), kRate);
    // A fixed seed makes the same noise each time, so a failure can be repeated.
    uint32_t seed = 9;
    for (size_t i = 0; i < audio.frames(); ++i)
    {
      // The unsigned arithmetic wraps at 2^32 by definition. The upper 24 bits, which a float
      // holds exactly, are scaled to the range from 0 to just under 2, shifted to -1..1 and
      // reduced to 0.2 of full scale.
      seed = seed * 1664525u + 1013904223u;
      const float sample = 0.2f * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
      for (int c = 0; c < channels; ++c)
      {
        // Odd channels are the negated even ones. A mono file is thus plain noise, and in a
        // three-channel file the first and third channels are equal.
        audio.channel(c)[i] = c % 2 == 0 ? sample : -sample;
      }
    }
    std::string error;
    ASSERT_TRUE(AudioFile::write(path(name), audio, error)) << error;
  }

  std::vector<std::string> entries() const { return entriesOf(work); }

  // The value a saved settings chunk holds for a parameter; NaN when the chunk cannot be read.
  double savedValue(const std::string& chunkName, int parameter) const
  {
    std::vector<uint8_t> chunk;
    std::string error;
    double value = std::nan("");
    const size_t at = kChunkHeaderBytes + static_cast<size_t>(parameter) * sizeof value;
    if (ChunkFile::read(path(chunkName), chunk, error) && chunk.size() >= at + sizeof value)
    {
      std::memcpy(&value, chunk.data() + at, sizeof value);
    }
    return value;
  }

  const ScratchFolder scratch{"quorlin-host-cli"};
  const fs::path folder = scratch.path();
  const fs::path work = folder / "work";
};

TEST_F(HostCli, HelpNamesTheOptions)
{
  const Outcome outcome = run({"--help"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_NE(outcome.out.find("Usage: quorlin-host"), std::string::npos);
  EXPECT_NE(outcome.out.find("--set NAME=VALUE"), std::string::npos);
}

TEST_F(HostCli, ListsTheParameters)
{
  const Outcome outcome = run({"--list-parameters"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("Threshold"), std::string::npos);
  EXPECT_NE(outcome.out.find("-1 to 1"), std::string::npos);
  EXPECT_NE(outcome.out.find("-61 to 0 dB"), std::string::npos);
  EXPECT_NE(outcome.out.find("0.05 to 1 sec."), std::string::npos);
  EXPECT_NE(outcome.out.find("\"Continuous\", \"Clipping\""), std::string::npos);
  EXPECT_NE(outcome.out.find("Dummy9"), std::string::npos);
}

TEST_F(HostCli, ListsEachParametersDefaultAndUnitAsThePlugInShowsThem)
{
  const Outcome outcome = run({"--list-parameters"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  std::istringstream lines(outcome.out);
  std::map<std::string, std::string> defaults;
  for (std::string line; std::getline(lines, line);)
  {
    // The 8 below is the length of "default ". The parameter's name ends at the first double
    // space, which leaves names with a single space, such as "Sonification Type", whole.
    const size_t at = line.find("default ");
    ASSERT_NE(at, std::string::npos) << line;
    defaults[line.substr(0, line.find("  "))] = line.substr(at + 8);
  }
  const std::map<std::string, std::string> expected = {
      {"Dry", "-6.0 dB"},     {"Wet", "-6.0 dB"}, {"Threshold", "0.50"}, {"Sonification Type", "\"Clipping\""},
      {"Decay", "1.00 sec."}, {"Dummy1", "0.0"},  {"Dummy9", "0.0"},
  };
  for (const auto& [name, text] : expected)
  {
    // Looking up a missing name inserts an empty text, so it fails here and also raises the count
    // checked below.
    EXPECT_EQ(defaults[name], text) << name;
  }
  EXPECT_EQ(defaults.size(), 14u);
}

TEST_F(HostCli, DefaultRunWritesTheTestSignalBothModesAndMeters)
{
  const Outcome outcome = run({});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // In the order entries() sorts: the folder comes before its contents, and "clipping-" before
  // "clipping." because '-' precedes '.' in ASCII.
  const std::vector<std::string> expected = {"quorlin-output",
                                             "quorlin-output/clipping-editor.png",
                                             "quorlin-output/clipping-meter.csv",
                                             "quorlin-output/clipping.wav",
                                             "quorlin-output/continuous-editor.png",
                                             "quorlin-output/continuous-meter.csv",
                                             "quorlin-output/continuous.wav",
                                             "quorlin-output/test-signal.wav"};
  EXPECT_EQ(entries(), expected);
  for (const char* name : {"test-signal.wav", "continuous.wav", "clipping.wav"})
  {
    EXPECT_NE(outcome.out.find(std::string("wrote quorlin-output/") + name), std::string::npos) << outcome.out;
    AudioBuffer audio;
    std::string error;
    ASSERT_TRUE(AudioFile::read(path(std::string("quorlin-output/") + name), audio, error)) << error;
    EXPECT_EQ(audio.channels(), 2);
    EXPECT_EQ(audio.sampleRate(), 44100);
    EXPECT_EQ(audio.frames(), 12u * 44100u);
  }
  const std::string csv = contentOf(path("quorlin-output/clipping-meter.csv"));
  // rfind with position 0 can match at the very start and nowhere else, so this checks that the
  // file begins with the header line.
  EXPECT_EQ(csv.rfind("seconds,meter_reading,correlation\n", 0), 0u);
  EXPECT_GT(std::count(csv.begin(), csv.end(), '\n'), 1000);
  EXPECT_NE(outcome.out.find("meter reading (0..1), correlation (-1..+1)"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find("in phase      1.00  +1.00"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find("antiphase     0.00  -1.00"), std::string::npos) << outcome.out;
  EXPECT_TRUE(outcome.err.empty()) << outcome.err;
}

TEST_F(HostCli, RendersAGivenFileWithSettingsMeterAndChunk)
{
  makeWav("take.wav", 2);
  const Outcome outcome = run({"--set", "Threshold=0.2", "--set", "Sonification Type=Continuous", "-b", "128",
                               "--meter-csv", "meter.csv", "--save-chunk", "take.chunk", "take.wav"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(entries(), (std::vector<std::string>{"meter.csv", "take-quorlin.wav", "take.chunk", "take.wav"}));
  AudioBuffer processed;
  std::string error;
  ASSERT_TRUE(AudioFile::read(path("take-quorlin.wav"), processed, error)) << error;
  EXPECT_EQ(processed.sampleRate(), kRate);
  EXPECT_EQ(processed.frames(), static_cast<size_t>(kRate));

  std::vector<uint8_t> chunk;
  ASSERT_TRUE(ChunkFile::read(path("take.chunk"), chunk, error)) << error;
  ASSERT_EQ(chunk.size(), 168u);
  EXPECT_NEAR(savedValue("take.chunk", kThresholdParameter), 0.2, 1e-8);
  EXPECT_EQ(savedValue("take.chunk", kModeParameter), 0.0);

  const Outcome again = run({"--load-chunk", "take.chunk", "-b", "128", "-o", "again.wav", "take.wav"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(contentOf(path("again.wav")) == contentOf(path("take-quorlin.wav")));
}

TEST_F(HostCli, MeterCsvGivesTheReadingAndTheCorrelationItStandsFor)
{
  makeWav("take.wav", 2);
  const Outcome outcome = run({"-b", "64", "--meter-csv", "meter.csv", "take.wav"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  std::istringstream lines(contentOf(path("meter.csv")));
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line, "seconds,meter_reading,correlation");
  size_t rows = 0;
  double last = 0.0;
  while (std::getline(lines, line))
  {
    double seconds = 0.0;
    double reading = 0.0;
    double correlation = 0.0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf", &seconds, &reading, &correlation), 3) << line;
    ASSERT_GE(reading, 0.0);
    ASSERT_LE(reading, 1.0);
    // Maps a reading of 0 to -1, 0.5 to 0 and 1 to +1. Doubling the reading also doubles the
    // rounding error of its printed digits, hence the tolerance.
    ASSERT_NEAR(correlation, 2.0 * reading - 1.0, 2e-6) << line;
    last = correlation;
    ++rows;
  }
  EXPECT_GT(rows, 80u);
  // last starts at 0, so this fails too if the file had no rows.
  EXPECT_LT(last, -0.9) << "the test file's channels are in antiphase";
}

TEST_F(HostCli, ACutWavFileRendersWhatItHoldsWithAWarning)
{
  makeWav("whole.wav", 2);
  const std::string whole = contentOf(path("whole.wav"));
  const size_t held = kRate / 2;
  // A frame is two 4-byte samples, 8 bytes, so what remains after 22050 frames is the header. This
  // counts on the samples being the last thing in the file.
  const size_t header = whole.size() - static_cast<size_t>(kRate) * 8;
  // Keeps 11025 frames and 5 bytes of the next, while the header still announces 22050. The
  // temporary stream closes at the end of the statement, so the file is complete before the
  // program reads it.
  std::ofstream(path("cut.wav"), std::ios::binary) << whole.substr(0, header + held * 8 + 5);
  const Outcome outcome = run({"cut.wav"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.err.find("quorlin-host: warning: cut.wav is cut short"), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find(std::to_string(kRate) + " frames"), std::string::npos) << outcome.err;
  AudioBuffer processed;
  std::string error;
  ASSERT_TRUE(AudioFile::read(path("cut-quorlin.wav"), processed, error)) << error;
  // The 5 leftover bytes must not count as a frame: 11025, not 11026.
  EXPECT_EQ(processed.frames(), held);

  // The uncut file is the control: it must give no warning.
  const Outcome wholeRun = run({"whole.wav"});
  ASSERT_EQ(wholeRun.status, 0) << wholeRun.err;
  EXPECT_TRUE(wholeRun.err.empty()) << wholeRun.err;
}

// Header fields of streaming and careless writers: a data size left unknown renders what
// the file holds without a word; a block align that disagrees with the channels and the
// sample size counts frames as libsndfile reads them.
TEST_F(HostCli, OddHeaderFieldsWarnOnlyOfFramesTrulyMissing)
{
  struct Case
  {
    const char* name;
    uint32_t dataSize;
    uint16_t blockAlign;
    size_t keptFrames;
    std::string warning;
  };
  const Case cases[] = {
      {"unknown length", wavbytes::kUnknownDataSize, 0, 10, ""},
      {"unknown length, cut", wavbytes::kUnknownDataSize, 0, 7, ""},
      {"block align below a frame", 0, 2, 10, ""},
      {"block align below a frame, cut", 0, 2, 4,
       "odd.wav is cut short: its header promises 10 frames, but it holds 4"},
      {"block align above a frame, cut", 0, 8, 4,
       "odd.wav is cut short: its header promises 10 frames, but it holds 4"},
  };
  for (const Case& c : cases)
  {
    wavbytes::PcmWav wav;
    wav.dataSize = c.dataSize;
    wav.blockAlign = c.blockAlign;
    const std::string bytes = wavbytes::bytesOf(wav);
    std::ofstream(path("odd.wav"), std::ios::binary)
        << bytes.substr(0, wavbytes::headerBytes(bytes) + c.keptFrames * 4);
    const Outcome outcome = run({"-o", "out.wav", "odd.wav"});
    ASSERT_EQ(outcome.status, 0) << c.name << ": " << outcome.err;
    if (c.warning.empty())
    {
      EXPECT_TRUE(outcome.err.empty()) << c.name << ": " << outcome.err;
    }
    else
    {
      EXPECT_NE(outcome.err.find("quorlin-host: warning: " + c.warning), std::string::npos)
          << c.name << ": " << outcome.err;
    }
    AudioBuffer processed;
    std::string error;
    ASSERT_TRUE(AudioFile::read(path("out.wav"), processed, error)) << error;
    EXPECT_EQ(processed.frames(), c.keptFrames) << c.name;
  }
}

struct WavLayout
{
  const char* name;
  wavbytes::PcmWav wav;
};

wavbytes::PcmWav withInfoList()
{
  wavbytes::PcmWav wav;
  wav.infoList = true;
  return wav;
}

wavbytes::PcmWav extensibleFormat()
{
  wavbytes::PcmWav wav;
  wav.extensible = true;
  return wav;
}

// Shown by the test listing as the layout's name, not as the bytes of the case.
void PrintTo(const WavLayout& layout, std::ostream* out)
{
  *out << layout.name;
}

const WavLayout kWavLayouts[] = {
    {"Plain", wavbytes::PcmWav()},
    {"InfoList", withInfoList()},
    {"Extensible", extensibleFormat()},
};

class HostCliWavLayout : public HostCli, public ::testing::WithParamInterface<WavLayout>
{};

TEST_P(HostCliWavLayout, RendersTheWholeFileWithoutAWord)
{
  std::ofstream(path("take.wav"), std::ios::binary) << wavbytes::bytesOf(GetParam().wav);
  const Outcome outcome = run({"take.wav"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(outcome.err.empty()) << outcome.err;
  AudioBuffer processed;
  std::string error;
  ASSERT_TRUE(AudioFile::read(path("take-quorlin.wav"), processed, error)) << error;
  EXPECT_EQ(processed.frames(), GetParam().wav.frames);
}

// Cut at any byte in front of its samples (or in their first frames), the file renders
// what it holds with the cut-short warning, or is refused as cut short; never is an empty
// file rendered without a word.
TEST_P(HostCliWavLayout, EveryCutOfTheHeaderWarnsOrFails)
{
  const std::string bytes = wavbytes::bytesOf(GetParam().wav);
  const size_t header = wavbytes::headerBytes(bytes);
  for (size_t length = 0; length <= header + 8; ++length)
  {
    std::ofstream(path("cut.wav"), std::ios::binary) << bytes.substr(0, length);
    const Outcome outcome = run({"-o", "out.wav", "cut.wav"});
    EXPECT_FALSE(outcome.status == 0 && outcome.err.empty()) << length << " bytes rendered without a word";
    if (length >= header)
    {
      EXPECT_EQ(outcome.status, 0) << length << ": " << outcome.err;
      EXPECT_NE(outcome.err.find("quorlin-host: warning: cut.wav is cut short: its header promises 10 frames"),
                std::string::npos)
          << length << ": " << outcome.err;
      fs::remove(path("out.wav"));
      continue;
    }
    const std::string refusal = length == 0 ? "quorlin-host: cannot read cut.wav: the file is empty\n"
                                            : "quorlin-host: cut.wav is cut short inside its header: the file ends "
                                              "after " +
                                                  std::to_string(length) + " bytes, before any of its audio\n";
    EXPECT_EQ(outcome.status, 1) << length;
    EXPECT_EQ(outcome.err, refusal) << length;
    EXPECT_FALSE(fs::exists(path("out.wav"))) << length;
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, HostCliWavLayout, ::testing::ValuesIn(kWavLayouts), CaseName());

TEST_F(HostCli, OutputFolderIsMadeWhenMissing)
{
  makeWav("take.wav", 2, 0.2);
  // Neither "renders" nor "today" exists, so both levels have to be created.
  const Outcome outcome = run({"--output-dir", "renders/today", "take.wav"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(fs::is_regular_file(path("renders/today/take-quorlin.wav")));
  EXPECT_NE(outcome.out.find("wrote renders/today/take-quorlin.wav"), std::string::npos) << outcome.out;
}

// However an output is spelled (relative, absolute, through a link to the file or to its
// folder, a hard link, or the default output name), it is refused when it is a file the
// run reads, before anything is made, and the file keeps every byte.
TEST_F(HostCli, AnOutputThatIsAnInputIsRefusedAndTheInputKeepsItsBytes)
{
  makeWav("take.wav", 2, 0.2);
  ASSERT_EQ(run({"--set", "Threshold=0.3", "--save-chunk", "preset.chunk"}).status, 0);
  fs::create_symlink("take.wav", work / "link.wav");
  fs::create_hard_link(work / "take.wav", work / "hard.wav");
  fs::create_directory_symlink(".", work / "here");
  fs::create_directory(work / "twin");
  fs::create_hard_link(work / "take.wav", work / "twin" / "take-quorlin.wav");
  fs::create_symlink("preset.chunk", work / "chunklink");
  fs::create_hard_link(work / "preset.chunk", work / "chunkhard");
  const std::string audio = contentOf(path("take.wav"));
  const std::string chunk = contentOf(path("preset.chunk"));
  const std::vector<std::string> before = entries();
  const std::string absolute = path("take.wav");

  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"-o", "take.wav", "take.wav"}, "the output take.wav is the input file take.wav"},
      {{"-o", "./take.wav", "take.wav"}, "the output ./take.wav is the input file take.wav"},
      {{"-o", "../work/take.wav", "take.wav"}, "the output ../work/take.wav is the input file take.wav"},
      {{"-o", absolute, "take.wav"}, "the output " + absolute + " is the input file take.wav"},
      {{"-o", "link.wav", "take.wav"}, "the output link.wav is the input file take.wav"},
      {{"-o", "hard.wav", "take.wav"}, "the output hard.wav is the input file take.wav"},
      {{"-o", "here/take.wav", "take.wav"}, "the output here/take.wav is the input file take.wav"},
      {{"-o", "take.wav", "link.wav"}, "the output take.wav is the input file link.wav"},
      {{"--output-dir", "twin", "take.wav"}, "the output twin/take-quorlin.wav is the input file take.wav"},
      {{"--meter-csv", "./take.wav", "take.wav"}, "--meter-csv ./take.wav is the input file take.wav"},
      {{"--meter-csv", "link.wav", "take.wav"}, "--meter-csv link.wav is the input file take.wav"},
      {{"--meter-csv", "hard.wav", "take.wav"}, "--meter-csv hard.wav is the input file take.wav"},
      {{"--save-chunk", "here/take.wav", "take.wav"}, "--save-chunk here/take.wav is the input file take.wav"},
      {{"--save-chunk", "link.wav", "take.wav"}, "--save-chunk link.wav is the input file take.wav"},
      {{"--save-chunk", "hard.wav", "take.wav"}, "--save-chunk hard.wav is the input file take.wav"},
      {{"--load-chunk", "preset.chunk", "--save-chunk", "./preset.chunk", "take.wav"},
       "--save-chunk ./preset.chunk is the --load-chunk file preset.chunk"},
      {{"--load-chunk", "preset.chunk", "--meter-csv", "chunklink", "take.wav"},
       "--meter-csv chunklink is the --load-chunk file preset.chunk"},
      {{"--load-chunk", "preset.chunk", "-o", "chunkhard", "take.wav"},
       "the output chunkhard is the --load-chunk file preset.chunk"},
      {{"--load-chunk", "chunklink", "--save-chunk", "preset.chunk"},
       "--save-chunk preset.chunk is the --load-chunk file chunklink"},
  };
  for (const auto& [arguments, message] : cases)
  {
    const Outcome outcome = run(arguments);
    EXPECT_EQ(outcome.status, 1) << message;
    EXPECT_EQ(outcome.err, "quorlin-host: " + message + "; refusing to overwrite it\n");
    EXPECT_TRUE(contentOf(path("take.wav")) == audio) << message;
    EXPECT_TRUE(contentOf(path("preset.chunk")) == chunk) << message;
    EXPECT_TRUE(fs::is_symlink(work / "link.wav") && fs::is_symlink(work / "chunklink")) << message;
    EXPECT_EQ(fs::hard_link_count(work / "take.wav"), 3u) << message;
    EXPECT_EQ(entries(), before) << message;
  }
}

// A folder missing on the way to an output is named, whichever output it is for.
TEST_F(HostCli, AMissingFolderForAnOutputIsNamed)
{
  makeWav("take.wav", 2, 0.2);
  const std::vector<std::string> before = entries();
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--meter-csv", "no/such/m.csv", "take.wav"}, "cannot write no/such/m.csv: the folder no/such does not exist"},
      {{"-o", "gone/out.wav", "take.wav"}, "cannot write gone/out.wav: the folder gone does not exist"},
      {{"--save-chunk", "a/b/s.chunk"}, "cannot write a/b/s.chunk: the folder a/b does not exist"},
      {{"--meter-csv", "take.wav/m.csv", "take.wav"}, "cannot write take.wav/m.csv: take.wav is not a folder"},
  };
  for (const auto& [arguments, message] : cases)
  {
    const Outcome outcome = run(arguments);
    EXPECT_EQ(outcome.status, 1) << message;
    EXPECT_EQ(outcome.err, "quorlin-host: " + message + "\n");
    EXPECT_EQ(entries(), before) << message;
  }
}

TEST_F(HostCli, BypassAndMonoInput)
{
  makeWav("stereo.wav", 2);
  ASSERT_EQ(run({"--bypass", "-o", "bypassed.wav", "stereo.wav"}).status, 0);
  AudioBuffer input;
  AudioBuffer output;
  std::string error;
  ASSERT_TRUE(AudioFile::read(path("stereo.wav"), input, error));
  ASSERT_TRUE(AudioFile::read(path("bypassed.wav"), output, error));
  for (int c = 0; c < 2; ++c)
  {
    // Compared as bytes because bypass has to pass samples through unchanged, not merely closely.
    EXPECT_EQ(std::memcmp(input.channel(c), output.channel(c), input.frames() * sizeof(float)), 0);
  }

  makeWav("mono.wav", 1);
  const Outcome mono = run({"--bypass", "mono.wav"});
  ASSERT_EQ(mono.status, 0) << mono.err;
  ASSERT_TRUE(AudioFile::read(path("mono-quorlin.wav"), output, error));
  ASSERT_TRUE(AudioFile::read(path("mono.wav"), input, error));
  // Mono input still comes out as stereo, with the input unchanged in the first channel.
  EXPECT_EQ(output.channels(), 2);
  EXPECT_EQ(std::memcmp(input.channel(0), output.channel(0), input.frames() * sizeof(float)), 0);
}

TEST_F(HostCli, SettingsOnlyChunk)
{
  const Outcome outcome = run({"--set", "Wet=-20", "--save-chunk", "wet.chunk"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NEAR(savedValue("wet.chunk", kWetParameter), -20.0, 1e-6);
}

// Without an input file, settings a render would apply are checked first; only then does
// the run stop, naming the input the run without arguments writes. Saving the settings as
// a chunk needs no input and still works.
TEST_F(HostCli, WithoutAnInputFileTheSettingsAreCheckedFirst)
{
  ASSERT_EQ(run({"--set", "Wet=-20", "--save-chunk", "good.chunk"}).status, 0);
  std::ofstream(path("corrupt.chunk")) << "definitely not a chunk";
  const std::vector<std::string> before = entries();
  const std::string noInput =
      "quorlin-host: nothing to render: give an input file, for example "
      "quorlin-output/test-signal.wav, the built-in test signal that quorlin-host writes "
      "when run without arguments (or --save-chunk to only save the settings)\n";
  const std::string outOfRange = "quorlin-host: cannot set Threshold: 5 is out of range: -1 to 1\n";
  const std::vector<std::tuple<std::vector<std::string>, int, std::string>> cases = {
      {{"--set", "Threshold=5"}, 1, outOfRange},
      {{"--meter-csv", "m.csv", "--set", "Threshold=5"}, 1, outOfRange},
      {{"--set", "Threshold=5", "--save-chunk", "s.chunk", "--meter-csv", "m.csv"}, 1, outOfRange},
      {{"--load-chunk", "corrupt.chunk"}, 1, "quorlin-host: corrupt.chunk is not a whole settings chunk (22 bytes)\n"},
      {{"--set", "Threshold=0.2"}, 2, noInput},
      {{"--load-chunk", "good.chunk", "--meter-csv", "m.csv"}, 2, noInput},
      {{"--set", "Threshold=0.2", "--save-chunk", "s.chunk", "-o", "out.wav"},
       2,
       "quorlin-host: --output, --meter-csv and --bypass need an input file to render, for example "
       "quorlin-output/test-signal.wav, the built-in test signal that quorlin-host writes when run without "
       "arguments\n"},
  };
  for (const auto& [arguments, status, message] : cases)
  {
    const Outcome outcome = run(arguments);
    EXPECT_EQ(outcome.status, status) << arguments.front();
    EXPECT_EQ(outcome.err, message) << arguments.front();
    EXPECT_EQ(entries(), before) << outcome.err;
  }

  const Outcome saved = run({"--load-chunk", "good.chunk", "--set", "Threshold=0.2", "--save-chunk", "again.chunk"});
  ASSERT_EQ(saved.status, 0) << saved.err;
  EXPECT_NEAR(savedValue("again.chunk", kWetParameter), -20.0, 1e-6);
}

TEST_F(HostCli, BadInputFailsWithAMessageAndWritesNothing)
{
  makeWav("good.wav", 2, 0.2);
  makeWav("wide.wav", 3, 0.2);
  std::ofstream(path("noise.wav")) << "not audio at all";
  std::ofstream(path("corrupt.chunk")) << "definitely not a chunk";
  ASSERT_EQ(run({"--save-chunk", "good.chunk"}).status, 0);
  std::string goodChunk = contentOf(path("good.chunk"));
  std::ofstream(path("short.chunk"), std::ios::binary) << goodChunk.substr(0, 100);
  std::string foreign = goodChunk;
  foreign.replace(8, 4, "ohtO");
  std::ofstream(path("foreign.chunk"), std::ios::binary) << foreign;
  const std::vector<std::string> before = entries();

  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"missing.wav"}, "no such file"},
      {{"noise.wav"}, "cannot read noise.wav"},
      {{"wide.wav"}, "3 channels"},
      {{"--set", "Loudness=3", "good.wav"}, "unknown parameter 'Loudness'"},
      {{"--set", "Threshold=1.5", "good.wav"}, "out of range"},
      {{"--set", "Threshold=1e309", "good.wav"}, "cannot set Threshold: 1e309 is out of range: -1 to 1\n"},
      {{"--set", "Threshold=0x1", "good.wav"}, "'0x1' is not a number: give a decimal number from -1 to 1\n"},
      {{"--set", "Sonification Type=Loud", "good.wav"}, "not one of"},
      {{"--load-chunk", "corrupt.chunk", "good.wav"}, "not a whole settings chunk"},
      {{"--load-chunk", "short.chunk", "good.wav"}, "not a whole settings chunk"},
      {{"--load-chunk", "foreign.chunk", "good.wav"}, "refused the settings chunk"},
      {{"--load-chunk", "missing.chunk", "good.wav"}, "cannot read the chunk file"},
      {{"-b", "0", "good.wav"}, "bad block size"},
      {{"-b", "many", "good.wav"}, "bad block size"},
      {{"-o", "no/such/folder/out.wav", "good.wav"}, "no/such/folder/out.wav"},
      {{"--meter-csv", "out.wav", "-o", "out.wav", "good.wav"}, "two different outputs"},
      {{"--save-chunk", "s.chunk", "--meter-csv", "m.csv", "--set", "Decay=9", "good.wav"}, "out of range"},
      {{"--output-dir", "made", "--set", "Decay=9", "good.wav"}, "out of range"},
      {{"--output-dir", "made", "--bundle", "/nonexistent/Quorlin.dpm", "good.wav"}, "cannot load"},
      {{"--frobnicate"}, "unknown option"},
      {{"--bundle", "/nonexistent/Quorlin.dpm", "good.wav"}, "cannot load the plug-in bundle"},
  };
  for (const auto& [arguments, message] : cases)
  {
    const Outcome outcome = run(arguments);
    EXPECT_NE(outcome.status, 0) << arguments.back();
    EXPECT_NE(outcome.err.find(message), std::string::npos) << "stderr: " << outcome.err;
    EXPECT_EQ(entries(), before) << outcome.err;
  }
}

}  // namespace
