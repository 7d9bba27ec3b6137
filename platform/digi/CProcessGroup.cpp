/*
 * Registers the one group in an atomic pointer and builds instances for it. Initialize prepares
 * the engine, effect types and critical section; CreateInstance then turns a type index into a
 * registered process. Its arguments reach the CProcess constructor through the shared
 * instanceSetup, so two instances must not be made at the same time.
 */
#include "CProcessGroup.h"

#include "CEffectProcess.h"
#include "CPlugInView.h"
#include "FicHostEngine.h"

#include <atomic>
#include <stdexcept>

namespace
{
std::atomic<CProcessGroup*> theGroup{nullptr};
}  // namespace

CProcessGroup* CProcessGroup::GetGroup()
{
  return theGroup.load(std::memory_order_acquire);
}

CProcessGroup::CProcessGroup()
{
  CProcessGroup* none = nullptr;
  if (!theGroup.compare_exchange_strong(none, this)) throw std::logic_error("a process group already exists");
}

CProcessGroup::~CProcessGroup()
{
  // Instances are removed while the group is still registered, so GetGroup still finds it during
  // their destruction.
  registry.RemoveAll();
  CProcessGroup* self = this;
  theGroup.compare_exchange_strong(self, nullptr);
}

void CProcessGroup::AddEffectType(CEffectType* type)
{
  if (type) types.emplace_back(type);
}

CEffectType* CProcessGroup::GetEffectType(int index) const
{
  if (index < 0 || index >= GetNumEffectTypes()) return nullptr;
  return types[static_cast<size_t>(index)].get();
}

short CProcessGroup::UseResourceFile()
{
  const short previous = currentResourceFile;
  currentResourceFile = kGroupResourceFile;
  return previous;
}

void CProcessGroup::YieldCriticalSection()
{
  if (criticalSection) criticalSection->Yield();
}

void CProcessGroup::SetUpCriticalSection()
{
  criticalSection = std::make_unique<GroupCriticalSection>();
}

ComponentResult CProcessGroup::CreateInstance(int typeIndex, int32_t sampleRate, long maxQuantum, bool tokenChannel,
                                              int32_t* handle)
{
  const CEffectType* type = GetEffectType(typeIndex);
  if (!type) return DIGI_ERR_BAD_EFFECT_TYPE;
  if (sampleRate <= 0 || maxQuantum > ProcessSetup::kMaxQuantum || !handle) return DIGI_ERR_BAD_ARGUMENT;
  // Tested before the process is made, so a full registry runs no plug-in code.
  if (!registry.HasRoom()) return DIGI_ERR_TOO_MANY_INSTANCES;

  // These fields must be complete before CreateProcess, because the CProcess constructor copies
  // them.
  instanceSetup.sampleRate = sampleRate;
  instanceSetup.maxQuantum = maxQuantum;
  instanceSetup.numInputs = ChannelsOfStemFormat(type->GetInputStemFormat());
  instanceSetup.numOutputs = ChannelsOfStemFormat(type->GetOutputStemFormat());
  instanceSetup.tokenChannel = tokenChannel;

  std::unique_ptr<CEffectProcess> process(type->CreateProcess());
  // The renderer is another pointer to the same object and owns nothing. It stays valid when
  // process is moved into the registry, as the object itself does not move.
  auto* renderer = dynamic_cast<CEffectProcessRTAS*>(process.get());
  if (!renderer) return DIGI_ERR_INSTANCE_INIT;
  process->EffectInit();
  // Declared after process, so on an exception the view is destroyed before the process it came
  // from.
  std::unique_ptr<CPlugInView> rootView(process->CreateCPlugInView());
  if (!rootView) return DIGI_ERR_INSTANCE_INIT;
  process->AttachViewTree(rootView.get());
  *handle = registry.Add(std::move(process), renderer, std::move(rootView), type);
  return kNoErr;
}

ComponentResult CProcessGroup::FreeInstance(int32_t handle)
{
  return registry.Remove(handle) ? kNoErr : DIGI_ERR_NO_PROCESS;
}

void CDSPProcessGroup::Initialize()
{
  if (FicGetVersion() < 0) throw std::runtime_error("the host engine is not available");
  CreateEffectTypes();
  if (GetNumEffectTypes() == 0) throw std::runtime_error("the group has no effect types");
  // Set up last, so GetCriticalSection stays null when an earlier step throws.
  SetUpCriticalSection();
}

void CEffectGroup::DefineManufacturerNamesAndID(const char* name, int32_t id)
{
  // Assigning a null pointer to a std::string is undefined behaviour, so null becomes an empty
  // name.
  manufacturerName = name ? name : "";
  manufacturerId = id;
}

void CEffectGroup::DefinePlugInNamesAndVersion(const char* name, int32_t version)
{
  plugInName = name ? name : "";
  plugInVersion = version;
}
