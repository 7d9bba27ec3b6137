#pragma once
// The command line of quorlin-host: what to render and how, checked before anything runs.
#include <string>
#include <vector>

enum class HostJob
{
  Help,            // print the usage
  ListParameters,  // print the plug-in's parameters and their host controls
  Demo,            // no input file: the built-in test signal in both sonification modes,
                   // each with the editor open
  RenderFile,      // an input file through one instance
  ChunkOnly,       // no input file, but settings to save as a chunk
  CheckSettings,   // no input file for the settings given: they are checked as a render
                   // would apply them, then the run stops and asks for an input file
};

struct ParameterSetting
{
  std::string name;
  std::string value;
};

struct HostOptions
{
  HostJob job = HostJob::Demo;
  std::string bundlePath;
  std::string inputPath;
  std::string outputPath;
  std::string outputDir;
  std::string meterCsvPath;
  std::string saveChunkPath;
  std::string loadChunkPath;
  std::vector<ParameterSetting> settings;
  bool bypass = false;
  int blockSize = 0;
  // The demo's editor window: its backing scale (1 or 2) and whether it composites.
  int editorScale = 1;
  bool editorCompositing = true;
};

struct CommandLineResult
{
  bool ok = false;
  std::string error;
  HostOptions options;
};

namespace CommandLine
{

constexpr int kDefaultBlockSize = 512;
constexpr int kMaxBlockSize = 8192;
constexpr const char* kDefaultDemoFolder = "quorlin-output";
constexpr const char* kTestSignalFile = "test-signal.wav";
constexpr const char* kProgramName = "quorlin-host";

CommandLineResult parse(const std::vector<std::string>& arguments);
CommandLineResult parse(int argc, const char* const* argv);

// The output file for an input when --output is not given: <folder>/<input stem>-quorlin.wav.
std::string defaultOutputFor(const std::string& inputPath, const std::string& outputDir);

// Why a run without an input file cannot do what its options ask, and what input to give:
// the built-in test signal that the run without arguments writes, for one.
std::string noInputMessage(const HostOptions& options);

std::string usage();

}  // namespace CommandLine
