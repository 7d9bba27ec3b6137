// The stop signals as the host program catches them: noted, not acted on in the handler;
// looked for by each job before its outputs are committed; and the end of the process by
// the signal once the run has cleaned up.
#include "AudioFile.h"
#include "CommandLine.h"
#include "HostProgram.h"
#include "ScratchFolder.h"
#include "StopSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace
{

namespace fs = std::filesystem;

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

bool handledByDefault(int signal)
{
  struct sigaction current
  {};
  sigaction(signal, nullptr, &current);
  return current.sa_handler == SIG_DFL;
}

TEST(StopSignals, NotesAStopSignalAndPutsBackTheHandlingItFound)
{
  for (int signal : kStopSignals)
  {
    ASSERT_TRUE(handledByDefault(signal)) << signal;
    {
      const StopSignals stopSignals;
      EXPECT_EQ(StopSignals::received(), 0);
      ASSERT_EQ(raise(signal), 0);
      EXPECT_EQ(StopSignals::received(), signal);
    }
    EXPECT_TRUE(handledByDefault(signal)) << signal;
  }
  const StopSignals again;
  EXPECT_EQ(StopSignals::received(), 0) << "a new catch starts with nothing received";
}

TEST(StopSignals, ASignalIgnoredAtTheStartStaysIgnored)
{
  std::signal(SIGHUP, SIG_IGN);
  {
    const StopSignals stopSignals;
    ASSERT_EQ(raise(SIGHUP), 0);
    EXPECT_EQ(StopSignals::received(), 0);
  }
  struct sigaction current
  {};
  sigaction(SIGHUP, nullptr, &current);
  EXPECT_EQ(current.sa_handler, SIG_IGN);
  std::signal(SIGHUP, SIG_DFL);
}

TEST(StopSignals, TheProcessEndsByTheSignalThatArrived)
{
  for (int signal : kStopSignals)
  {
    EXPECT_EXIT(
        {
          const StopSignals stopSignals;
          raise(signal);
          stopSignals.endProcessIfReceived();
          std::_Exit(0);
        },
        ::testing::KilledBySignal(signal), "")
        << signal;
  }
  const StopSignals stopSignals;
  stopSignals.endProcessIfReceived();
  EXPECT_EQ(StopSignals::received(), 0);
}

class StoppedJob : public ::testing::Test
{
protected:
  void SetUp() override
  {
    AudioBuffer audio(2, 4410, 44100);
    std::string error;
    ASSERT_TRUE(AudioFile::write(file("take.wav"), audio, error)) << error;
  }

  std::string file(const std::string& name) const { return (folder / name).string(); }

  std::vector<std::string> entries() const { return entriesOf(folder); }

  const ScratchFolder scratch{"stopped-job-test"};
  const fs::path folder = scratch.path();
};

// A signal that arrives by the time a job would commit its outputs (here before the run
// even starts) stops each job there: nothing is written, its staged files and the folder
// it made are taken away.
TEST_F(StoppedJob, EveryJobStopsBeforeItsOutputsAreCommitted)
{
  const std::vector<std::vector<std::string>> jobs = {
      {"--output-dir", file("renders"), "--meter-csv", file("renders/meter.csv"), "--save-chunk",
       file("renders/take.chunk"), file("take.wav")},
      {"--set", "Threshold=0.3", "--save-chunk", file("take.chunk")},
      {"--output-dir", file("demo")},
  };
  for (const std::vector<std::string>& arguments : jobs)
  {
    std::vector<std::string> words = {"--bundle", QUORLIN_TEST_BUNDLE};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const CommandLineResult parsed = CommandLine::parse(words);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    std::ostringstream out;
    std::ostringstream err;
    const StopSignals stopSignals;
    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_EQ(HostProgram::run(parsed.options, out, err), HostProgram::kExitFailure) << arguments.back();
    EXPECT_EQ(err.str(), "quorlin-host: stopped by SIGTERM; nothing was written\n");
    EXPECT_EQ(out.str().find("wrote"), std::string::npos) << out.str();
    EXPECT_EQ(entries(), std::vector<std::string>{"take.wav"}) << arguments.back();
  }
}

}  // namespace
