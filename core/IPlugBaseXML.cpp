// The XML form of the parameter state: counted state texts in chunks and preset files.
#include "IPlugBase.h"
#include "XmlInput.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
constexpr const char* kRootName = "PresetXMLTree";
constexpr const char* kRootVersion = "1";
constexpr const char* kVendorName = "PluginVendor";
constexpr const char* kPluginName = "PluginName";
constexpr const char* kVersionName = "PluginVersion";
constexpr const char* kPresetName = "Preset";
constexpr const char* kParameterName = "Parameter";
constexpr const char* kParamName = "Param";
constexpr const char* kNameAttribute = "name";
constexpr const char* kValueAttribute = "val";
constexpr const char* kStatePresetName = "default";
constexpr const char* kPrinterIndent = "    ";
constexpr const char* kPrinterLineBreak = "\n";
// Room for any double printed with "%f" (at most 309 integer digits, sign, point, 6 decimals).
constexpr int kValueTextSize = 512;

// Borrowed pointers: the strings behind them must live until BuildDocument has copied them into
// the tree.
struct DocumentTexts
{
  const char* vendor;
  const char* pluginName;
  const char* pluginVersion;
  const char* presetName;
};

// LinkEndChild hands the new node to its parent, so the whole tree is freed with the document and
// nothing here is deleted by hand.
TiXmlElement* AddTextElement(TiXmlElement* parent, const char* name, const char* text)
{
  TiXmlElement* element = new TiXmlElement(name);
  parent->LinkEndChild(element);
  element->LinkEndChild(new TiXmlText(text));
  return element;
}

// Builds the document down to its "Parameter" element, which it returns.
TiXmlElement* BuildDocument(TiXmlDocument* doc, const DocumentTexts& texts)
{
  doc->LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
  TiXmlElement* root = new TiXmlElement(kRootName);
  doc->LinkEndChild(root);
  root->SetAttribute("version", kRootVersion);
  AddTextElement(root, kVendorName, texts.vendor);
  AddTextElement(root, kPluginName, texts.pluginName);
  AddTextElement(root, kVersionName, texts.pluginVersion);
  // The name is the first attribute set on this element, and ReadDocumentHead relies on that.
  TiXmlElement* preset = new TiXmlElement(kPresetName);
  root->LinkEndChild(preset);
  preset->SetAttribute(kNameAttribute, texts.presetName);
  TiXmlElement* parameter = new TiXmlElement(kParameterName);
  preset->LinkEndChild(parameter);
  return parameter;
}

void AddParam(TiXmlElement* parameter, const char* name, double value)
{
  char valueText[kValueTextSize];
  // "%f" keeps six decimals, so 0.1234567 is stored as 0.123457 and 0.0000001 as 0.000000. A
  // restored value can therefore differ slightly from the saved one.
  std::snprintf(valueText, sizeof valueText, "%f", value);
  TiXmlElement* param = new TiXmlElement(kParamName);
  param->SetAttribute(kNameAttribute, name);
  param->SetAttribute(kValueAttribute, valueText);
  parameter->LinkEndChild(param);
}

// The text of an element: its first child's when that is a text node, else "".
const char* ElementText(const TiXmlElement* element)
{
  const TiXmlNode* first = element->FirstChild();
  const TiXmlText* text = first ? first->ToText() : nullptr;
  return text ? text->Value() : "";
}

const TiXmlElement* ChildElement(const TiXmlNode* parent, const char* name)
{
  // The search by name looks at nodes of every kind, and a comment's text counts as its name.
  // ToElement turns such a hit into null.
  const TiXmlNode* child = parent->FirstChild(name);
  return child ? child->ToElement() : nullptr;
}

// The comparison is exact, including case and spaces. A missing element counts as different.
bool ChildTextEquals(const TiXmlElement* root, const char* name, const char* expected)
{
  const TiXmlElement* element = ChildElement(root, name);
  return element && std::strcmp(ElementText(element), expected) == 0;
}

