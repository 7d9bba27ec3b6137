#include "AtomicOutputFile.h"
#include "AudioFile.h"
#include "AudioFileReader.h"
#include "AudioFileWriter.h"
#include "ChunkFile.h"
#include "CommandLine.h"
#include "MeterTrace.h"
#include "ProgressDisplay.h"
#include "StagedOutputs.h"
#include "TestSignal.h"
#include "WavBytes.h"
#include "WavHeader.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{

namespace fs = std::filesystem;

// A fresh folder for one test, removed with its content by the destructor. Declare it before the
// objects that use its files: destructors run in reverse order, so those objects are finished with
// the folder before it goes.
class TempFolder
{
public:
  TempFolder()
  {
    // mkdtemp writes the unique name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/hostkit-test-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempFolder() { fs::remove_all(path); }
  std::string file(const std::string& name) const { return path + "/" + name; }
  // Counts what lies directly in the folder, under whatever name. That is how tests notice a
  // leftover temporary file without knowing what it is called.
  size_t entries() const
  {
    return static_cast<size_t>(std::distance(fs::directory_iterator(path), fs::directory_iterator()));
  }

private:
  std::string path;
};

// Writes the bytes as they are, replacing a file already there, so that one name can serve for
// several malformed inputs in a loop.
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
  // The stream is a temporary: it is closed at the end of this statement, so the bytes are written
  // out before the caller opens the file.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Takes the vector by value so that tests can pass a braced list, including the empty one.
CommandLineResult parse(std::vector<std::string> arguments)
{
  return CommandLine::parse(arguments);
}

TEST(CommandLine, NoArgumentsIsTheDemoIntoTheDefaultFolder)
{
  const CommandLineResult result = parse({});
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.options.job, HostJob::Demo);
  EXPECT_EQ(result.options.outputDir, "quorlin-output");
  EXPECT_EQ(result.options.blockSize, CommandLine::kDefaultBlockSize);
  EXPECT_EQ(result.options.editorScale, 1);
  EXPECT_TRUE(result.options.editorCompositing);
}

// A command line with window options but no input file is still the demo job. The last line
// repeats the scale in its NAME=VALUE spelling.
TEST(CommandLine, EditorWindowOptionsOfTheDemo)
{
  const CommandLineResult result = parse({"--editor-scale", "2", "--no-compositing"});
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.options.job, HostJob::Demo);
  EXPECT_EQ(result.options.editorScale, 2);
  EXPECT_FALSE(result.options.editorCompositing);
  EXPECT_EQ(parse({"--editor-scale=1"}).options.editorScale, 1);
}

TEST(CommandLine, InputWithEveryOption)
{
  // Mixes the spellings on purpose: short and long options, values after a space and after an
  // equals sign, and the input file last. The second setting has a space in its name, which must
  // survive.
  const CommandLineResult result = parse({"-b", "64", "--set", "Threshold=0.2", "-s", "Sonification Type=Continuous",
                                          "--bypass", "--save-chunk=out.chunk", "--load-chunk", "in.chunk",
                                          "--meter-csv", "m.csv", "-o", "out.wav", "--bundle", "B.dpm", "in.wav"});
  ASSERT_TRUE(result.ok) << result.error;
  const HostOptions& o = result.options;
  EXPECT_EQ(o.job, HostJob::RenderFile);
  EXPECT_EQ(o.blockSize, 64);
  // Settings are a list in the order given, with -s and --set feeding the same list.
  ASSERT_EQ(o.settings.size(), 2u);
  EXPECT_EQ(o.settings[0].name, "Threshold");
  EXPECT_EQ(o.settings[0].value, "0.2");
  EXPECT_EQ(o.settings[1].name, "Sonification Type");
  EXPECT_EQ(o.settings[1].value, "Continuous");
  EXPECT_TRUE(o.bypass);
  EXPECT_EQ(o.saveChunkPath, "out.chunk");
  EXPECT_EQ(o.loadChunkPath, "in.chunk");
  EXPECT_EQ(o.meterCsvPath, "m.csv");
  EXPECT_EQ(o.outputPath, "out.wav");
  EXPECT_EQ(o.bundlePath, "B.dpm");
  EXPECT_EQ(o.inputPath, "in.wav");
}

