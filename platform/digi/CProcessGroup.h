#pragma once
// The bundle's one process group: its effect types, its live instances, the critical
// section of the entry routines, the resource file and (CEffectGroup) the identity the
// host is shown. The plug-in derives its group from CEffectGroup and defines the factory
// CProcessGroup::CreateProcessGroup.
#include "CEffectType.h"
#include "CProcess.h"
#include "GroupCriticalSection.h"
#include "ProcessRegistry.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class CProcessGroup
{
public:
  // The bundle's group factory; defined by the plug-in. Null makes the load fail.
  static CProcessGroup* CreateProcessGroup();
  // The group that exists, or null.
  static CProcessGroup* GetGroup();

  // Host main thread. Throws when a group already exists.
  CProcessGroup();
  virtual ~CProcessGroup();
  CProcessGroup(const CProcessGroup&) = delete;
  CProcessGroup& operator=(const CProcessGroup&) = delete;

  // Called once, right after the group is made.
  virtual void Initialize() {}

  // Takes ownership of the type.
  void AddEffectType(CEffectType* type);
  int GetNumEffectTypes() const { return static_cast<int>(types.size()); }
  // Null outside 0 .. GetNumEffectTypes() - 1.
  CEffectType* GetEffectType(int index) const;

  // The group's resource file made current; returns the one it replaced.
  short UseResourceFile();
  void RestoreResourceFile(short previous) { currentResourceFile = previous; }
  short GetCurrentResourceFile() const { return currentResourceFile; }

  // Null until the group is initialised.
  GroupCriticalSection* GetCriticalSection() const { return criticalSection.get(); }
  // By the thread inside the critical section: lets other host threads in for a moment.
  void YieldCriticalSection();

  // Makes an instance of an effect type: the process, its initialisation (controls) and
  // its view tree; then registers it for rendering. A largest block above kMaxQuantum is
  // refused: the plug-in sizes its buffers by it. Host main thread, under the critical
  // section. Returns an error code; throws what the plug-in throws.
  ComponentResult CreateInstance(int typeIndex, int32_t sampleRate, long maxQuantum, bool tokenChannel,
                                 int32_t* handle);
  ComponentResult FreeInstance(int32_t handle);
  ProcessRegistry& GetRegistry() { return registry; }

  // The set-up of the instance being made, read by the process's constructor.
  const ProcessSetup& GetInstanceSetup() const { return instanceSetup; }

protected:
  void SetUpCriticalSection();

private:
  static constexpr short kGroupResourceFile = 1;

  std::vector<std::unique_ptr<CEffectType>> types;
  std::unique_ptr<GroupCriticalSection> criticalSection;
  ProcessSetup instanceSetup;
  short currentResourceFile = 0;
  ProcessRegistry registry;  // last: instances go before the types
};

// A group of DSP processes: initialisation binds the host engine, makes the effect types
// and sets up the critical section; it throws on failure.
class CDSPProcessGroup : public CProcessGroup
{
public:
  void Initialize() override;

protected:
  virtual void CreateEffectTypes() = 0;
};

// An effect plug-in's group: the maker and plug-in identity the host is shown.
class CEffectGroup : public CDSPProcessGroup
{
public:
  void DefineManufacturerNamesAndID(const char* name, int32_t id);
  void DefinePlugInNamesAndVersion(const char* name, int32_t version);
  void AddGestalt(int32_t gestalt) { gestalts.insert(gestalt); }

  const char* GetManufacturerName() const { return manufacturerName.c_str(); }
  int32_t GetManufacturerID() const { return manufacturerId; }
  const char* GetPlugInName() const { return plugInName.c_str(); }
  int32_t GetPlugInVersion() const { return plugInVersion; }
  bool HasGestalt(int32_t gestalt) const { return gestalts.count(gestalt) != 0; }

private:
  std::string manufacturerName;
  int32_t manufacturerId = 0;
  std::string plugInName;
  int32_t plugInVersion = 0;
  std::set<int32_t> gestalts;
};
