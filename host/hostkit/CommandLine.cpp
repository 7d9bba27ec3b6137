#include "CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>

namespace
{

// How one option is handled: whether a value must follow, and the function that stores it. An
// option without a value has its function called with an empty string, and a false return must
// come with a message.
struct OptionRule
{
  bool takesValue;
  std::function<bool(HostOptions&, const std::string&, std::string&)> apply;
};

bool parseBlockSize(const std::string& text, int& blockSize, std::string& error)
{
  char* end = nullptr;
  // strtol reports overflow through errno but does not clear it on success, so an old error would
  // otherwise reject a good number.
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  // The end pointer must reach the terminator, so "512x" is refused although strtol reads 512 from
  // it. The range check comes before the narrowing to int.
  if (text.empty() || *end != '\0' || errno != 0 || value < 1 || value > CommandLine::kMaxBlockSize)
  {
    error = "bad block size '" + text + "': give a whole number of frames from 1 to " +
            std::to_string(CommandLine::kMaxBlockSize);
    return false;
  }
  blockSize = static_cast<int>(value);
  return true;
}

// Compares text rather than numbers, so "02" and "1.0" are refused as well.
bool parseEditorScale(const std::string& text, int& scale, std::string& error)
{
  if (text != "1" && text != "2")
  {
    error = "bad editor scale '" + text + "': give 1 or 2";
    return false;
  }
  scale = text == "2" ? 2 : 1;
  return true;
}

// Splits at the first equals sign, so "A=b=c" gives the name "A" and the value "b=c", while "=1"
// and "A=" are refused. Names are not looked up here. Settings are appended in the order given,
// and a repeated name keeps both entries.
bool parseSetting(const std::string& text, std::vector<ParameterSetting>& settings, std::string& error)
{
  const size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0 || equals + 1 == text.size())
  {
    error = "bad setting '" + text + "': write it as NAME=VALUE, for example \"Threshold=0.2\"";
    return false;
  }
  settings.push_back({text.substr(0, equals), text.substr(equals + 1)});
  return true;
}

// Builds the rule function for a path option from a pointer to the member it fills. An empty path
// is refused because chooseJob() reads an empty member as an option not given. Repeating the
// option replaces the earlier path.
auto storeIn(std::string HostOptions::*field)
{
  return [field](HostOptions& options, const std::string& value, std::string& error) {
    if (value.empty())
    {
      error = "an empty path was given";
      return false;
    }
    options.*field = value;
    return true;
  };
}

// Maps each long option name to its rule, built once on the first call. A new option needs an
// entry here and a line in usage(), plus one in shortOptions() if it has a short form.
const std::map<std::string, OptionRule>& optionTable()
{
  static const std::map<std::string, OptionRule> table = {
      {"--help",
       {false,
        [](HostOptions& o, const std::string&, std::string&) {
          o.job = HostJob::Help;
          return true;
        }}},
      {"--list-parameters",
       {false,
        [](HostOptions& o, const std::string&, std::string&) {
          o.job = HostJob::ListParameters;
          return true;
        }}},
      {"--bypass",
       {false,
        [](HostOptions& o, const std::string&, std::string&) {
          o.bypass = true;
          return true;
        }}},
      {"--block-size",
       {true, [](HostOptions& o, const std::string& v, std::string& e) { return parseBlockSize(v, o.blockSize, e); }}},
      {"--editor-scale",
       {true,
        [](HostOptions& o, const std::string& v, std::string& e) { return parseEditorScale(v, o.editorScale, e); }}},
      {"--no-compositing",
       {false,
        [](HostOptions& o, const std::string&, std::string&) {
          o.editorCompositing = false;
          return true;
        }}},
      {"--set",
       {true, [](HostOptions& o, const std::string& v, std::string& e) { return parseSetting(v, o.settings, e); }}},
      {"--output", {true, storeIn(&HostOptions::outputPath)}},
      {"--output-dir", {true, storeIn(&HostOptions::outputDir)}},
      {"--meter-csv", {true, storeIn(&HostOptions::meterCsvPath)}},
      {"--save-chunk", {true, storeIn(&HostOptions::saveChunkPath)}},
      {"--load-chunk", {true, storeIn(&HostOptions::loadChunkPath)}},
      {"--bundle", {true, storeIn(&HostOptions::bundlePath)}},
  };
  return table;
}

