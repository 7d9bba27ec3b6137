#pragma once
// Turns a user's "NAME=VALUE" into a host control number and its 32-bit control value,
// from the control descriptions the library gives: decimal numbers in the parameter's own
// units (or the plug-in's text for an end of the range, such as "-inf") for discrete and
// linear controls, a list text (or its position) for list controls, on/off for on/off
// controls.
#include "CommandLine.h"
#include "PlugInInstance.h"

#include <cstdint>
#include <string>
#include <vector>

struct ControlSetting
{
  int32_t control = 0;
  int32_t value = 0;
};

namespace ControlSettings
{

// Checks every setting before any is applied; false with a message for the first bad one.
bool resolve(const PlugInInstance& instance, const std::vector<ParameterSetting>& settings,
             std::vector<ControlSetting>& resolved, std::string& error);

// The number a control takes for a text; false with a message when it takes none. Ranged
// controls take decimal numbers in their range, and the plug-in's own texts for its ends.
bool numberFor(const PlugInInstance& instance, const ControlDescription& control, const std::string& text,
               double& number, std::string& error);

// The control's range or choices, for listings and messages.
std::string describeRange(const ControlDescription& control);

// The control's default as the plug-in shows it, with its unit; for a control the plug-in
// shows no text of its own, as the host does: its list text, or its number with as many
// decimals as the control's step has.
std::string describeDefault(const PlugInInstance& instance, const ControlDescription& control);

// The control's unit as the plug-in shows it; empty when it has none.
std::string describeUnit(const PlugInInstance& instance, const ControlDescription& control);

}  // namespace ControlSettings
