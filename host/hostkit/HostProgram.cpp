#include "HostProgram.h"

#include "AudioFile.h"
#include "ChunkFile.h"
#include "ControlSetting.h"
#include "MeterTrace.h"
#include "PlugInInstance.h"
#include "PlugInLibrary.h"
#include "ProgressDisplay.h"
#include "RenderThread.h"
#include "StagedOutputs.h"
#include "TestSignal.h"

#include <cctype>
#include <chrono>
#include <filesystem>
#include <iomanip>
#include <thread>

namespace {

constexpr int kOutputChannels = 2;
constexpr auto kProgressInterval = std::chrono::milliseconds(50);
constexpr const char* kModeControlName = "Sonification Type";
constexpr const char* kDemoModes[] = {"Continuous", "Clipping"};

class Run
{
public:
  Run(const HostOptions& runOptions, std::ostream& output) : options(runOptions), out(output) {}

  bool listParameters();
  bool demo();
  bool renderFile();
  bool chunkOnly();

  const std::string& error() const { return message; }

private:
  bool renderDemo();
  bool loadLibrary();
  bool createInstance(PlugInInstance& instance, int sampleRate);
  bool configure(PlugInInstance& instance, const std::vector<ParameterSetting>& settings,
                 const std::vector<uint8_t>* chunk, bool bypass);
  bool render(const PlugInInstance& instance, const AudioBuffer& input, AudioBuffer& output, MeterTrace& meter,
              const std::string& label);
  bool stageAudio(const std::string& path, const AudioBuffer& audio);
  bool stageMeter(const std::string& path, const MeterTrace& meter);
  bool stageChunk(const std::string& path, const PlugInInstance& instance);
  bool commit();
  bool fail(const std::string& text);
  void reportSections(const std::string& mode, const TestSignal& signal, const MeterTrace& meter);

