#pragma once
// The host process as the plug-in sees it: its control values, the host's touch of a
// control, idle and the bundle's resources.
#include "FicTypes.h"

class ProcessInterface
{
public:
  virtual ~ProcessInterface() {}
  virtual ComponentResult SetControlValue(long control, long value) = 0;
  virtual ComponentResult GetControlValue(long control, long* value) = 0;
  virtual ComponentResult GetControlDefaultValue(long control, long* value) = 0;
  virtual void SetEditor(void* editor) = 0;
  virtual void ProcessTouchControl(long control) = 0;
  virtual void ProcessReleaseControl(long control) = 0;
  virtual void ProcessDoIdle() = 0;
  virtual void* ProcessGetModuleHandle() = 0;
  virtual short ProcessUseResourceFile() = 0;
  virtual void ProcessRestoreResourceFile(short previous) = 0;
};
