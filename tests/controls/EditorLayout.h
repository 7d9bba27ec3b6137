#pragma once
// The plug-in's editor laid out on the editor's test surface, for a test plug-in with the
// plug-in's first five parameters: the 312 x 296 surface with its background, the four
// images, three knobs, the fader with its read-out, the mode switch, the texts and the
// meter, attached in the editor's order.
#include <string>

#include "Quorlin.h"
#include "TestEditor.h"

struct EditorLayout : TestEditor
{
  static constexpr int kWidth = 312;
  static constexpr int kHeight = 296;
  static constexpr int kDry = Quorlin::kDry;
  static constexpr int kWet = Quorlin::kWet;
  static constexpr int kThreshold = Quorlin::kThreshold;
  static constexpr int kSonificationType = Quorlin::kSonificationType;
  static constexpr int kDecay = Quorlin::kDecay;
  static constexpr int kNumParams = kDecay + 1;

  // Images are read from imageFolder + "/resources/img/...".
  explicit EditorLayout(const std::string& imageFolder);

  int meterIdx = -1;
  int readoutIdx = -1;
  int faderIdx = -1;
};