// Checks the document's identity and structure. Sets *presetName once the "Preset"
// element has been accepted; returns the first "Param" candidate, or null on failure.
const TiXmlElement* ReadDocumentHead(const TiXmlDocument& doc, const char* vendor, const char* pluginName,
                                     const char** presetName)
{
  const TiXmlElement* root = doc.FirstChildElement(kRootName);
  if (!root) return nullptr;
  if (!ChildTextEquals(root, kVendorName, vendor)) return nullptr;
  if (!ChildTextEquals(root, kPluginName, pluginName)) return nullptr;
  // The version element must exist, but its text is not compared, so a state written under another
  // plug-in version is still accepted.
  if (!ChildElement(root, kVersionName)) return nullptr;
  const TiXmlElement* preset = ChildElement(root, kPresetName);
  if (!preset) return nullptr;
  const TiXmlAttribute* first = preset->FirstAttribute();
  // Only the first attribute is looked at: an element with another attribute ahead of the name is
  // rejected.
  if (!first || std::strcmp(first->Name(), kNameAttribute) != 0) return nullptr;
  *presetName = first->Value();
  const TiXmlNode* parameter = preset->FirstChild(kParameterName);
  if (!parameter) return nullptr;
  const TiXmlNode* firstChild = parameter->FirstChild();
  // An empty "Parameter" element, or one that starts with a comment, gives null, which the callers
  // treat as failure.
  return firstChild ? firstChild->ToElement() : nullptr;
}

// NaN fails both comparisons and would come back unchanged; WalkParams drops it before a value
// gets here.
double ClampIntoRange(const IParam& param, double v)
{
  if (v < param.min) return param.min;
  if (v > param.max) return param.max;
  return v;
}

// The pieces joined as they are, without separators added.
WDL_String JoinPath(const WDL_String& folder, const WDL_String& subfolder, const WDL_String& fileName)
{
  // The caller supplies the separators: "a/", "b/" and "c.xml" give "a/b/c.xml".
  WDL_String path(folder);
  path.Append(subfolder.Get());
  path.Append(fileName.Get());
  return path;
}

bool LoadDocument(TiXmlDocument* doc, const WDL_String& folder, const WDL_String& subfolder, const WDL_String& fileName)
{
  return LoadXmlFile(doc, JoinPath(folder, subfolder, fileName).Get());
}

// How one walk over the "Param" elements treats what it finds.
struct ParamWalk
{
  // When false, an empty name is looked up like any other and can match a parameter whose host
  // name is empty.
  bool skipEmptyNames;
  bool onlyFlagged;
  const char* traceFunction;  // null: no trace of the targets
};

// Names are compared exactly. If two parameters share a name, the lower index is returned.
int FindParamByName(const IPlugBase& plug, const char* name)
{
  for (int i = 0; i < plug.NParams(); ++i)
    if (std::strcmp(plug.GetParam(i)->GetNameForHost(), name) == 0) return i;
  return -1;
}

// Walks the "Param" elements from first on, handing each accepted (index, value) to
// apply. False at the first element that is not a "Param"; what was applied stays.
template <class Apply>
bool WalkParams(const IPlugBase& plug, const TiXmlElement* first, const ParamWalk& walk, Apply apply)
{
  // NextSiblingElement steps over comments and text between the elements.
  for (const TiXmlElement* element = first; element; element = element->NextSiblingElement())
  {
    if (element->ValueStr() != kParamName) return false;
    const char* name = element->Attribute(kNameAttribute);
    // An element without a name, or with one no parameter has, is passed over without failing the
    // walk, so a document may name parameters this plug-in lacks.
    if (!name || (walk.skipEmptyNames && !name[0])) continue;
    double v = 0.0;
    // A missing or unreadable value counts as 0.0 and is still applied. StoreClamped then moves it
    // into range: with a range of 20 to 20000 the parameter becomes 20.
    if (element->QueryDoubleAttribute(kValueAttribute, &v) != TIXML_SUCCESS) v = 0.0;
    const int paramIdx = FindParamByName(plug, name);
    if (paramIdx < 0) continue;
    const IParam* param = plug.GetParam(paramIdx);
    if (walk.traceFunction) Trace(walk.traceFunction, __LINE__, "%d %s %f", paramIdx, name, param->value.load());
    if (walk.onlyFlagged && !param->inFlaggedState) continue;
    // scanf reads "nan" and "inf", which no parameter can hold: the target keeps its value.
    if (!std::isfinite(v)) continue;
    apply(paramIdx, v);
  }
  return true;
}

