#pragma once
// One in-memory preset: a name and the parameter values in the layout of the state body.
#include "ByteChunk.h"
#include "TextField.h"

struct IPreset
{
  static constexpr int kNameSize = 256;

  IPreset() = default;
  IPreset(const IPreset&) = delete;
  IPreset& operator=(const IPreset&) = delete;

  // Copies the name bounded and zero-terminated.
  void SetName(const char* text) { CopyTextField(name, text); }

  bool initialised = false;
  char name[kNameSize] = {};
  ByteChunk chunk;
  bool createdAtRunTime = false;
};