  const HostOptions& options;
  std::ostream& out;
  std::string message;
  PlugInLibrary library;
  StagedOutputs outputs;
};

bool Run::fail(const std::string& text)
{
  message = text;
  return false;
}

bool Run::loadLibrary()
{
  return library.load(options.bundlePath, message);
}

bool Run::createInstance(PlugInInstance& instance, int sampleRate)
{
  if (!instance.create(sampleRate, options.blockSize, message)) {
    return false;
  }
  int32_t largest = 0;
  library.entry().getMaxBlockSize(instance.handle(), &largest);
  if (largest < options.blockSize) {
    return fail("bad block size " + std::to_string(options.blockSize) + ": the plug-in library renders at most " +
                std::to_string(largest) + " frames per block");
  }
  return true;
}

bool Run::configure(PlugInInstance& instance, const std::vector<ParameterSetting>& settings,
                    const std::vector<uint8_t>* chunk, bool bypass)
{
  std::vector<ControlSetting> resolved;
  if (!ControlSettings::resolve(instance, settings, resolved, message)) {
    return false;
  }
  if (chunk && !instance.restoreChunk(*chunk, message)) {
    return false;
  }
  for (const ControlSetting& setting : resolved) {
    if (!instance.automate(setting.control, setting.value, message)) {
      return false;
    }
  }
  return !bypass || instance.setBypass(true, message);
}

bool Run::render(const PlugInInstance& instance, const AudioBuffer& input, AudioBuffer& output, MeterTrace& meter,
                 const std::string& label)
{
  RenderThread renderer(instance, input, output, options.blockSize, &meter);
  ProgressDisplay progress = ProgressDisplay::forStderr("Rendering " + label);
  renderer.start();
  while (!renderer.isFinished()) {
    progress.update(renderer.progress());
    std::this_thread::sleep_for(kProgressInterval);
  }
  const int32_t result = renderer.wait();
  progress.finish();
  if (result != DIGI_OK) {
    return fail("rendering " + label + " failed: " + library.describe(result));
  }
  return true;
}

bool Run::stageAudio(const std::string& path, const AudioBuffer& audio)
{
  const AtomicOutputFile* file = outputs.stage(path, message);
  return file && AudioFile::write(file->temporaryPath(), audio, message);
}

bool Run::stageMeter(const std::string& path, const MeterTrace& meter)
{
  const AtomicOutputFile* file = outputs.stage(path, message);
  return file && meter.write(file->temporaryPath(), message);
}

bool Run::stageChunk(const std::string& path, const PlugInInstance& instance)
{
  std::vector<uint8_t> record;
  if (!instance.saveChunk(record, message)) {
    return false;
  }
  const AtomicOutputFile* file = outputs.stage(path, message);
  return file && ChunkFile::write(file->temporaryPath(), record, message);
}

bool Run::commit()
{
  if (!outputs.commitAll(message)) {
    return false;
  }
  for (const std::string& path : outputs.destinations()) {
    out << "wrote " << path << "\n";
  }
  return true;
}

bool Run::listParameters()
{
  PlugInInstance instance(library);
  if (!loadLibrary() || !createInstance(instance, TestSignal::kDefaultSampleRate)) {
    return false;
  }
  for (const ControlDescription& control : instance.controls()) {
    if (control.number < PlugInInstance::kFirstParameterControl) {
      continue;
    }
    out << std::left << std::setw(20) << control.name() << ControlSettings::describeRange(control) << "\n";
  }
  return true;
}

void Run::reportSections(const std::string& mode, const TestSignal& signal, const MeterTrace& meter)
{
  out << mode << " mode, meter at the end of each section:";
  const double rate = signal.audio().sampleRate();
  for (const TestSignalSection& section : signal.sections()) {
    const double end = static_cast<double>(section.firstFrame + section.frames) / rate;
    double reading = 0.0;
    for (const MeterReading& r : meter.readings()) {
      if (r.seconds <= end) {
        reading = r.meter;
      }
    }
    out << (&section == &signal.sections().front() ? " " : ", ") << section.name << " " << std::fixed
        << std::setprecision(2) << reading;
  }
  out << std::defaultfloat << "\n";
}

bool Run::demo()
{
  if (!loadLibrary()) {
    return false;
  }
  std::error_code failure;
  const bool madeFolder = std::filesystem::create_directories(options.outputDir, failure);
  if (failure) {
    return fail("cannot make the output folder " + options.outputDir + ": " + failure.message());
  }
  if (!renderDemo()) {
    outputs = StagedOutputs();
    if (madeFolder) {
      std::filesystem::remove(options.outputDir, failure);
    }
    return false;
  }
  return true;
}

bool Run::renderDemo()
{
  const TestSignal signal;
  const std::string folder = options.outputDir + "/";
  if (!stageAudio(folder + "test-signal.wav", signal.audio())) {
    return false;
  }
  for (const char* mode : kDemoModes) {
    PlugInInstance instance(library);
    if (!createInstance(instance, signal.audio().sampleRate()) ||
        !configure(instance, {{kModeControlName, mode}}, nullptr, false)) {
      return false;
    }
    AudioBuffer processed(kOutputChannels, signal.audio().frames(), signal.audio().sampleRate());
    MeterTrace meter;
    std::string name = mode;
    for (char& c : name) {
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (!render(instance, signal.audio(), processed, meter, name) || !stageAudio(folder + name + ".wav", processed) ||
        !stageMeter(folder + name + "-meter.csv", meter)) {
      return false;
    }
    reportSections(mode, signal, meter);
  }
  return commit();
}

bool Run::renderFile()
{
  AudioBuffer input;
  std::vector<uint8_t> chunk;
  if (!AudioFile::read(options.inputPath, input, message) ||
      (!options.loadChunkPath.empty() && !ChunkFile::read(options.loadChunkPath, chunk, message)) || !loadLibrary()) {
    return false;
  }
  PlugInInstance instance(library);
  if (!createInstance(instance, input.sampleRate()) ||
      !configure(instance, options.settings, options.loadChunkPath.empty() ? nullptr : &chunk, options.bypass)) {
    return false;
  }
  AudioBuffer processed(kOutputChannels, input.frames(), input.sampleRate());
  MeterTrace meter;
  if (!render(instance, input, processed, meter, options.inputPath) || !stageAudio(options.outputPath, processed) ||
      (!options.meterCsvPath.empty() && !stageMeter(options.meterCsvPath, meter)) ||
      (!options.saveChunkPath.empty() && !stageChunk(options.saveChunkPath, instance))) {
    return false;
  }
  return commit();
}

bool Run::chunkOnly()
{
  std::vector<uint8_t> chunk;
  if ((!options.loadChunkPath.empty() && !ChunkFile::read(options.loadChunkPath, chunk, message)) || !loadLibrary()) {
    return false;
  }
  PlugInInstance instance(library);
  return createInstance(instance, TestSignal::kDefaultSampleRate) &&
         configure(instance, options.settings, options.loadChunkPath.empty() ? nullptr : &chunk, false) &&
         stageChunk(options.saveChunkPath, instance) && commit();
}

}  // namespace

namespace HostProgram {

int run(const HostOptions& options, std::ostream& out, std::ostream& err)
{
  if (options.job == HostJob::Help) {
    out << CommandLine::usage();
    return kExitSuccess;
  }
  Run job(options, out);
  bool ok = false;
  switch (options.job) {
  case HostJob::ListParameters:
    ok = job.listParameters();
    break;
  case HostJob::Demo:
    ok = job.demo();
    break;
  case HostJob::RenderFile:
    ok = job.renderFile();
    break;
  case HostJob::ChunkOnly:
    ok = job.chunkOnly();
    break;
  case HostJob::Help:
    break;
  }
  if (!ok) {
    err << CommandLine::kProgramName << ": " << job.error() << "\n";
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace HostProgram