// Writes the live parameter without calling OnParamChange, which is left to the caller.
void StoreClamped(const IPlugBase& plug, int paramIdx, double v)
{
  IParam* param = plug.GetParam(paramIdx);
  param->value = ClampIntoRange(*param, v);
}

// Appends the printed state text of values (or, when null, of the current values).
bool AppendStateText(const IPlugBase& plug, const DocumentTexts& texts, const double* values, ByteChunk* chunk,
                     const char* traceFunction)
{
  TiXmlDocument doc;
  TiXmlElement* parameter = BuildDocument(&doc, texts);
  for (int i = 0; i < plug.NParams(); ++i)
  {
    const IParam* param = plug.GetParam(i);
    // The trace shows the current value even when the text is built from values.
    Trace(traceFunction, __LINE__, "%d %s %f", i, param->GetNameForHost(), param->value.load());
    AddParam(parameter, param->GetNameForHost(), values ? values[i] : param->value.load());
  }
  TiXmlPrinter printer;
  printer.SetIndent(kPrinterIndent);
  printer.SetLineBreak(kPrinterLineBreak);
  doc.Accept(&printer);
  if (printer.Size() == 0) return false;
  // PutStr stores the text in the form that GetStr reads back in UnSerializeXMLString2Params.
  return chunk->PutStr(printer.CStr()) > 0;
}
}  // namespace

// values must hold NParams() doubles. The text carries the fixed state name, not the name of the
// preset it is stored in.
bool IPlugBase::SerializePresetParam2XMLString(const double* values, ByteChunk* chunk)
{
  const DocumentTexts texts{xmlPluginVendor.Get(), xmlPluginName.Get(), xmlPluginVersion.Get(), kStatePresetName};
  return AppendStateText(*this, texts, values, chunk, "SerializePresetParam2XMLString");
}

bool IPlugBase::SerializeParams2XMLString(ByteChunk* chunk)
{
  const DocumentTexts texts{xmlPluginVendor.Get(), xmlPluginName.Get(), xmlPluginVersion.Get(), kStatePresetName};
  return AppendStateText(*this, texts, nullptr, chunk, "SerializeParams2XMLString");
}

// Returns the position behind the text, or 0 on failure. No parameter is touched until the text
// has been parsed and its head accepted. UnserializeParams calls this with the mutex held.
int IPlugBase::UnSerializeXMLString2Params(ByteChunk* chunk, int startPos, bool onlyFlagged)
{
  WDL_String text;
  const int end = chunk->GetStr(&text, startPos);
  if (end < 0) return 0;
  TiXmlDocument doc;
  if (!ParseXmlText(&doc, text.Get(), static_cast<size_t>(text.GetLength()))) return 0;
  const char* presetName = nullptr;
  const TiXmlElement* first = ReadDocumentHead(doc, xmlPluginVendor.Get(), xmlPluginName.Get(), &presetName);
  if (!first) return 0;
  const ParamWalk walk{true, onlyFlagged, "UnSerializeXMLString2Params"};
  const bool ok = WalkParams(*this, first, walk, [this](int paramIdx, double v) { StoreClamped(*this, paramIdx, v); });
  if (!ok) return 0;
  // Runs after the whole walk, so a reaction that reads several parameters sees all the restored
  // values together.
  for (int i = 0; i < NParams(); ++i) OnParamChange(i);
  return end;
}

