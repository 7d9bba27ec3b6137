/*
 * Builds the complete editor in a fixed order: parameters are defined first, then the controls are
 * laid out on the surface and three of their indexes kept, and the attachment comes last, when the
 * controls exist to receive the parameter values.
 */
#include "EditorLayout.h"

#include "IParam.h"
#include "QuorlinEditor.h"

namespace
{
void DefineParameters(IPlugBase& plug)
{
  IParam* dry = plug.GetParam(EditorLayout::kDry);
  dry->InitDouble("Dry", -6.0, -61.0, 0.0, 0.1, "dB", "", 1.0);
  // The bottom of the range, -61 dB, is shown as minus infinity.
  dry->SetDisplayText(-61, " -inf");
  IParam* wet = plug.GetParam(EditorLayout::kWet);
  wet->InitDouble("Wet", -6.0, -61.0, 0.0, 0.1, "dB", "", 1.0);
  wet->SetDisplayText(-61, " -inf");
  plug.GetParam(EditorLayout::kThreshold)->InitDouble("Threshold", 0.5, -1.0, 1.0, 0.01, "", "", 1.0);
  IParam* type = plug.GetParam(EditorLayout::kSonificationType);
  type->InitEnum("Sonification Type", 1, 2, "", "");
  type->SetDisplayText(0, "Continuous");
  type->SetDisplayText(1, "Clipping");
  plug.GetParam(EditorLayout::kDecay)->InitDouble("Decay", 1.0, 0.05, 1.0, 0.05, "sec.", "", 1.0);
}
}

EditorLayout::EditorLayout(const std::string& imageFolder) : TestEditor(kNumParams, kWidth, kHeight, imageFolder)
{
  DefineParameters(*plug);
  const QuorlinEditor::Indexes indexes = QuorlinEditor::LayOut(*surface, plug.get());
  meterIdx = indexes.meter;
  readoutIdx = indexes.readout;
  faderIdx = indexes.fader;
  Attach();
}
