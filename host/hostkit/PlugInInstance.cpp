/*
 * Wraps the library's entry points around one instance handle and turns result codes into true or
 * false, often with a message in the library's own words. create() comes first, since the handle
 * it fills in is what the other calls pass on. The library object is held by reference and must
 * stay loaded for as long as the instance lives. Settings travel as a byte record: saveChunk()
 * fetches one, and restoreChunk() checks its size and chunk ID before handing it back.
 */
#include "PlugInInstance.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <sstream>

namespace
{

constexpr int32_t kBypassOn = std::numeric_limits<int32_t>::max();
constexpr int32_t kBypassOff = std::numeric_limits<int32_t>::min();
constexpr int32_t kFirstChunkIndex = 1;
// Where the chunk ID lies in a saved record: restoreChunk() reads the four bytes 20 to 23.
constexpr size_t kChunkIdOffset = 20;

std::string lowerCase(std::string text)
{
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 127 can be.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Splits a control name into its forms, one per line: "Output\nOut" gives two entries, and an
// empty name gives none.
std::vector<std::string> nameLines(const char* name)
{
  std::vector<std::string> lines;
  std::istringstream stream(name);
  for (std::string line; std::getline(stream, line, '\n');)
  {
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

std::string ControlDescription::name() const
{
  const std::vector<std::string> lines = nameLines(info.name);
  return lines.empty() ? std::string() : lines.front();
}

PlugInInstance::PlugInInstance(const PlugInLibrary& library) : lib(library), e(library.entry()) {}

PlugInInstance::~PlugInInstance()
{
  // Only a handle from a successful create() is freed; after a failed one there is nothing to give
  // back.
  if (created)
  {
    e.freeInstance(instance);
  }
}

bool PlugInInstance::create(int32_t sampleRate, int32_t maxBlockSize, std::string& error, int32_t effectType,
                            int32_t flags)
{
  const int32_t result = e.createInstance(effectType, sampleRate, maxBlockSize, flags, &instance);
  if (result != DIGI_OK)
  {
    error = "cannot create a plug-in instance at " + std::to_string(sampleRate) + " Hz: " + lib.describe(result);
    return false;
  }
  created = true;
  return true;
}

int32_t PlugInInstance::render(float** inputs, float** outputs, int32_t frames, int32_t connectedInputs,
                               int32_t connectedOutputs) const
{
  return e.render(instance, inputs, outputs, frames, connectedInputs, connectedOutputs);
}

// One list text that cannot be read fails the whole control, so a description is either complete
// or reported as false.
bool PlugInInstance::describeControl(int32_t control, ControlDescription& description) const
{
  description.number = control;
  if (e.getControlInfo(instance, control, &description.info) != DIGI_OK)
  {
    return false;
  }
  char text[DIGI_NAME_LENGTH];
  for (int32_t i = 0; i < description.info.listCount; ++i)
  {
    if (e.getControlListText(instance, control, i, text, sizeof text) != DIGI_OK)
    {
      return false;
    }
    description.listTexts.emplace_back(text);
  }
  return true;
}

std::vector<ControlDescription> PlugInInstance::controls() const
{
  std::vector<ControlDescription> all;
  int32_t count = 0;
  if (e.getControlCount(instance, &count) != DIGI_OK)
  {
    return all;
  }
  // Control numbers start at 1. A control that cannot be described is left out, so a position in
  // the result does not give the number; use the description's own number field.
  for (int32_t control = 1; control <= count; ++control)
  {
    ControlDescription description;
    if (describeControl(control, description))
    {
      all.push_back(std::move(description));
    }
  }
  return all;
}

int32_t PlugInInstance::findControl(const std::string& name) const
{
  const std::string wanted = lowerCase(name);
  // Each search asks the library for every control again, list texts included, so keep the number
  // instead of searching repeatedly. The first match in control order wins.
  for (const ControlDescription& control : controls())
  {
    for (const std::string& line : nameLines(control.info.name))
    {
      if (lowerCase(line) == wanted)
      {
        return control.number;
      }
    }
  }
  return 0;
}

bool PlugInInstance::display(int32_t control, int32_t value, std::string& text, std::string& unit) const
{
  DigiControlDisplay shown{};
  if (e.getControlDisplay(instance, control, value, &shown) != DIGI_OK)
  {
    return false;
  }
  // Both strings are written only on success; after a false return the caller's text and unit are
  // unchanged.
  text = shown.text;
  unit = shown.unit;
  return true;
}

bool PlugInInstance::setControl(int32_t control, int32_t value, std::string& error) const
{
  const int32_t result = e.setControlValue(instance, control, value);
  if (result != DIGI_OK)
  {
    error = "cannot set control " + std::to_string(control) + ": " + lib.describe(result);
    return false;
  }
  return true;
}

bool PlugInInstance::automate(int32_t control, int32_t value, std::string& error) const
{
  // A control that cannot be touched is not set, and needs no release.
  const int32_t touched = e.touchControl(instance, control);
  if (touched != DIGI_OK)
  {
    error = "cannot touch control " + std::to_string(control) + ": " + lib.describe(touched);
    return false;
  }
  const bool set = setControl(control, value, error);
  // Released even when setting the value failed, so the control does not stay touched. The release
  // result is not looked at, which leaves the error from setControl() as the one reported.
  e.releaseControl(instance, control);
  return set;
}

bool PlugInInstance::controlValue(int32_t control, int32_t& value) const
{
  return e.getControlValue(instance, control, &value) == DIGI_OK;
}

bool PlugInInstance::setBypass(bool on, std::string& error) const
{
  return setControl(kBypassControl, on ? kBypassOn : kBypassOff, error);
}

double PlugInInstance::meterReading() const
{
  double reading = 0.0;
  e.getMeterReading(instance, &reading);
  return reading;
}

int32_t PlugInInstance::chunkId() const
{
  int32_t id = 0;
  e.getIndexedChunkId(instance, kFirstChunkIndex, &id);
  return id;
}

bool PlugInInstance::saveChunk(std::vector<uint8_t>& record, std::string& error) const
{
  const int32_t id = chunkId();
  int32_t size = 0;
  int32_t result = e.getChunkSize(instance, id, &size);
  // A record shorter than its own header is turned into an error here, before getChunk is asked
  // for any bytes.
  if (result == DIGI_OK && size < DIGI_CHUNK_HEADER_SIZE)
  {
    result = DIGI_ERR_UNEXPECTED;
  }
  // The clamp to 0 matters for a negative size, which would become a huge count when cast to
  // size_t.
  std::vector<uint8_t> bytes(static_cast<size_t>(std::max(size, 0)));
  int32_t written = 0;
  if (result == DIGI_OK)
  {
    result = e.getChunk(instance, id, bytes.data(), size, &written);
  }
  if (result != DIGI_OK || written != size)
  {
    error = "the plug-in gave no settings chunk: " + lib.describe(result);
    return false;
  }
  // The caller's record is replaced only now, so a failed save leaves its old contents in place.
  record = std::move(bytes);
  return true;
}

bool PlugInInstance::restoreChunk(const std::vector<uint8_t>& record, std::string& error) const
{
  // The lower bound comes before the ID is read at its fixed offset; the upper one is there
  // because setChunk takes the length as int32_t, and a larger size would not fit the cast.
  if (record.size() < static_cast<size_t>(DIGI_CHUNK_HEADER_SIZE) ||
      record.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
  {
    error = "not a settings chunk: " + std::to_string(record.size()) + " bytes";
    return false;
  }
  int32_t recordChunkId = 0;
  // memcpy, since the bytes need not be aligned for an int32_t. The ID is taken in the machine's
  // own byte order.
  std::memcpy(&recordChunkId, record.data() + kChunkIdOffset, sizeof recordChunkId);
  if (recordChunkId != chunkId())
  {
    error = "the settings chunk belongs to another plug-in";
    return false;
  }
  const int32_t result = e.setChunk(instance, recordChunkId, record.data(), static_cast<int32_t>(record.size()));
  if (result != DIGI_OK)
  {
    error = "the plug-in refused the settings chunk: " + lib.describe(result);
    return false;
  }
  return true;
}
