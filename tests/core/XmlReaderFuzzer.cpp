/*
 * Drives one plug-in instance through three readers in turn: counted state text, preset file and
 * raw body. Each reader resets the parameters, feeds the bytes in and returns a description of the
 * first bad value, or an empty string. Read stops at the first description that is not empty. The
 * readers share the instance, so whatever one switches on for itself it has to switch off again.
 */
#include "XmlReaderFuzzer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{
constexpr const char* kPresetFileName = "preset.xml";
constexpr int kNumParams = 4;
// Longer inputs are passed over: chunk sizes are 32-bit, and nothing needs them.
constexpr size_t kMaxInputSize = 1 << 20;
}  // namespace

XmlReaderFuzzer::XmlReaderFuzzer() : plug(kNumParams, "2-2", 1)
{
  // Inputs carrying this identity can get past the readers' vendor and name comparison and reach
  // the parameter list.
  plug.xmlPluginVendor.Set(kVendor);
  plug.xmlPluginName.Set(kPluginName);
  std::string pattern = (std::filesystem::temp_directory_path() / "quorlin-xml-fuzz-XXXXXX").string();
  // mkdtemp replaces the X's in place, hence the writable string. On failure the folder stays
  // empty, which ReadPresetFile reports.
  if (mkdtemp(pattern.data())) folder = pattern + "/";
}

XmlReaderFuzzer::~XmlReaderFuzzer()
{
  // With an error code remove_all reports file system errors without throwing, as a destructor
  // needs.
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

// Names and ranges like the plug-in's: two gains, a threshold and a mode.
void XmlReaderFuzzer::ResetParams()
{
  // The instance lives through many inputs, so the record would otherwise keep growing.
  plug.paramChanges.clear();
  plug.GetParam(0)->InitDouble("Dry", -6.0, -61.0, 0.0, 0.1, "dB", "", 1.0);
  plug.GetParam(1)->InitDouble("Wet", -6.0, -61.0, 0.0, 0.1, "dB", "", 1.0);
  plug.GetParam(2)->InitDouble("Threshold", 0.5, -1.0, 1.0, 0.01, "", "", 1.0);
  plug.GetParam(3)->InitEnum("Sonification Type", 1, 2, "", "");
}

std::string XmlReaderFuzzer::CheckParams(const char* reader) const
{
  for (int i = 0; i < plug.NParams(); ++i)
  {
    const IParam* param = plug.GetParam(i);
    const double v = param->value;
    // NaN compares false with both bounds, so it needs the separate finiteness test.
    if (!std::isfinite(v) || v < param->min || v > param->max)
      return std::string(reader) + ": parameter " + std::to_string(i) + " holds " + std::to_string(v);
  }
  return "";
}

std::string XmlReaderFuzzer::ReadStateText(const uint8_t* data, size_t size)
{
  ResetParams();
  ByteChunk chunk;
  // The cast cannot overflow, as Read passes over inputs above 1048576 bytes.
  const int32_t length = static_cast<int32_t>(size);
  chunk.Put(&length);
  chunk.Resize(chunk.Size() + length);
  if (size > 0) std::copy(data, data + size, chunk.GetBytes() + sizeof length);
  // Selects the XML form for this call only; ReadRawBody relies on finding it off.
  plug.xmlParamState = true;
  plug.UnserializeState(&chunk, 0);
  plug.xmlParamState = false;
  return CheckParams("state text");
}

std::string XmlReaderFuzzer::ReadPresetFile(const uint8_t* data, size_t size)
{
  if (folder.empty()) return "no folder for the preset file";
  const std::string path = folder + kPresetFileName;
  // A new file each time: truncating one makes some file systems flush it to disk.
  std::remove(path.c_str());
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return "preset file not written";
  const bool written = std::fwrite(data, 1, size, file) == size;
  // fclose comes first in the condition, so the file is closed even after a short write, and
  // buffered data that fails to reach the disk is noticed.
  if (std::fclose(file) != 0 || !written) return "preset file not written";

  const WDL_String vendor(kVendor), name(kPluginName), version(""), where(folder.c_str()), none(""),
      fileName(kPresetFileName);
  // The result is ignored here and for the load and create below: refusing an input is fine, and
  // only the values left behind count.
  plug.CheckPresetXML(vendor, name, version, where, none, fileName);
  ResetParams();
  WDL_String presetName;
  plug.LoadPresetXML(vendor, name, version, where, none, fileName, &presetName, false);
  const std::string loaded = CheckParams("preset file");
  if (!loaded.empty()) return loaded;

  IPreset* preset = plug.GetPreset(0);
  plug.CreatePresetXML(vendor, name, version, preset, where, none, fileName, false);
  double v;
  // Get returns the position after the double it read, and a result that is not positive ends the
  // loop.
  for (int pos = 0; (pos = preset->chunk.Get(&v, pos)) > 0;)
    if (!std::isfinite(v)) return "created preset holds " + std::to_string(v);
  return "";
}

std::string XmlReaderFuzzer::ReadRawBody(const uint8_t* data, size_t size)
{
  ResetParams();
  ByteChunk chunk;
  chunk.Resize(static_cast<int>(size));
  if (size > 0) std::copy(data, data + size, chunk.GetBytes());
  plug.UnserializeState(&chunk, 0);
  return CheckParams("raw body");
}

std::string XmlReaderFuzzer::Read(const uint8_t* data, size_t size)
{
  if (size > kMaxInputSize) return "";
  for (auto reader : {&XmlReaderFuzzer::ReadStateText, &XmlReaderFuzzer::ReadPresetFile, &XmlReaderFuzzer::ReadRawBody})
  {
    const std::string fault = (this->*reader)(data, size);
    if (!fault.empty()) return fault;
  }
  return "";
}