// Short names lead to long ones, so each rule exists once and error messages show the long form.
const std::map<std::string, std::string>& shortOptions()
{
  static const std::map<std::string, std::string> table = {
      {"-h", "--help"},
      {"-b", "--block-size"},
      {"-s", "--set"},
      {"-o", "--output"},
  };
  return table;
}

// Options that only make sense for a render of an input file.
bool hasRenderOptions(const HostOptions& options)
{
  return options.bypass || !options.meterCsvPath.empty() || !options.outputPath.empty();
}

// Settings that can be wrong, and so are checked even when there is nothing to render.
bool hasSettings(const HostOptions& options)
{
  return !options.settings.empty() || !options.loadChunkPath.empty();
}

// Options of the demo's editor window, which no other job opens.
bool hasEditorOptions(const HostOptions& options)
{
  // Works by comparing with the defaults, so an explicit "--editor-scale 1" counts as not given.
  return options.editorScale != 1 || !options.editorCompositing;
}

bool chooseJob(HostOptions& options, std::string& error)
{
  if (options.job == HostJob::Help || options.job == HostJob::ListParameters)
  {
    return true;
  }
  if (hasEditorOptions(options) && (!options.inputPath.empty() || !options.saveChunkPath.empty()))
  {
    error = "--editor-scale and --no-compositing are for the editor pictures of the run without an input file";
    return false;
  }
  if (!options.inputPath.empty())
  {
    options.job = HostJob::RenderFile;
    if (options.outputPath.empty())
    {
      options.outputPath = CommandLine::defaultOutputFor(options.inputPath, options.outputDir);
    }
    return true;
  }
  if (!options.saveChunkPath.empty() && !hasRenderOptions(options))
  {
    options.job = HostJob::ChunkOnly;
    return true;
  }
  if (hasSettings(options))
  {
    options.job = HostJob::CheckSettings;
    return true;
  }
  if (hasRenderOptions(options))
  {
    error = CommandLine::noInputMessage(options);
    return false;
  }
  options.job = HostJob::Demo;
  if (options.outputDir.empty())
  {
    options.outputDir = CommandLine::kDefaultDemoFolder;
  }
  return true;
}

}  // namespace