TEST(CommandLine, JobsAndDefaultOutputs)
{
  EXPECT_EQ(parse({"--help"}).options.job, HostJob::Help);
  EXPECT_EQ(parse({"-h", "x.wav"}).options.job, HostJob::Help);
  EXPECT_EQ(parse({"--list-parameters"}).options.job, HostJob::ListParameters);
  EXPECT_EQ(parse({"--set", "Wet=-10", "--save-chunk", "s.chunk"}).options.job, HostJob::ChunkOnly);
  EXPECT_EQ(parse({"--load-chunk", "l.chunk", "--save-chunk", "s.chunk"}).options.job, HostJob::ChunkOnly);
  EXPECT_EQ(parse({"--set", "Wet=-3"}).options.job, HostJob::CheckSettings);
  EXPECT_EQ(parse({"--load-chunk", "l.chunk", "--meter-csv", "m.csv"}).options.job, HostJob::CheckSettings);
  EXPECT_EQ(parse({"--set", "Wet=-3", "--save-chunk", "s.chunk", "--bypass"}).options.job, HostJob::CheckSettings);
  EXPECT_EQ(parse({"--block-size", "64"}).options.job, HostJob::Demo);
  EXPECT_EQ(parse({"songs/take.1.wav"}).options.outputPath, "./take.1-quorlin.wav");
  EXPECT_EQ(parse({"--output-dir", "out", "take.flac"}).options.outputPath, "out/take-quorlin.wav");
  EXPECT_EQ(parse({"--output-dir", "demo"}).options.outputDir, "demo");
  EXPECT_EQ(parse({"--", "-odd.wav"}).options.inputPath, "-odd.wav");
}

TEST(CommandLine, BadArgumentsAreRefusedWithAMessage)
{
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--frobnicate"}, "unknown option"},
      {{"-x"}, "unknown option"},
      {{"a.wav", "b.wav"}, "only one input"},
      {{"--block-size"}, "needs a value"},
      {{"--block-size", "0", "a.wav"}, "bad block size"},
      {{"--block-size", "-3", "a.wav"}, "bad block size"},
      {{"--block-size", "12x", "a.wav"}, "bad block size"},
      {{"--block-size", "99999999999999", "a.wav"}, "bad block size"},
      {{"--block-size", std::to_string(CommandLine::kMaxBlockSize + 1), "a.wav"}, "bad block size"},
      {{"--set", "Threshold", "a.wav"}, "NAME=VALUE"},
      {{"--set", "=1", "a.wav"}, "NAME=VALUE"},
      {{"--set", "Threshold=", "a.wav"}, "NAME=VALUE"},
      {{"--bypass=yes", "a.wav"}, "takes no value"},
      {{"--output=", "a.wav"}, "empty path"},
      {{"--meter-csv", "m.csv"}, "nothing to render: give an input file, for example quorlin-output/test-signal.wav"},
      {{"-o", "out.wav"}, "nothing to render: give an input file, for example quorlin-output/test-signal.wav"},
      {{"--bypass", "--save-chunk", "s.chunk"},
       "need an input file to render, for example quorlin-output/test-signal.wav"},
      {{"--editor-scale"}, "needs a value"},
      {{"--editor-scale", "3"}, "bad editor scale"},
      {{"--editor-scale", "0"}, "bad editor scale"},
      {{"--editor-scale", "2.0"}, "bad editor scale"},
      {{"--editor-scale", ""}, "bad editor scale"},
      {{"--no-compositing=yes"}, "takes no value"},
      {{"--editor-scale", "2", "a.wav"}, "without an input file"},
      {{"--no-compositing", "--save-chunk", "s.chunk"}, "without an input file"},
  };
  for (const auto& [arguments, expected] : cases)
  {
    const CommandLineResult result = parse(arguments);
    EXPECT_FALSE(result.ok) << arguments.front();
    EXPECT_NE(result.error.find(expected), std::string::npos) << result.error;
  }
}

