// quorlin-host stopped in the middle of a long render as a user or the system stops it:
// Ctrl-C (SIGINT), a shutdown (SIGTERM) or a closed terminal (SIGHUP). It takes away
// every file it staged and the folder it made, writes no output, and ends as that signal
// ends a process, so that a shell sees the usual status.
#include "CaseNames.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr uint32_t kRate = 8000;
// An hour of audio rendered one frame a block: the render lasts far longer than the test
// needs to see it under way, even in the fastest build.
constexpr uint32_t kFrames = kRate * 3600;
constexpr const char* kFramesPerBlock = "1";
// An output this large holds rendered blocks: the render thread is at work.
constexpr uintmax_t kRenderedBytes = 64 * 1024;
// How often the test looks at the files while it waits for the render to be under way.
constexpr auto kPollStep = std::chrono::milliseconds(1);

void putLittleEndian(std::string& bytes, uint32_t value, int width)
{
  for (int i = 0; i < width; ++i)
  {
    bytes += static_cast<char>(value >> (8 * i) & 0xff);
  }
}

// A 16-bit mono WAV file of silence. Its samples are a hole in the file, so that an hour
// of audio takes no room on the disk and no time to make.
void writeSilentWav(const fs::path& path)
{
  constexpr uint32_t kBytesPerFrame = 2;
  const uint32_t dataBytes = kFrames * kBytesPerFrame;
  std::string header = "RIFF";
  putLittleEndian(header, 36 + dataBytes, 4);
  header += "WAVEfmt ";
  putLittleEndian(header, 16, 4);
  putLittleEndian(header, 1, 2);
  putLittleEndian(header, 1, 2);
  putLittleEndian(header, kRate, 4);
  putLittleEndian(header, kRate * kBytesPerFrame, 4);
  putLittleEndian(header, kBytesPerFrame, 2);
  putLittleEndian(header, 16, 2);
  header += "data";
  putLittleEndian(header, dataBytes, 4);
  std::ofstream(path, std::ios::binary) << header;
  fs::resize_file(path, header.size() + dataBytes);
}

// The host as a shell starts it in the foreground: the stop signals at their default
// action, none blocked, in the given folder, with its output in files.
pid_t startHost(const fs::path& folder, const std::vector<std::string>& arguments, const fs::path& err)
{
  std::vector<std::string> words = {QUORLIN_HOST_PROGRAM, "--bundle", QUORLIN_TEST_BUNDLE};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words)
  {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  const std::string folderName = folder.string();
  const std::string errName = err.string();
  const pid_t child = fork();
  if (child == 0)
  {
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
    {
      std::signal(signal, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const int errFile = open(errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int nothing = open("/dev/null", O_RDWR);
    if (chdir(folderName.c_str()) != 0 || errFile < 0 || nothing < 0 || dup2(nothing, STDIN_FILENO) < 0 ||
        dup2(nothing, STDOUT_FILENO) < 0 || dup2(errFile, STDERR_FILENO) < 0)
    {
      _exit(127);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  return child;
}

// The file staged beside destination, or an empty path while there is none.
fs::path stagedFile(const fs::path& destination)
{
  std::error_code failure;
  const std::string prefix = destination.filename().string() + ".tmp-";
  for (const auto& entry : fs::directory_iterator(destination.parent_path(), failure))
  {
    if (entry.path().filename().string().rfind(prefix, 0) == 0)
    {
      return entry.path();
    }
  }
  return {};
}

// True once the render is under way: the staged audio holds rendered blocks and the
// staged meter trace is there.
bool renderUnderWay(const fs::path& audio, const fs::path& meter)
{
  std::error_code failure;
  const fs::path stagedAudio = stagedFile(audio);
  return !stagedAudio.empty() && fs::file_size(stagedAudio, failure) >= kRenderedBytes && !failure &&
         !stagedFile(meter).empty();
}

struct StopSignal
{
  int number;
  const char* name;
};

void PrintTo(const StopSignal& signal, std::ostream* out)
{
  *out << signal.name;
}

class HostStopped : public ::testing::TestWithParam<StopSignal>
{
protected:
  void SetUp() override { fs::create_directory(work); }
  // A host still running after a failed check is ended before its folder goes away.
  void TearDown() override
  {
    if (host > 0 && waitpid(host, nullptr, WNOHANG) == 0)
    {
      kill(host, SIGKILL);
      waitpid(host, nullptr, 0);
    }
  }

  const ScratchFolder scratch{"quorlin-host-signal"};
  const fs::path folder = scratch.path();
  const fs::path work = folder / "work";
  pid_t host = 0;
};

TEST_P(HostStopped, MidRenderLeavesNothingAndEndsByTheSignal)
{
  writeSilentWav(work / "take.wav");
  const fs::path err = folder / "stderr";
  host = startHost(work,
                   {"-b", kFramesPerBlock, "--output-dir", "renders", "--meter-csv", "renders/meter.csv",
                    "--save-chunk", "renders/take.chunk", "take.wav"},
                   err);
  ASSERT_GT(host, 0);

  int status = 0;
  bool ended = false;
  while (!ended && !renderUnderWay(work / "renders" / "take-quorlin.wav", work / "renders" / "meter.csv"))
  {
    ended = waitpid(host, &status, WNOHANG) == host;
    std::this_thread::sleep_for(kPollStep);
  }
  ASSERT_FALSE(ended) << "the host ended before its render was seen: " << contentOf(err);

  ASSERT_EQ(kill(host, GetParam().number), 0);
  ASSERT_EQ(waitpid(host, &status, 0), host);
  host = 0;
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().number)
      << "status " << status << ", stderr: " << contentOf(err);
  EXPECT_EQ(entriesOf(work), std::vector<std::string>{"take.wav"});
  EXPECT_EQ(contentOf(err), std::string("quorlin-host: stopped by ") + GetParam().name + "; nothing was written\n");
}

INSTANTIATE_TEST_SUITE_P(EachStopSignal, HostStopped,
                         ::testing::Values(StopSignal{SIGINT, "SIGINT"}, StopSignal{SIGTERM, "SIGTERM"},
                                           StopSignal{SIGHUP, "SIGHUP"}),
                         CaseName());

}  // namespace
