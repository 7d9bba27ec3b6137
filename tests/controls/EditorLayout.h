#pragma once
// The plug-in's editor as far as it can be built without the plug-in class: the 312 x 296
// surface with its background, the four images, three knobs, the fader with its read-out,
// the mode switch, the texts and the meter, attached in the editor's order.
#include <string>

#include "TestEditor.h"

class IPeakMeterVert;

struct EditorLayout : TestEditor
{
  static constexpr int kWidth = 312;
  static constexpr int kHeight = 296;
  enum Param
  {
    kDry,
    kWet,
    kThreshold,
    kSonificationType,
    kDecay,
    kNumParams
  };

  // Images are read from imageFolder + "/resources/img/...".
  explicit EditorLayout(const std::string& imageFolder);

  int meterIdx = -1;
  int readoutIdx = -1;
  int faderIdx = -1;
};