namespace CommandLine
{

CommandLineResult parse(const std::vector<std::string>& arguments)
{
  CommandLineResult result;
  HostOptions& options = result.options;
  options.blockSize = kDefaultBlockSize;
  bool onlyPositional = false;
  for (size_t i = 0; i < arguments.size(); ++i)
  {
    std::string argument = arguments[i];
    // A lone "-" is taken as the input path, and after "--" so is a name that starts with a dash,
    // such as "-take.wav".
    if (onlyPositional || argument.empty() || argument[0] != '-' || argument == "-")
    {
      if (!options.inputPath.empty())
      {
        result.error = "only one input file can be rendered (got '" + options.inputPath + "' and '" + argument + "')";
        return result;
      }
      options.inputPath = argument;
      continue;
    }
    if (argument == "--")
    {
      onlyPositional = true;
      continue;
    }
    std::string value;
    bool hasInlineValue = false;
    const size_t equals = argument.find('=');
    // Only long options can carry a value inline. "--set=Threshold=0.2" splits at the first equals
    // sign, leaving "Threshold=0.2" as the value, whereas "-b=64" stays whole and is reported as
    // unknown.
    if (argument.rfind("--", 0) == 0 && equals != std::string::npos)
    {
      value = argument.substr(equals + 1);
      argument = argument.substr(0, equals);
      hasInlineValue = true;
    }
    const auto shortForm = shortOptions().find(argument);
    if (shortForm != shortOptions().end())
    {
      argument = shortForm->second;
    }
    const auto option = optionTable().find(argument);
    if (option == optionTable().end())
    {
      // Quotes the argument as typed, because the working copy may have lost its inline value.
      result.error = "unknown option '" + arguments[i] + "'";
      return result;
    }
    if (option->second.takesValue && !hasInlineValue)
    {
      if (i + 1 >= arguments.size())
      {
        result.error = "option " + argument + " needs a value";
        return result;
      }
      // The next argument is consumed whatever it looks like, so "-b -5" fails on the block size's
      // range instead of being reported as an unknown option.
      value = arguments[++i];
    }
    else if (!option->second.takesValue && hasInlineValue)
    {
      result.error = "option " + argument + " takes no value";
      return result;
    }
    std::string error;
    if (!option->second.apply(options, value, error))
    {
      result.error = argument + ": " + error;
      return result;
    }
  }
  // Deferred until all arguments are read, so "--save-chunk" may come before or after the input
  // file.
  result.ok = chooseJob(options, result.error);
  return result;
}

CommandLineResult parse(int argc, const char* const* argv)
{
  std::vector<std::string> arguments;
  // Starts at 1 because argv[0] holds the program's name.
  for (int i = 1; i < argc; ++i)
  {
    arguments.emplace_back(argv[i]);
  }
  return parse(arguments);
}

// Drops the input's folder and its last extension: "music/take.1.flac" with no output folder
// becomes "./take.1-quorlin.wav".
std::string defaultOutputFor(const std::string& inputPath, const std::string& outputDir)
{
  const size_t slash = inputPath.find_last_of('/');
  std::string stem = slash == std::string::npos ? inputPath : inputPath.substr(slash + 1);
  const size_t dot = stem.find_last_of('.');
  // A dot in first place is part of the name, so ".wav" keeps it instead of leaving an empty stem.
  if (dot != std::string::npos && dot > 0)
  {
    stem = stem.substr(0, dot);
  }
  const std::string folder = outputDir.empty() ? std::string(".") : outputDir;
  return folder + "/" + stem + "-quorlin.wav";
}

std::string noInputMessage(const HostOptions& options)
{
  const std::string testSignal = std::string(", for example ") + kDefaultDemoFolder + "/" + kTestSignalFile +
                                 ", the built-in test signal that " + kProgramName +
                                 " writes when run without arguments";
  if (options.saveChunkPath.empty())
  {
    return "nothing to render: give an input file" + testSignal + " (or --save-chunk to only save the settings)";
  }
  return "--output, --meter-csv and --bypass need an input file to render" + testSignal;
}

// The program name and block-size numbers come from the constants and follow them; the other
// defaults are plain text and must be kept in step by hand.
std::string usage()
{
  return std::string("Usage: ") + kProgramName +
         " [OPTIONS] [INPUT]\n"
         "\n"
         "Loads the Quorlin plug-in bundle, as a host would, and renders audio through it.\n"
         "\n"
         "Without INPUT, renders a built-in stereo test signal (in phase, uncorrelated,\n"
         "antiphase, silence) through one instance per sonification mode, with the editor\n"
         "open in a window, and writes the signal, the processed audio, the meter readings\n"
         "and a picture of the editor's window at the end of each mode (<mode>-editor.png)\n"
         "into the output folder.\n"
         "\n"
         "With INPUT (a mono or stereo audio file), renders it at its own sample rate\n"
         "through one instance; a mono file is fed to the first input only.\n"
         "\n"
         "Options:\n"
         "  -o, --output FILE       processed audio, a 32-bit float WAV file\n"
         "                          (default: <output folder>/<input name>-quorlin.wav)\n"
         "      --output-dir DIR    output folder (default: quorlin-output without INPUT,\n"
         "                          the current folder with INPUT)\n"
         "  -b, --block-size N      frames per render block, 1 to " +
         std::to_string(kMaxBlockSize) + " (default " + std::to_string(kDefaultBlockSize) +
         ")\n"
         "  -s, --set NAME=VALUE    set a parameter before rendering, in its own units or by\n"
         "                          its list text, e.g. --set \"Threshold=0.2\"\n"
         "                          --set \"Sonification Type=Continuous\"; may be repeated\n"
         "      --bypass            render with the master bypass on\n"
         "      --load-chunk FILE   restore settings from a saved chunk first\n"
         "      --save-chunk FILE   save the settings chunk (also without INPUT)\n"
         "      --meter-csv FILE    write the phase meter reading over time as CSV\n"
         "      --editor-scale N    the editor window's backing scale without INPUT, 1 or 2\n"
         "                          (default 1); at 2 each editor pixel is 2 x 2 in the picture\n"
         "      --no-compositing    open the editor in a window without compositing\n"
         "      --list-parameters   print the parameters, their ranges and list texts\n"
         "      --bundle DIR        the plug-in bundle to load (default: the built one)\n"
         "  -h, --help              show this help\n"
         "\n"
         "Settings apply in this order: --load-chunk, then each --set, then --bypass.\n"
         "Files are written whole or not at all; on any error nothing is written and the\n"
         "exit status is not zero.\n";
}

}  // namespace CommandLine