TEST(CommandLine, UsageNamesEveryOption)
{
  const std::string usage = CommandLine::usage();
  // The list is kept by hand: a new option is checked here only once its name is added.
  for (const char* option :
       {"--output", "--output-dir", "--block-size", "--set", "--bypass", "--load-chunk", "--save-chunk", "--meter-csv",
        "--list-parameters", "--bundle", "--editor-scale", "--no-compositing", "--help"})
  {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

// The samples must come back bit for bit, which needs a float format: the left channel goes beyond
// full scale, up to 1.5, where an integer format would clip, and the right one is as small as
// 1e-9, where 16 or 24 bits would round to zero.
TEST(AudioFile, FloatWavRoundTripKeepsEverySample)
{
  TempFolder folder;
  AudioBuffer audio(2, 1000, 48000);
  for (size_t i = 0; i < audio.frames(); ++i)
  {
    audio.channel(0)[i] = std::sin(0.01f * static_cast<float>(i)) * 1.5f;
    audio.channel(1)[i] = -1e-9f * static_cast<float>(i);
  }
  std::string error;
  ASSERT_TRUE(AudioFile::write(folder.file("a.wav"), audio, error)) << error;
  AudioBuffer back;
  ASSERT_TRUE(AudioFile::read(folder.file("a.wav"), back, error)) << error;
  ASSERT_EQ(back.channels(), 2);
  ASSERT_EQ(back.frames(), audio.frames());
  EXPECT_EQ(back.sampleRate(), 48000);
  for (int c = 0; c < 2; ++c)
  {
    // Comparing bytes is stricter than comparing floats: the right channel's first sample is -1e-9
    // times 0, a negative zero, which == would accept as plain zero.
    EXPECT_EQ(std::memcmp(back.channel(c), audio.channel(c), audio.frames() * sizeof(float)), 0);
  }
}

TEST(AudioFile, ReadsPcmMonoFilesAtTheirRate)
{
  TempFolder folder;
  // When writing, libsndfile takes the rate, channel count and format from this structure, so they
  // must be set before sf_open.
  SF_INFO info{};
  info.samplerate = 8000;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(folder.file("m.wav").c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr);
  const short samples[] = {0, 16384, -16384, 32767};
  sf_write_short(file, samples, 4);
  // Closing completes the file; it has to happen before AudioFile::read opens it.
  sf_close(file);
  AudioBuffer audio;
  std::string error;
  ASSERT_TRUE(AudioFile::read(folder.file("m.wav"), audio, error)) << error;
  EXPECT_EQ(audio.channels(), 1);
  EXPECT_EQ(audio.sampleRate(), 8000);
  ASSERT_EQ(audio.frames(), 4u);
  // 16-bit samples are scaled by 1/32768, so 16384 becomes 0.5 and -16384 becomes -0.5.
  EXPECT_FLOAT_EQ(audio.channel(0)[1], 0.5f);
  EXPECT_FLOAT_EQ(audio.channel(0)[2], -0.5f);
}

// Goes through the refusals one by one: no file, a folder in place of a file, content that is not
// audio, and too many channels. Each has its own message, so the user learns which it was.
TEST(AudioFile, RefusesMissingUnreadableAndWideFiles)
{
  TempFolder folder;
  std::string error;
  AudioBuffer audio;
  EXPECT_FALSE(AudioFile::read(folder.file("missing.wav"), audio, error));
  EXPECT_NE(error.find("no such file"), std::string::npos) << error;

  EXPECT_FALSE(AudioFile::read("/tmp", audio, error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;

  writeBytes(folder.file("text.wav"), {'h', 'e', 'l', 'l', 'o'});
  EXPECT_FALSE(AudioFile::read(folder.file("text.wav"), audio, error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;

  // Writing three channels succeeds and reading them is refused, so the limit belongs to the
  // reading side.
  AudioBuffer wide(3, 10, 44100);
  ASSERT_TRUE(AudioFile::write(folder.file("wide.wav"), wide, error)) << error;
  EXPECT_FALSE(AudioFile::read(folder.file("wide.wav"), audio, error));
  EXPECT_NE(error.find("3 channels"), std::string::npos) << error;
  // The same buffer went through the four refused reads and is still empty.
  EXPECT_EQ(audio.frames(), 0u);
}

// Stereo audio whose every sample is distinct, so that a frame read at the wrong place shows.
AudioBuffer rampAudio(size_t frames, int rate = 44100)
{
  AudioBuffer audio(2, frames, rate);
  for (size_t i = 0; i < frames; ++i)
  {
    // The left channel rises from 0 towards 1 and the right one mirrors it below zero. With 1000
    // frames, frame 600 holds 0.6 and -0.6, so a shifted frame and swapped channels both show,
    // apart from frame 0, where both are zero.
    audio.channel(0)[i] = static_cast<float>(i) / static_cast<float>(frames);
    audio.channel(1)[i] = -static_cast<float>(i) / static_cast<float>(frames);
  }
  return audio;
}

// Reads the raw bytes, whitespace included. A file that cannot be opened gives an empty vector and
// no error.
std::vector<uint8_t> bytesOf(const std::string& path)
{
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

constexpr size_t kStereoFloatFrameBytes = 2 * sizeof(float);

// Where the samples of a stereo float WAV file of frames frames begin.
size_t wavHeaderBytes(const std::string& path, size_t frames)
{
  // Found by subtraction, so the header's layout need not be known: 1000 frames take 8000 bytes
  // and what comes before them is header. This holds only while the file is whole and the samples
  // are the last thing in it.
  return static_cast<size_t>(fs::file_size(path)) - frames * kStereoFloatFrameBytes;
}

TEST(AudioFileReader, BlocksOfAnySizeReadTheWholeFile)
{
  TempFolder folder;
  // Three chunks and 123 frames more, so that the last chunk is only partly filled.
  const AudioBuffer audio = rampAudio(3 * AudioFileReader::kChunkFrames + 123);
  std::string error;
  ASSERT_TRUE(AudioFile::write(folder.file("ramp.wav"), audio, error)) << error;
  // One frame at a time, a size that does not divide the chunk evenly for certain, exactly one
  // chunk, and 5000 frames: block boundaries and chunk boundaries fall together in some passes and
  // apart in others.
  for (const size_t block : {size_t{1}, size_t{1000}, AudioFileReader::kChunkFrames, size_t{5000}})
  {
    AudioFileReader reader;
    ASSERT_TRUE(reader.open(folder.file("ramp.wav"), error)) << error;
    ASSERT_EQ(reader.frames(), audio.frames());
    EXPECT_TRUE(reader.shortfall().empty()) << reader.shortfall();
    std::vector<float> left(block);
    std::vector<float> right(block);
    float* channels[] = {left.data(), right.data()};
    for (size_t position = 0; position < audio.frames(); position += block)
    {
      // The last block is cut to what is left, since asking for more frames than remain is an
      // error, as the check after the loop shows.
      const size_t frames = std::min(block, audio.frames() - position);
      ASSERT_TRUE(reader.read(channels, frames, error)) << error;
      ASSERT_EQ(std::memcmp(left.data(), audio.channel(0) + position, frames * sizeof(float)), 0) << block;
      ASSERT_EQ(std::memcmp(right.data(), audio.channel(1) + position, frames * sizeof(float)), 0) << block;
    }
    // The loop has used up the file, so even one more frame must fail with a message and not
    // deliver silence.
    EXPECT_FALSE(reader.read(channels, 1, error)) << "read past the end with blocks of " << block;
    EXPECT_NE(error.find("ends before"), std::string::npos) << error;
  }
}

// The reader holds a chunk, not the file: what changes on disk beyond the frames read so
// far is what the later blocks deliver.
TEST(AudioFileReader, ReadsFromTheFileAsItGoes)
{
  TempFolder folder;
  const size_t frames = 8 * AudioFileReader::kChunkFrames;
  const AudioBuffer audio = rampAudio(frames);
  std::string error;
  ASSERT_TRUE(AudioFile::write(folder.file("ramp.wav"), audio, error)) << error;
  AudioFileReader reader;
  ASSERT_TRUE(reader.open(folder.file("ramp.wav"), error)) << error;
  std::vector<float> left(frames);
  std::vector<float> right(frames);
  float* channels[] = {left.data(), right.data()};
  ASSERT_TRUE(reader.read(channels, AudioFileReader::kChunkFrames, error)) << error;

  const size_t header = wavHeaderBytes(folder.file("ramp.wav"), frames);
  // The change starts at four chunks of eight, while only the first chunk has been read, so frames
  // held in memory by then lie well before it.
  const size_t changedFrom = frames / 2;
  // Two floats for each changed frame, because the file stores left and right interleaved.
  const std::vector<float> changed(2 * (frames - changedFrom), 0.75f);
  {
    // Opening for both reading and writing keeps the existing content; opening for writing alone
    // would empty the file. The inner scope closes the stream, so the change is in the file before
    // the reader goes on.
    std::fstream file(folder.file("ramp.wav"), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(header + changedFrom * kStereoFloatFrameBytes));
    file.write(reinterpret_cast<const char*>(changed.data()),
               static_cast<std::streamsize>(changed.size() * sizeof(float)));
  }
  float* rest[] = {left.data() + AudioFileReader::kChunkFrames, right.data() + AudioFileReader::kChunkFrames};
  ASSERT_TRUE(reader.read(rest, frames - AudioFileReader::kChunkFrames, error)) << error;
  // The last frame before the change still has its old value, which shows that the write began at
  // the intended frame.
  EXPECT_EQ(left[changedFrom - 1], audio.channel(0)[changedFrom - 1]);
  for (size_t i = changedFrom; i < frames; ++i)
  {
    ASSERT_EQ(left[i], 0.75f) << i;
    ASSERT_EQ(right[i], 0.75f) << i;
  }
}

TEST(AudioFileReader, ACutFileSaysWhatItPromisedAndReadsWhatItHolds)
{
  TempFolder folder;
  const AudioBuffer audio = rampAudio(1000);
  std::string error;
  ASSERT_TRUE(AudioFile::write(folder.file("cut.wav"), audio, error)) << error;
  // Measured while the file is whole; after the cut the file size no longer leads to the header's
  // length.
  const size_t header = wavHeaderBytes(folder.file("cut.wav"), 1000);
  // Keeps 600 frames and 3 bytes of the next one. The header still says 1000, and the broken frame
  // must not be counted.
  fs::resize_file(folder.file("cut.wav"), header + 600 * kStereoFloatFrameBytes + 3);
  AudioFileReader reader;
  // A cut file still opens: frames() gives what can be read, and shortfall() carries the text for
  // the user. For a whole file that text is empty.
  ASSERT_TRUE(reader.open(folder.file("cut.wav"), error)) << error;
  ASSERT_EQ(reader.frames(), 600u);
  EXPECT_NE(reader.shortfall().find("cut.wav is cut short"), std::string::npos) << reader.shortfall();
  EXPECT_NE(reader.shortfall().find("promises 1000 frames"), std::string::npos) << reader.shortfall();
  EXPECT_NE(reader.shortfall().find("holds 600"), std::string::npos) << reader.shortfall();
  std::vector<float> left(600);
  std::vector<float> right(600);
  float* channels[] = {left.data(), right.data()};
  ASSERT_TRUE(reader.read(channels, 600, error)) << error;
  EXPECT_EQ(std::memcmp(left.data(), audio.channel(0), 600 * sizeof(float)), 0);
}

TEST(WavHeader, DataSizeOnlyFromAWholeHeader)
{
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(AudioFile::write(folder.file("good.wav"), rampAudio(1000), error)) << error;
  const std::vector<uint8_t> good = bytesOf(folder.file("good.wav"));
  WavHeader::Layout layout = WavHeader::read(folder.file("good.wav"));
  ASSERT_EQ(layout.extent, WavHeader::Extent::Whole);
  EXPECT_EQ(layout.dataBytes, 1000 * kStereoFloatFrameBytes);

  auto withSizeAt = [&good](size_t offset, uint32_t size) {
    std::vector<uint8_t> bytes = good;
    std::memcpy(bytes.data() + offset, &size, sizeof size);
    return bytes;
  };
  auto firstBytes = [&good](size_t count) { return std::vector<uint8_t>(good.begin(), good.begin() + count); };
  const std::vector<std::pair<std::vector<uint8_t>, WavHeader::Extent>> cases = {
      {{}, WavHeader::Extent::NotWave},
      {{'h', 'e', 'l', 'l', 'o'}, WavHeader::Extent::NotWave},
      {firstBytes(3), WavHeader::Extent::CutShort},
      {firstBytes(11), WavHeader::Extent::CutShort},
      {firstBytes(30), WavHeader::Extent::CutShort},
      {withSizeAt(16, 8), WavHeader::Extent::NotWave},             // a format chunk too small for its fields
      {withSizeAt(16, 0xFFFFFFF0u), WavHeader::Extent::CutShort},  // a format chunk reaching far beyond the file
  };
  for (size_t i = 0; i < cases.size(); ++i)
  {
    writeBytes(folder.file("bad.wav"), cases[i].first);
    EXPECT_EQ(WavHeader::read(folder.file("bad.wav")).extent, cases[i].second) << i;
  }
  writeBytes(folder.file("huge.wav"), withSizeAt(wavHeaderBytes(folder.file("good.wav"), 1000) - 4, 0xFFFFFFF8u));
  layout = WavHeader::read(folder.file("huge.wav"));
  ASSERT_EQ(layout.extent, WavHeader::Extent::Whole);
  EXPECT_EQ(layout.dataBytes, 0xFFFFFFF8u);
}

void writeText(const std::string& path, const std::string& bytes)
{
  std::ofstream(path, std::ios::binary) << bytes;
}

// How libsndfile counts the frames of a WAV file: the channels times the sample width,
// whatever the header's block align says. The cut-short warning counts them the same way.
TEST(AudioFileReader, PromisedFramesAreCountedAsLibsndfileReadsThem)
{
  struct Case
  {
    const char* name;
    wavbytes::PcmWav wav;
    size_t keptFrames;
    size_t frames;
    std::string shortfall;
  };
  wavbytes::PcmWav narrowAlign;
  narrowAlign.blockAlign = 2;
  wavbytes::PcmWav wideAlign;
  wideAlign.blockAlign = 8;
  wavbytes::PcmWav padded24;
  padded24.bitsPerSample = 24;
  padded24.blockAlign = 8;
  wavbytes::PcmWav streamed;
  streamed.dataSize = wavbytes::kUnknownDataSize;
  wavbytes::PcmWav listed;
  listed.infoList = true;
  wavbytes::PcmWav extensible;
  extensible.extensible = true;
  const Case cases[] = {
      {"block align below a frame", narrowAlign, 10, 10, ""},
      {"block align below a frame, cut", narrowAlign, 6, 6, "promises 10 frames, but it holds 6"},
      {"block align above a frame", wideAlign, 10, 10, ""},
      {"block align above a frame, cut", wideAlign, 3, 3, "promises 10 frames, but it holds 3"},
      {"24-bit samples, block align of 32-bit ones", padded24, 7, 7, "promises 10 frames, but it holds 7"},
      {"data size unknown", streamed, 10, 10, ""},
      {"data size unknown, cut", streamed, 4, 4, ""},
      {"LIST chunk before the data", listed, 10, 10, ""},
      {"LIST chunk before the data, cut", listed, 5, 5, "promises 10 frames, but it holds 5"},
      {"extensible format", extensible, 10, 10, ""},
      {"extensible format, cut", extensible, 9, 9, "promises 10 frames, but it holds 9"},
  };
  TempFolder folder;
  for (const Case& c : cases)
  {
    const std::string bytes = wavbytes::bytesOf(c.wav);
    const size_t frameBytes = c.wav.channels * ((c.wav.bitsPerSample + 7u) / 8u);
    writeText(folder.file("odd.wav"), bytes.substr(0, wavbytes::headerBytes(bytes) + c.keptFrames * frameBytes + 1));
    AudioFileReader reader;
    std::string error;
    ASSERT_TRUE(reader.open(folder.file("odd.wav"), error)) << c.name << ": " << error;
    EXPECT_EQ(reader.frames(), c.frames) << c.name;
    if (c.shortfall.empty())
    {
      EXPECT_TRUE(reader.shortfall().empty()) << c.name << ": " << reader.shortfall();
    }
    else
    {
      EXPECT_NE(reader.shortfall().find(c.shortfall), std::string::npos) << c.name << ": " << reader.shortfall();
    }
  }
}

// A WAV file cut anywhere in front of its samples opens with the cut-short warning while
// its data chunk's header is whole, and is refused as cut short while it is not.
TEST(AudioFileReader, EveryCutOfTheHeaderIsCutShort)
{
  wavbytes::PcmWav listed;
  listed.infoList = true;
  wavbytes::PcmWav extensible;
  extensible.extensible = true;
  TempFolder folder;
  for (const wavbytes::PcmWav& wav : {wavbytes::PcmWav(), listed, extensible})
  {
    const std::string bytes = wavbytes::bytesOf(wav);
    const size_t header = wavbytes::headerBytes(bytes);
    for (size_t length = 0; length < header + 8; ++length)
    {
      writeText(folder.file("cut.wav"), bytes.substr(0, length));
      AudioFileReader reader;
      std::string error;
      const bool opened = reader.open(folder.file("cut.wav"), error);
      if (length == 0)
      {
        EXPECT_NE(error.find("cut.wav: the file is empty"), std::string::npos) << error;
      }
      else if (length < header)
      {
        EXPECT_FALSE(opened) << length;
        EXPECT_NE(error.find("cut.wav is cut short inside its header: the file ends after " + std::to_string(length) +
                             " bytes, before any of its audio"),
                  std::string::npos)
            << length << ": " << error;
      }
      else
      {
        ASSERT_TRUE(opened) << length << ": " << error;
        EXPECT_EQ(reader.frames(), (length - header) / 4);
        EXPECT_NE(reader.shortfall().find("cut.wav is cut short: its header promises 10 frames"), std::string::npos)
            << length << ": " << reader.shortfall();
      }
    }
  }
}

// How the caller divides the audio must leave no trace: for each block size the file has to equal,
// byte for byte and header included, the one written in a single call.
TEST(AudioFileWriter, BlocksOfAnySizeGiveTheSameFile)
{
  TempFolder folder;
  const AudioBuffer audio = rampAudio(2 * AudioFileWriter::kChunkFrames + 77);
  std::string error;
  ASSERT_TRUE(AudioFile::write(folder.file("whole.wav"), audio, error)) << error;
  for (const size_t block : {size_t{1}, size_t{512}, size_t{5000}})
  {
    AudioFileWriter writer;
    ASSERT_TRUE(writer.open(folder.file("blocks.wav"), 2, audio.sampleRate(), error)) << error;
    for (size_t position = 0; position < audio.frames(); position += block)
    {
      const float* channels[] = {audio.channel(0) + position, audio.channel(1) + position};
      ASSERT_TRUE(writer.write(channels, std::min(block, audio.frames() - position), error)) << error;
    }
    // Closing comes before the comparison, so that what the writer still holds and the final
    // header are in the file.
    ASSERT_TRUE(writer.close(error)) << error;
    EXPECT_EQ(bytesOf(folder.file("blocks.wav")), bytesOf(folder.file("whole.wav"))) << block;
  }
  AudioFileWriter nowhere;
  EXPECT_FALSE(nowhere.open(folder.file("none/x.wav"), 2, 44100, error));
  EXPECT_NE(error.find("none/x.wav"), std::string::npos) << error;
}

// First an output that is dropped without a commit, then one that is committed over an existing
// file. The caller writes to temporaryPath() and the target is not touched until commit().
TEST(AtomicOutputFile, AppearsOnlyOnCommit)
{
  TempFolder folder;
  const std::string target = folder.file("out.txt");
  {
    AtomicOutputFile file(target);
    ASSERT_TRUE(file.open()) << file.error();
    std::ofstream(file.temporaryPath()) << "half";
    EXPECT_FALSE(fs::exists(target));
  }
  // Leaving the scope without a commit removed the temporary file as well, so the folder is empty
  // again.
  EXPECT_EQ(folder.entries(), 0u);

  std::ofstream(target) << "old";
  AtomicOutputFile file(target);
  ASSERT_TRUE(file.open());
  std::ofstream(file.temporaryPath()) << "new";
  ASSERT_TRUE(file.commit()) << file.error();
  std::ifstream in(target);
  std::string content;
  in >> content;
  EXPECT_EQ(content, "new");
  // One entry: the target with its new content, and no temporary file beside it.
  EXPECT_EQ(folder.entries(), 1u);
}

TEST(AtomicOutputFile, MissingFolderFailsWithAMessage)
{
  AtomicOutputFile file("/nonexistent-folder-of-the-host-test/out.wav");
  EXPECT_FALSE(file.open());
  EXPECT_NE(file.error().find("/nonexistent-folder-of-the-host-test/out.wav"), std::string::npos);
  EXPECT_NE(file.error().find("the folder /nonexistent-folder-of-the-host-test does not exist"), std::string::npos)
      << file.error();
  EXPECT_FALSE(file.commit());
}

// Several outputs are staged and then appear together. A refused stage gives a null pointer and a
// message; an object destroyed before commitAll leaves nothing behind, not even the output that
// was staged successfully.
TEST(StagedOutputs, AllOrNothing)
{
  TempFolder folder;
  std::string error;
  {
    StagedOutputs outputs;
    ASSERT_NE(outputs.stage(folder.file("a"), error), nullptr);
    // The same path twice is refused, since the second output would overwrite the first.
    EXPECT_EQ(outputs.stage(folder.file("a"), error), nullptr);
    EXPECT_NE(error.find("two different outputs"), std::string::npos);
    EXPECT_EQ(outputs.stage(folder.file("no/such/folder/b"), error), nullptr);
  }
  EXPECT_EQ(folder.entries(), 0u);
  StagedOutputs outputs;
  ASSERT_NE(outputs.stage(folder.file("a"), error), nullptr);
  ASSERT_NE(outputs.stage(folder.file("b"), error), nullptr);
  ASSERT_TRUE(outputs.commitAll(error)) << error;
  EXPECT_TRUE(fs::exists(folder.file("a")));
  EXPECT_TRUE(fs::exists(folder.file("b")));
  EXPECT_EQ(folder.entries(), 2u);
}

// Normalised correlation over count frames from first, without removing the mean. Equal channels
// give 1 and inverted ones -1: for {1, 2} and {-1, -2} the sums are -5, 5 and 5, and -5 / sqrt(25)
// is -1.
double correlation(const float* a, const float* b, size_t first, size_t count)
{
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = first; i < first + count; ++i)
  {
    ab += a[i] * b[i];
    aa += a[i] * a[i];
    bb += b[i] * b[i];
  }
  // A silent channel makes a sum zero; returning 0 avoids dividing by it.
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

TEST(TestSignal, FourSectionsWithTheirCorrelation)
{
  // One second a section at 8000 frames a second: four sections make 32000 frames, and section s
  // starts at s * 8000.
  const TestSignal signal(8000, 1.0);
  const AudioBuffer& audio = signal.audio();
  ASSERT_EQ(audio.channels(), 2);
  ASSERT_EQ(audio.frames(), 32000u);
  ASSERT_EQ(signal.sections().size(), 4u);
  // In order: identical, unrelated and inverted channels. Unrelated noise only comes close to zero
  // over a finite stretch, hence the tolerance.
  const double expected[] = {1.0, 0.0, -1.0};
  for (size_t s = 0; s < 3; ++s)
  {
    const TestSignalSection& section = signal.sections()[s];
    EXPECT_EQ(section.firstFrame, s * 8000);
    EXPECT_NEAR(correlation(audio.channel(0), audio.channel(1), section.firstFrame, section.frames), expected[s], 0.05)
        << section.name;
  }
  const TestSignalSection& silence = signal.sections()[3];
  EXPECT_EQ(silence.name, "silence");
  for (size_t i = silence.firstFrame; i < audio.frames(); ++i)
  {
    ASSERT_EQ(audio.channel(0)[i], 0.0f);
    ASSERT_EQ(audio.channel(1)[i], 0.0f);
  }
  float peak = 0.0f;
  for (size_t i = 0; i < silence.firstFrame; ++i)
  {
    peak = std::max(peak, std::fabs(audio.channel(0)[i]));
  }
  // The lower bound keeps an all-silent signal from passing the limit below.
  EXPECT_GT(peak, 0.05f);
  EXPECT_LE(peak, TestSignal::kAmplitude);
}

TEST(MeterTrace, ThinsReadingsAndWritesCsv)
{
  // At least 0.01 s between kept readings, counted from the last one kept: 0.005 is dropped, 0.011
  // is kept, 0.0205 comes only 0.0095 later and is dropped, 0.021 is kept.
  MeterTrace trace(0.01);
  trace.add(0.001, 1.0);
  trace.add(0.005, 0.9);
  trace.add(0.011, 0.75);
  trace.add(0.0205, 0.6);
  trace.add(0.021, 0.5);
  ASSERT_EQ(trace.readings().size(), 3u);
  // The third column is twice the reading minus one, so a reading of 0.75 is a correlation of 0.5
  // and 0.5 is 0.
  EXPECT_EQ(trace.csv(),
            "seconds,meter_reading,correlation\n0.001000,1.000000,1.000000\n"
            "0.011000,0.750000,0.500000\n0.021000,0.500000,0.000000\n");
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(trace.write(folder.file("m.csv"), error));
  EXPECT_FALSE(trace.write(folder.file("none/m.csv"), error));
}

// Feeds the same readings to a trace that keeps them and one that streams them. Both must thin
// alike, and the text on disk must equal csv().
TEST(MeterTrace, StreamsTheSameCsvWithoutKeepingReadings)
{
  TempFolder folder;
  MeterTrace kept(0.01);
  MeterTrace streamed(0.01);
  std::string error;
  ASSERT_TRUE(streamed.streamTo(folder.file("m.csv"), error)) << error;
  for (int i = 0; i < 500; ++i)
  {
    // Readings come 4 ms apart against a 10 ms spacing, so most of them have to be dropped on both
    // sides.
    const double seconds = 0.004 * i;
    const double reading = 0.5 + 0.5 * std::sin(0.1 * i);
    kept.add(seconds, reading);
    streamed.add(seconds, reading);
  }
  // Finishing the stream comes before the file is read back, since lines may still be buffered
  // until then.
  ASSERT_TRUE(streamed.finishStream(error)) << error;
  EXPECT_TRUE(streamed.readings().empty());
  std::ifstream file(folder.file("m.csv"), std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, kept.csv());

  EXPECT_FALSE(MeterTrace().streamTo(folder.file("none/m.csv"), error));
  MeterTrace full;
  // On Linux, /dev/full opens but fails each write as if the disk were full. Where it cannot be
  // opened, this part is skipped. Buffering can delay the failure, so it is finishStream that has
  // to report it.
  if (full.streamTo("/dev/full", error))
  {
    for (int i = 0; i < 10000; ++i)
    {
      full.add(i, 0.5);
    }
    EXPECT_FALSE(full.finishStream(error));
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
  }
}

TEST(ChunkFile, AcceptsOnlyOneWholeRecord)
{
  TempFolder folder;
  // A record starts with its own length as a 32-bit number, here 168, and is valid only if the
  // file is exactly that long.
  std::vector<uint8_t> record(168, 0);
  const int32_t size = 168;
  std::memcpy(record.data(), &size, sizeof size);
  std::string error;
  ASSERT_TRUE(ChunkFile::write(folder.file("ok.chunk"), record, error));
  std::vector<uint8_t> back;
  ASSERT_TRUE(ChunkFile::read(folder.file("ok.chunk"), back, error)) << error;
  EXPECT_EQ(back, record);

  // Four ways for length and file to disagree: 100 bytes that claim 168, 169 bytes that claim 168,
  // a file too short to hold the length itself, and a negative length.
  std::vector<uint8_t> truncated(record.begin(), record.begin() + 100);
  std::vector<uint8_t> padded = record;
  padded.push_back(0);
  std::vector<uint8_t> tiny = {1, 2, 3};
  std::vector<uint8_t> negative = record;
  const int32_t bad = -5;
  std::memcpy(negative.data(), &bad, sizeof bad);
  for (const auto& bytes : {truncated, padded, tiny, negative})
  {
    writeBytes(folder.file("bad.chunk"), bytes);
    // Emptied first, so that the check below shows that this refused read delivered nothing.
    back.clear();
    EXPECT_FALSE(ChunkFile::read(folder.file("bad.chunk"), back, error));
    EXPECT_NE(error.find("not a whole settings chunk"), std::string::npos) << error;
    EXPECT_TRUE(back.empty());
  }
  EXPECT_FALSE(ChunkFile::read(folder.file("missing.chunk"), back, error));
}

TEST(ProgressDisplay, DrawsOnlyWhenEnabled)
{
  TempFolder folder;
  const std::string path = folder.file("progress.txt");
  std::FILE* stream = std::fopen(path.c_str(), "w+");
  ASSERT_NE(stream, nullptr);
  {
    // The inner scope ends the display before the position is checked, so output from its
    // destructor would be noticed too.
    ProgressDisplay silent(stream, false, "Rendering", 3600.0);
    silent.update(1800.0, 30.0);
  }
  // ftell counts bytes still in the buffer, so no flush is needed to see that nothing was written.
  EXPECT_EQ(std::ftell(stream), 0);
  {
    ProgressDisplay shown(stream, true, "Rendering", 3600.0);
    // 1800 of 3600 seconds is 50%, and 1800 seconds done in 30 is 60 times real time. The repeated
    // update changes nothing and must not be drawn again.
    shown.update(1800.0, 30.0);
    shown.update(1800.0, 30.0);
    // Past the end, the position is held at 3600. The speed uses that figure as well: 3600 / 60 is
    // 60, where 7200 would give 120.
    shown.update(7200.0, 60.0);
  }
  std::fflush(stream);
  // A stream opened for update must be flushed or repositioned between writing and reading.
  std::rewind(stream);
  char text[512] = {};
  const size_t length = std::fread(text, 1, sizeof text - 1, stream);
  std::fclose(stream);
  const std::string shownText(text, length);
  const std::string half = "Rendering: 1800.0 of 3600.0 s (50%), 60.0x real time";
  EXPECT_NE(shownText.find(half), std::string::npos) << shownText;
  // Searches on from just after the first match: a second one would mean that the unchanged line
  // was drawn twice.
  EXPECT_EQ(shownText.find(half, shownText.find(half) + 1), std::string::npos) << shownText;
  EXPECT_NE(shownText.find("Rendering: 3600.0 of 3600.0 s (100%), 60.0x real time"), std::string::npos) << shownText;
}

TEST(ProgressDisplay, SpeedOnlyOnceTimeHasPassed)
{
  // The null stream is enough here, as the display is disabled and only line(), which returns the
  // text, is called.
  const ProgressDisplay display(nullptr, false, "Rendering take.wav", 10.0);
  // With no time elapsed there is nothing to divide by, so the speed is left out. Below, 2.5 s in
  // 0.5 s gives 5.0.
  EXPECT_EQ(display.line(0.0, 0.0), "Rendering take.wav: 0.0 of 10.0 s (0%)");
  EXPECT_EQ(display.line(2.5, 0.5), "Rendering take.wav: 2.5 of 10.0 s (25%), 5.0x real time");
}

}  // namespace
