#pragma once
// One plug-in instance made through the library's entry points, freed on destruction.
// Control, chunk and meter calls run on the host's main thread (the library serialises
// them); render() is the audio thread's call.
#include "PlugInLibrary.h"

#include <cstdint>
#include <string>
#include <vector>

struct ControlDescription
{
  int32_t number = 0;
  DigiControlInfo info{};
  std::vector<std::string> listTexts;

  // The first line of the control's name (the longest form).
  std::string name() const;
};

class PlugInInstance
{
public:
  static constexpr int32_t kBypassControl = 1;
  static constexpr int32_t kFirstParameterControl = 2;

  explicit PlugInInstance(const PlugInLibrary& library);
  ~PlugInInstance();
  PlugInInstance(const PlugInInstance&) = delete;
  PlugInInstance& operator=(const PlugInInstance&) = delete;

  bool create(int32_t sampleRate, int32_t maxBlockSize, std::string& error, int32_t effectType = 0, int32_t flags = 0);
  bool isCreated() const { return created; }
  int32_t handle() const { return instance; }
  const PlugInLibrary& library() const { return lib; }

  // Audio thread.
  int32_t render(float** inputs, float** outputs, int32_t frames, int32_t connectedInputs,
                 int32_t connectedOutputs) const;

  // Host main thread.
  std::vector<ControlDescription> controls() const;
  // The control whose name (any of its lines) matches, ignoring case; 0 when none.
  int32_t findControl(const std::string& name) const;
  bool setControl(int32_t control, int32_t value, std::string& error) const;
  // A host's automation gesture: touch, new value, release.
  bool automate(int32_t control, int32_t value, std::string& error) const;
  bool controlValue(int32_t control, int32_t& value) const;
  // The plug-in's own text and unit for a control value; false when it has none.
  bool display(int32_t control, int32_t value, std::string& text, std::string& unit) const;
  bool setBypass(bool on, std::string& error) const;
  double meterReading() const;

  bool saveChunk(std::vector<uint8_t>& record, std::string& error) const;
  bool restoreChunk(const std::vector<uint8_t>& record, std::string& error) const;
  int32_t chunkId() const;

private:
  bool describeControl(int32_t control, ControlDescription& description) const;

  const PlugInLibrary& lib;
  const DigiEntryPoints& e;
  int32_t instance = 0;
  bool created = false;
};
