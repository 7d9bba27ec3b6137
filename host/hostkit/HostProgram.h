#pragma once
// What quorlin-host does for each job of its command line. Everything that can fail on
// the user's input is checked before any output is written; outputs appear together at
// the end of a successful run, and a stop signal caught by StopSignals ends the run
// before they do. The result is the program's exit status.
#include "CommandLine.h"

#include <ostream>

namespace HostProgram
{

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Host main thread.
int run(const HostOptions& options, std::ostream& out, std::ostream& err);

}  // namespace HostProgram
