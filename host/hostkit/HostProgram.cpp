#include "HostProgram.h"

#include "AudioFile.h"
#include "AudioFileReader.h"
#include "AudioFileWriter.h"
#include "ChunkFile.h"
#include "ControlSetting.h"
#include "EditorWindow.h"
#include "FileIdentity.h"
#include "MeterTrace.h"
#include "PlugInInstance.h"
#include "PlugInLibrary.h"
#include "ProgressDisplay.h"
#include "RenderThread.h"
#include "StagedOutputs.h"
#include "StopSignals.h"
#include "TestSignal.h"

#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <optional>

namespace
{

// Used both for opening the audio writers and for the render thread, so that the file and the
// rendered blocks agree on the channel count.
constexpr int kOutputChannels = 2;
// The longest wait between two progress updates without an editor; with one, it is the length of
// each event loop run.
constexpr auto kProgressInterval = std::chrono::milliseconds(50);
constexpr int kSectionNameWidth = 14;
constexpr int kParameterNameWidth = 20;
constexpr int kRangeWidth = 28;
// This name and the modes below go through ControlSettings::resolve like a user's own settings, so
// they must match what the plug-in calls its control and choices. The modes, in lower case, also
// name the demo's files.
constexpr const char* kModeControlName = "Sonification Type";
constexpr const char* kDemoModes[] = {"Continuous", "Clipping"};

// A file of the run as the user named it: what it is for (the option) and its path.
struct NamedFile
{
  const char* role;
  const std::string& path;
};

class Run
{
public:
  Run(const HostOptions& runOptions, std::ostream& output, std::ostream& errors)
    : options(runOptions), out(output), err(errors)
  {}

  bool listParameters();
  bool demo();
  bool renderFile();
  bool chunkOnly();
  bool checkSettings();

  const std::string& error() const { return message; }
  int failureStatus() const { return failure; }

private:
  bool renderDemo();
  bool renderFileInto();
  bool outputsSpareTheInputs();
  bool inOutputFolder(const std::function<bool()>& body);
  bool loadLibrary();
  bool createInstance(PlugInInstance& instance, int sampleRate);
  bool configureWithoutInput(PlugInInstance& instance);
  bool configure(PlugInInstance& instance, const std::vector<ParameterSetting>& settings,
                 const std::vector<uint8_t>* chunk, bool bypass);
  bool render(const PlugInInstance& instance, AudioSource& input, AudioFileWriter& output, MeterTrace* meter,
              const std::string& label, const EditorWindow* editor = nullptr);
  bool renderMode(const TestSignal& signal, const char* mode);
  bool stageEditorPicture(const std::string& path, const EditorWindow& editor);
  bool stageAudio(const std::string& path, const AudioBuffer& audio);
  bool stageAudioWriter(const std::string& path, int sampleRate, AudioFileWriter& writer);
  bool stageMeter(const std::string& path, const MeterTrace& meter);
  bool stageMeterStream(const std::string& path, MeterTrace& meter);
  bool stageChunk(const std::string& path, const PlugInInstance& instance);
  bool commit();
  bool stopRequested();
  bool fail(const std::string& text);
  void reportSections(const std::string& mode, const TestSignal& signal, const MeterTrace& meter);

