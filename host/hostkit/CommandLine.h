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
constexpr const char* kProgramName = "quorlin-host";

CommandLineResult parse(const std::vector<std::string>& arguments);
CommandLineResult parse(int argc, const char* const* argv);

// The output file for an input when --output is not given: <folder>/<input stem>-quorlin.wav.
std::string defaultOutputFor(const std::string& inputPath, const std::string& outputDir);

std::string usage();

}  // namespace CommandLine
