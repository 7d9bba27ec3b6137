// In-memory presets: the builders and the pruning of presets never made.
#include "IPlugBase.h"

#include "OwnedList.h"

#include <vector>

namespace
{
// A named value equal to this keeps the parameter's current value.
constexpr double kKeepCurrentValue = 9.999e-08;

// These kinds are read from the argument list as int, the others as double.
bool TakesIntArgument(const IParam& param)
{
  return param.type == kTypeBool || param.type == kTypeInt || param.type == kTypeEnum;
}

// Reads the next variable argument as the kind of param expects it.
double NextValue(const IParam& param, va_list* args)
{
  // Variable arguments carry no type. Reading one as the wrong type is undefined and can misplace
  // those after it, so a caller must write 1.0, not 1, for a double parameter.
  return TakesIntArgument(param) ? static_cast<double>(va_arg(*args, int)) : va_arg(*args, double);
}
}  // namespace

// Searches in index order, so successive Make calls fill the slots from the front. Null means that
// no slot is left.
IPreset* IPlugBase::FirstUninitializedPreset() const
{
  for (int i = 0; i < NPresets(); ++i)
    if (!presets.Get(i)->initialised) return presets.Get(i);
  return nullptr;
}

// The builders end here. values must hold NParams() doubles in index order. Setting initialised
// takes the slot out of the search for free ones and keeps it from being pruned.
void IPlugBase::StorePresetValues(IPreset* preset, const char* name, const double* values)
{
  preset->initialised = true;
  preset->SetName(name);
  if (xmlParamState)
  {
    SerializePresetParam2XMLString(values, &preset->chunk);
    return;
  }
  for (int i = 0; i < NParams(); ++i) preset->chunk.Put(values + i);
}

// The arguments are pairs of an int index and a value. With three double parameters and the single
// pair (1, 0.5), slots 0 and 2 still hold the marker after the first loop and then take the
// current values. When an index is repeated, the last pair wins.
void IPlugBase::GatherNamedValues(double* values, int nParamsNamed, va_list* args) const
{
  std::fill_n(values, NParams(), kKeepCurrentValue);
  for (int i = 0; i < nParamsNamed; ++i)
  {
    const int paramIdx = va_arg(*args, int);
    const IParam* param = GetParam(paramIdx);
    // An unknown index gives no type to go by, so its value is read as a double and dropped, which
    // moves the list on to the next pair.
    const double v = param ? NextValue(*param, args) : va_arg(*args, double);
    if (param) values[paramIdx] = v;
  }
  for (int i = 0; i < NParams(); ++i)
    if (values[i] == kKeepCurrentValue) values[i] = GetParam(i)->value;
}

void IPlugBase::StoreNamedValues(IPreset* preset, const char* name, int nParamsNamed, va_list* args)
{
  std::vector<double> values(static_cast<size_t>(NParams()));
  GatherNamedValues(values.data(), nParamsNamed, args);
  StorePresetValues(preset, name, values.data());
}

void IPlugBase::MakePreset(const char* name, ...)
{
  IPreset* preset = FirstUninitializedPreset();
  if (!preset) return;
  std::vector<double> values(static_cast<size_t>(NParams()));
  va_list args;
  va_start(args, name);
  // No count is passed: the caller must supply one argument per parameter, in index order.
  for (int i = 0; i < NParams(); ++i) values[static_cast<size_t>(i)] = NextValue(*GetParam(i), &args);
  va_end(args);
  StorePresetValues(preset, name, values.data());
}

void IPlugBase::MakePresetFromNamedParams(const char* name, int nParamsNamed, ...)
{
  IPreset* preset = FirstUninitializedPreset();
  if (!preset) return;
  va_list args;
  va_start(args, nParamsNamed);
  StoreNamedValues(preset, name, nParamsNamed, &args);
  va_end(args);
}

void IPlugBase::MakePresetFromDefaultParam(const char* name)
{
  // With no free slot this passes null, which the callee ignores.
  InitPresetFromDefaultParam(FirstUninitializedPreset(), name);
}

void IPlugBase::InitPresetFromNamedParams(int presetIdx, const char* name, int nParamsNamed, ...)
{
  IPreset* preset = presets.Get(presetIdx);
  if (!preset) return;
  va_list args;
  va_start(args, nParamsNamed);
  StoreNamedValues(preset, name, nParamsNamed, &args);
  va_end(args);
}

void IPlugBase::InitPresetFromNamedParams1(IPreset* preset, const char* name, int nParamsNamed, ...)
{
  if (!preset) return;
  va_list args;
  va_start(args, nParamsNamed);
  StoreNamedValues(preset, name, nParamsNamed, &args);
  va_end(args);
}

void IPlugBase::InitPresetFromDefaultParam(IPreset* preset, const char* name)
{
  if (!preset) return;
  std::vector<double> values(static_cast<size_t>(NParams()));
  for (int i = 0; i < NParams(); ++i) values[static_cast<size_t>(i)] = GetParam(i)->defaultValue;
  StorePresetValues(preset, name, values.data());
}

void IPlugBase::MakePresetFromNamedParams_New(const char* name, int nParamsNamed, ...)
{
  // Appends a new entry instead of filling a free slot.
  IPreset* preset = AddOwned(presets);
  preset->createdAtRunTime = true;
  va_list args;
  va_start(args, nParamsNamed);
  StoreNamedValues(preset, name, nParamsNamed, &args);
  va_end(args);
}

void IPlugBase::PruneUninitializedPresets()
{
  // The index moves on only past a kept entry, because deleting one shifts the next into its
  // place.
  for (int i = 0; i < NPresets();)
  {
    if (presets.Get(i)->initialised)
      ++i;
    else
      presets.Delete(i, true);
  }
}