  const HostOptions& options;
  std::ostream& out;
  std::ostream& err;
  std::string message;
  int failure = HostProgram::kExitFailure;
  // Instances are locals of the job methods and refer to this member, so they are gone before the
  // library is.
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
  if (!instance.create(sampleRate, options.blockSize, message))
  {
    return false;
  }
  // Starts at 0 so that, if the call leaves it untouched, a positive block size is refused rather
  // than accepted unchecked.
  int32_t largest = 0;
  library.entry().getMaxBlockSize(instance.handle(), &largest);
  if (largest < options.blockSize)
  {
    return fail("bad block size " + std::to_string(options.blockSize) + ": the plug-in library renders at most " +
                std::to_string(largest) + " frames per block");
  }
  return true;
}

bool Run::configure(PlugInInstance& instance, const std::vector<ParameterSetting>& settings,
                    const std::vector<uint8_t>* chunk, bool bypass)
{
  // Settings are resolved before the chunk is restored, so a mistyped name or value is reported
  // before the instance's state is changed. They are applied after the chunk, so a setting given
  // by the user overrides the chunk's value for that control.
  std::vector<ControlSetting> resolved;
  if (!ControlSettings::resolve(instance, settings, resolved, message))
  {
    return false;
  }
  if (chunk && !instance.restoreChunk(*chunk, message))
  {
    return false;
  }
  for (const ControlSetting& setting : resolved)
  {
    if (!instance.automate(setting.control, setting.value, message))
    {
      return false;
    }
  }
  return !bypass || instance.setBypass(true, message);
}

// Host main thread: the render thread streams the blocks while this thread shows the
// progress and, with an editor open, runs the event loop that paints it (the main thread
// is the host's user-interface thread).
bool Run::render(const PlugInInstance& instance, AudioSource& input, AudioFileWriter& output, MeterTrace* meter,
                 const std::string& label, const EditorWindow* editor)
{
  RenderThread renderer(instance, input, output, kOutputChannels, options.blockSize, meter);
  ProgressDisplay progress = ProgressDisplay::forStderr("Rendering " + label, renderer.totalSeconds());
  const auto began = std::chrono::steady_clock::now();
  const auto waitForBlocks = [&] {
    if (!editor)
    {
      return renderer.waitFor(kProgressInterval);
    }
    EditorWindow::runEventLoop(std::chrono::duration<double>(kProgressInterval).count());
    return renderer.isFinished();
  };
  renderer.start();
  while (!waitForBlocks())
  {
    if (StopSignals::received() != 0)
    {
      renderer.stop();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - began;
    progress.update(renderer.secondsDone(), elapsed.count());
  }
  const int32_t result = renderer.wait();
  progress.finish();
  if (stopRequested())
  {
    return false;
  }
  if (!renderer.streamError().empty())
  {
    return fail(renderer.streamError());
  }
  if (result != DIGI_OK)
  {
    return fail("rendering " + label + " failed: " + library.describe(result));
  }
  return output.close(message);
}

bool Run::stageAudio(const std::string& path, const AudioBuffer& audio)
{
  const AtomicOutputFile* file = outputs.stage(path, message);
  return file && AudioFile::write(file->temporaryPath(), audio, message);
}

bool Run::stageAudioWriter(const std::string& path, int sampleRate, AudioFileWriter& writer)
{
  // The writer stays open on the temporary path after this returns; render() fills it and closes
  // it.
  const AtomicOutputFile* file = outputs.stage(path, message);
  return file && writer.open(file->temporaryPath(), kOutputChannels, sampleRate, message);
}

bool Run::stageMeterStream(const std::string& path, MeterTrace& meter)
{
  const AtomicOutputFile* file = outputs.stage(path, message);
  return file && meter.streamTo(file->temporaryPath(), message);
}

bool Run::stageMeter(const std::string& path, const MeterTrace& meter)
{
  const AtomicOutputFile* file = outputs.stage(path, message);
  return file && meter.write(file->temporaryPath(), message);
}

bool Run::stageEditorPicture(const std::string& path, const EditorWindow& editor)
{
  const AtomicOutputFile* file = outputs.stage(path, message);
  return file && editor.writePNG(file->temporaryPath(), message);
}

bool Run::stageChunk(const std::string& path, const PlugInInstance& instance)
{
  // The chunk is fetched before a file is staged, so a plug-in that cannot save leaves no staged
  // file for it.
  std::vector<uint8_t> record;
  if (!instance.saveChunk(record, message))
  {
    return false;
  }
  const AtomicOutputFile* file = outputs.stage(path, message);
  return file && ChunkFile::write(file->temporaryPath(), record, message);
}

// A stop signal ends the run at its next safe point, when a render stops or before the
// outputs are committed; the failed run then takes away what it staged.
bool Run::stopRequested()
{
  const int signal = StopSignals::received();
  return signal != 0 && !fail(std::string("stopped by ") + StopSignals::nameOf(signal) + "; nothing was written");
}

bool Run::commit()
{
  if (stopRequested() || !outputs.commitAll(message))
  {
    return false;
  }
  for (const std::string& path : outputs.destinations())
  {
    out << "wrote " << path << "\n";
  }
  return true;
}

bool Run::listParameters()
{
  // The instance is only tied to the library object here. It is created in the condition below,
  // after the library has loaded, and the short circuit keeps that order.
  PlugInInstance instance(library);
  if (!loadLibrary() || !createInstance(instance, TestSignal::kDefaultSampleRate))
  {
    return false;
  }
  for (const ControlDescription& control : instance.controls())
  {
    if (control.number < PlugInInstance::kFirstParameterControl)
    {
      continue;
    }
    const std::string unit = ControlSettings::describeUnit(instance, control);
    const std::string range = ControlSettings::describeRange(control) + (unit.empty() ? "" : " " + unit);
    // setw pads but never cuts, so a long list of choices pushes the default to the right instead
    // of losing text.
    out << std::left << std::setw(kParameterNameWidth) << control.name() << std::setw(kRangeWidth) << range
        << "default " << ControlSettings::describeDefault(instance, control) << "\n";
  }
  return true;
}

void Run::reportSections(const std::string& mode, const TestSignal& signal, const MeterTrace& meter)
{
  out << mode << " mode, at the end of each section: meter reading (0..1), correlation (-1..+1)\n";
  const double rate = signal.audio().sampleRate();
  for (const TestSignalSection& section : signal.sections())
  {
    // The section's end in seconds, comparable with a reading's time: a section starting at frame
    // 44100 with 22050 frames ends at 1.5 s at a rate of 44100.
    const double end = static_cast<double>(section.firstFrame + section.frames) / rate;
    // Keeps the latest reading at or before the section's end, given readings in time order. If
    // there is none, the values of a default MeterReading are printed.
    MeterReading last;
    for (const MeterReading& r : meter.readings())
    {
      if (r.seconds <= end)
      {
        last = r;
      }
    }
    // showpos sticks to the stream, so it is switched off again to keep the plus sign away from
    // the next line's meter reading.
    out << "  " << std::left << std::setw(kSectionNameWidth) << section.name << std::fixed << std::setprecision(2)
        << last.meterReading << "  " << std::showpos << last.correlation() << std::noshowpos << "\n";
  }
  out << std::defaultfloat;
}

// Runs body with the output folder made when it is missing; a failed run takes the
// folder away again when it made it, so that nothing is left behind.
bool Run::inOutputFolder(const std::function<bool()>& body)
{
  std::error_code failure;
  // create_directories returns true only when it made something, so a folder that was already
  // there is never marked for removal. An empty folder option skips the step.
  const bool madeFolder = !options.outputDir.empty() && std::filesystem::create_directories(options.outputDir, failure);
  if (failure)
  {
    return fail("cannot make the output folder " + options.outputDir + ": " + failure.message());
  }
  if (!body())
  {
    // The staged outputs are dropped before the folder is removed, because std::filesystem::remove
    // deletes a directory only when it is empty. Its error code is ignored, so the reason the body
    // failed stays the one reported.
    outputs = StagedOutputs();
    if (madeFolder)
    {
      std::filesystem::remove(options.outputDir, failure);
    }
    return false;
  }
  return true;
}

bool Run::demo()
{
  return loadLibrary() && inOutputFolder([this] { return renderDemo(); });
}

bool Run::renderDemo()
{
  const TestSignal signal;
  const std::string folder = options.outputDir + "/";
  if (!stageAudio(folder + CommandLine::kTestSignalFile, signal.audio()))
  {
    return false;
  }
  for (const char* mode : kDemoModes)
  {
    if (!renderMode(signal, mode))
    {
      return false;
    }
  }
  return commit();
}

// One instance with its editor open in a window while the signal renders; once the render
// is done the editor paints the plug-in's final state (the meter's last reading) and the
// window's pixels are staged as a picture. The window is closed before the instance is
// freed: it is declared after the instance.
bool Run::renderMode(const TestSignal& signal, const char* mode)
{
  const std::string folder = options.outputDir + "/";
  PlugInInstance instance(library);
  EditorWindow editor(instance);
  const EditorWindowOptions window{options.editorScale, options.editorCompositing};
  // The editor opens before the mode is set, so the change reaches a plug-in whose editor is
  // already showing.
  if (!createInstance(instance, signal.audio().sampleRate()) || !editor.open(window, message) ||
      !configure(instance, {{kModeControlName, mode}}, nullptr, false))
  {
    return false;
  }
  std::string name = mode;
  for (char& c : name)
  {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  BufferSource input(signal.audio());
  AudioFileWriter processed;
  MeterTrace meter;
  // The order matters: the writer must be open before the render, the meter has its readings only
  // after it, and the picture needs the fresh paint requested just before it.
  if (!stageAudioWriter(folder + name + ".wav", signal.audio().sampleRate(), processed) ||
      !render(instance, input, processed, &meter, name, &editor) || !stageMeter(folder + name + "-meter.csv", meter) ||
      !editor.paintCurrentState(message) || !stageEditorPicture(folder + name + "-editor.png", editor))
  {
    return false;
  }
  editor.close();
  reportSections(mode, signal, meter);
  return true;
}

// An output that is a file the run reads would replace it, however the two paths are
// spelled: it is refused before anything is made or staged. That holds for the loaded
// chunk file too, also in a run that only saves a chunk.
bool Run::outputsSpareTheInputs()
{
  const NamedFile inputs[] = {{"the input file", options.inputPath}, {"the --load-chunk file", options.loadChunkPath}};
  const NamedFile outputs[] = {{"the output", options.outputPath},
                               {"--meter-csv", options.meterCsvPath},
                               {"--save-chunk", options.saveChunkPath}};
  for (const NamedFile& output : outputs)
  {
    const std::optional<FileIdentity> written = FileIdentity::of(output.path);
    for (const NamedFile& input : inputs)
    {
      if (written && FileIdentity::of(input.path) == written)
      {
        return fail(std::string(output.role) + " " + output.path + " is " + input.role + " " + input.path +
                    "; refusing to overwrite it");
      }
    }
  }
  return true;
}

bool Run::renderFile()
{
  return outputsSpareTheInputs() && inOutputFolder([this] { return renderFileInto(); });
}

// The input is read, rendered and written block by block; the outputs are staged before
// the render and appear together once all of them are whole.
bool Run::renderFileInto()
{
  AudioFileReader input;
  std::vector<uint8_t> chunk;
  // The input and the chunk file are read before the library is loaded, so a wrong path fails
  // without touching the plug-in.
  if (!input.open(options.inputPath, message) ||
      (!options.loadChunkPath.empty() && !ChunkFile::read(options.loadChunkPath, chunk, message)) || !loadLibrary())
  {
    return false;
  }
  // A shortfall is only a warning: it goes to the error stream and the render carries on with what
  // the reader gives.
  if (!input.shortfall().empty())
  {
    err << CommandLine::kProgramName << ": warning: " << input.shortfall() << "\n";
  }
  PlugInInstance instance(library);
  if (!createInstance(instance, input.sampleRate()) ||
      !configure(instance, options.settings, options.loadChunkPath.empty() ? nullptr : &chunk, options.bypass))
  {
    return false;
  }
  AudioFileWriter processed;
  MeterTrace meter;
  const bool traced = !options.meterCsvPath.empty();
  // Here the meter streams to its file during the render, unlike in the demo, which keeps the
  // readings for its report and writes them afterwards.
  if (!stageAudioWriter(options.outputPath, input.sampleRate(), processed) ||
      (traced && !stageMeterStream(options.meterCsvPath, meter)))
  {
    return false;
  }
  // The meter stream is finished before the commit, so its file is complete when it is put in
  // place.
  if (!render(instance, input, processed, traced ? &meter : nullptr, options.inputPath) ||
      (traced && !meter.finishStream(message)))
  {
    return false;
  }
  // The chunk is saved after the render, so it holds the instance's state at that point, with
  // loaded chunk, settings and bypass applied.
  return (options.saveChunkPath.empty() || stageChunk(options.saveChunkPath, instance)) && commit();
}

// The settings applied to an instance at the test signal's rate, as when there is no input file.
bool Run::configureWithoutInput(PlugInInstance& instance)
{
  std::vector<uint8_t> chunk;
  if (!outputsSpareTheInputs() ||
      (!options.loadChunkPath.empty() && !ChunkFile::read(options.loadChunkPath, chunk, message)) || !loadLibrary())
  {
    return false;
  }
  return createInstance(instance, TestSignal::kDefaultSampleRate) &&
         configure(instance, options.settings, options.loadChunkPath.empty() ? nullptr : &chunk, options.bypass);
}

bool Run::chunkOnly()
{
  PlugInInstance instance(library);
  return configureWithoutInput(instance) && stageChunk(options.saveChunkPath, instance) && commit();
}

// Nothing to render: a bad setting is named first, then the run stops as a usage error.
bool Run::checkSettings()
{
  PlugInInstance instance(library);
  if (!configureWithoutInput(instance))
  {
    return false;
  }
  failure = HostProgram::kExitUsage;
  return fail(CommandLine::noInputMessage(options));
}

}  // namespace

namespace HostProgram
{

int run(const HostOptions& options, std::ostream& out, std::ostream& err)
{
  if (options.job == HostJob::Help)
  {
    out << CommandLine::usage();
    return kExitSuccess;
  }
  Run job(options, out, err);
  bool ok = false;
  switch (options.job)
  {
  case HostJob::ListParameters: ok = job.listParameters(); break;
  case HostJob::Demo: ok = job.demo(); break;
  case HostJob::RenderFile: ok = job.renderFile(); break;
  case HostJob::ChunkOnly: ok = job.chunkOnly(); break;
  case HostJob::CheckSettings: ok = job.checkSettings(); break;
  case HostJob::Help: break;
  }
  if (!ok)
  {
    err << CommandLine::kProgramName << ": " << job.error() << "\n";
    return job.failureStatus();
  }
  return kExitSuccess;
}

}  // namespace HostProgram
