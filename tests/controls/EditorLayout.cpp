#include "EditorLayout.h"

#include "IFaderVertText.h"
#include "IKnobMultiControlText.h"
#include "IPeakMeterVert.h"
#include "IParam.h"
#include "IStockControls.h"
#include "ITextControl.h"

namespace
{
void DefineParameters(IPlugBase& plug)
{
  IParam* dry = plug.GetParam(EditorLayout::kDry);
  dry->InitDouble("Dry", -6.0, -61.0, 0.0, 0.1, "dB", "", 1.0);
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

EditorLayout::EditorLayout(const std::string& imageFolder)
  : TestEditor(kNumParams, kWidth, kHeight, imageFolder)
{
  DefineParameters(*plug);
  IGraphics& g = *surface;
  const IColor background(255, 95, 109, 151);
  g.AttachPanelBackground(&background);

  IBitmap knob = g.LoadIBitmap(101, "resources/img/knob.png", 60, false);
  IBitmap fader = g.LoadIBitmap(102, "resources/img/fader.png", 1, false);
  IBitmap modeSwitch = g.LoadIBitmap(103, "resources/img/switch.png", 2, false);
  g.LoadIBitmap(105, "resources/img/metermode.png", 7, false);

  IText text(14, DEFAULT_TEXT_COLOR, "Verdana", kStyleNormal, kAlignCenter, 0, kQualityDefault);

  IControl* control = new ISwitchPopUpControl(plug.get(), 20, 200, kSonificationType, &modeSwitch);
  control->DisablePrompt(false);
  g.AttachControl(control);
  g.AttachControl(new ITextControl(plug.get(), IRECT(30, 180, 130, 200), &text, "Sonification Type"));
  const IRECT knobs[] = {IRECT(20, 10, 72, 96), IRECT(85, 10, 137, 96), IRECT(20, 90, 68, 176)};
  const int knobParams[] = {kDry, kWet, kDecay};
  for (int i = 0; i < 3; ++i)
  {
    control = new IKnobMultiControlText(plug.get(), knobs[i], knobParams[i], &knob, &text);
    control->DisablePrompt(false);
    g.AttachControl(control);
  }
  auto* readout = new ITextControl(plug.get(), IRECT(240, 280, 275 + fader.width, 300), &text, "");
  readoutIdx = g.AttachControl(readout);
  control = new IFaderVertText(plug.get(), 180, 30, 250, kThreshold, &fader, kVertical, false, readout);
  control->DisablePrompt(false);
  faderIdx = g.AttachControl(control);
  g.AttachControl(new ITextControl(plug.get(), IRECT(180, 10, 280, 30), &text, "Phase Meter (-1/+1)"));
  g.AttachControl(new ITextControl(plug.get(), IRECT(148, 280, 255, 300), &text, "Threshold: "));
  meterIdx = g.AttachControl(new IPeakMeterVert(
    plug.get(), IRECT(205, 30 + fader.height / 2, 225, 280 - fader.height / 2), IColor(255, 0, 35, 150)));

  Attach();
}
