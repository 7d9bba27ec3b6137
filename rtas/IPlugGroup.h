#pragma once
// The bundle's one process group: tells the host who makes the plug-in and what it is
// called, makes one RTAS effect type per channel configuration entry and registers the
// editor's view type. Also the three factories the library calls.
#include "CProcessGroup.h"

#include <memory>
#include <vector>

class IPlugGroup : public CEffectGroup
{
public:
  // Host main thread, when the bundle is loaded.
  IPlugGroup();
  void Initialize() override;
  ~IPlugGroup() override = default;

protected:
  void CreateEffectTypes() override;
};

// The host's category code of a category text; 0x2000 for any text not in the table.
int32_t CategoryOfText(const char* category);

// One RTAS effect type per entry of the channel configuration ("%d-%d" entries separated
// by blanks) that parses and has a type identifier (EFN1, EFN2), in order.
std::vector<std::unique_ptr<CEffectTypeRTAS>> MakeEffectTypes(const char* channelIO, const char* category);

// The process creator attached to every effect type.
CEffectProcess* NewProcessRTAS();