bool IPlugBase::SavePresetXML(WDL_String vendor, WDL_String pluginName, WDL_String pluginVersion, WDL_String folder,
                              WDL_String subfolder, WDL_String fileName, WDL_String presetName, bool onlyFlagged)
{
  // An empty name is replaced by the current preset's. The strings are passed by value, so the
  // caller's copy does not change.
  if (!presetName.GetLength())
  {
    const IPreset* current = GetPreset(currentPresetIdx);
    presetName.Set(current ? current->name : "");
  }
  TiXmlDocument doc;
  const DocumentTexts texts{vendor.Get(), pluginName.Get(), pluginVersion.Get(), presetName.Get()};
  TiXmlElement* parameter = BuildDocument(&doc, texts);
  for (int i = 0; i < NParams(); ++i)
  {
    const IParam* param = GetParam(i);
    // Parameters left out here are absent from the file, so loading it leaves them as they are.
    if (onlyFlagged && !param->inFlaggedState) continue;
    AddParam(parameter, param->GetNameForHost(), param->value.load());
  }
  return doc.SaveFile(JoinPath(folder, subfolder, fileName).Get());
}

// Tells only whether the file loads as XML. The three unnamed arguments are ignored, so a document
// of another plug-in passes too.
bool IPlugBase::CheckPresetXML(WDL_String, WDL_String, WDL_String, WDL_String folder, WDL_String subfolder,
                               WDL_String fileName)
{
  TiXmlDocument doc;
  return LoadDocument(&doc, folder, subfolder, fileName);
}

bool IPlugBase::LoadPresetXML(WDL_String vendor, WDL_String pluginName, WDL_String, WDL_String folder,
                              WDL_String subfolder, WDL_String fileName, WDL_String* presetName, bool onlyFlagged)
{
  TiXmlDocument doc;
  if (!LoadDocument(&doc, folder, subfolder, fileName)) return false;
  const char* documentPresetName = nullptr;
  const TiXmlElement* first = ReadDocumentHead(doc, vendor.Get(), pluginName.Get(), &documentPresetName);
  // Done before the test of first, because the name may have been read although the "Parameter"
  // element is missing or empty. The caller then gets the name together with a false result.
  if (documentPresetName && presetName) presetName->Set(documentPresetName);
  if (!first) return false;
  const ParamWalk walk{true, onlyFlagged, nullptr};
  return WalkParams(*this, first, walk, [this](int paramIdx, double v) { StoreClamped(*this, paramIdx, v); });
}

bool IPlugBase::CreatePresetXML(WDL_String vendor, WDL_String pluginName, WDL_String, IPreset* preset,
                                WDL_String folder, WDL_String subfolder, WDL_String fileName, bool onlyFlagged)
{
  TiXmlDocument doc;
  if (!preset || !LoadDocument(&doc, folder, subfolder, fileName)) return false;
  const char* documentPresetName = nullptr;
  const TiXmlElement* first = ReadDocumentHead(doc, vendor.Get(), pluginName.Get(), &documentPresetName);
  if (!first) return false;
  // The preset is left as it was until the head has been accepted. Its old content is then
  // dropped, so that the new values start at the beginning of the chunk.
  preset->chunk.Resize(0);
  preset->initialised = true;
  preset->SetName(documentPresetName);
  std::vector<double> values(static_cast<size_t>(NParams()));
  // Parameters the document does not name keep these defaults, not the current values.
  for (int i = 0; i < NParams(); ++i) values[static_cast<size_t>(i)] = GetParam(i)->defaultValue;
  const ParamWalk walk{false, onlyFlagged, nullptr};
  // Values are collected in the array and the live parameters stay unchanged. No range is applied
  // at this point.
  const bool ok =
      WalkParams(*this, first, walk, [&values](int paramIdx, double v) { values[static_cast<size_t>(paramIdx)] = v; });
  if (!ok) return false;
  // The chunk takes the same form UnserializeParams expects under this setting.
  if (xmlParamState)
    SerializePresetParam2XMLString(values.data(), &preset->chunk);
  else
    for (const double& v : values) preset->chunk.Put(&v);
  return true;
}
