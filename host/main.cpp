// quorlin-host: a stand-in host that loads the Quorlin bundle and renders audio through it.
#include "CommandLine.h"
#include "HostProgram.h"
#include "StopSignals.h"

#include <iostream>

namespace
{

int runCommandLine(int argc, char** argv)
{
  CommandLineResult parsed = CommandLine::parse(argc, argv);
  if (!parsed.ok)
  {
    std::cerr << CommandLine::kProgramName << ": " << parsed.error << "\n"
              << "Try '" << CommandLine::kProgramName << " --help'.\n";
    return HostProgram::kExitUsage;
  }
  if (parsed.options.bundlePath.empty())
  {
    parsed.options.bundlePath = QUORLIN_BUNDLE_PATH;
  }
  return HostProgram::run(parsed.options, std::cout, std::cerr);
}

}  // namespace

// A stop signal during the run ends it at a safe point with nothing left behind; the
// program then ends by that signal.
int main(int argc, char** argv)
{
  const StopSignals stopSignals;
  const int status = runCommandLine(argc, argv);
  std::cout.flush();
  stopSignals.endProcessIfReceived();
  return status;
}
