/*
 * Loads the images and attaches the editor's controls at fixed pixel positions, five of them bound
 * to plug-in parameters. The order of attachment sets each control's index: the background is 0,
 * the read-out 6, the fader 7 and the meter 10. LayOut returns the last three, and the plug-in
 * keeps the meter's to send it values.
 */
#include "QuorlinEditor.h"

#include "IFaderVertText.h"
#include "IGraphics.h"
#include "IKnobMultiControlText.h"
#include "IPeakMeterVert.h"
#include "IStockControls.h"
#include "ITextControl.h"
#include "Quorlin.h"

namespace
{
constexpr int kTextSize = 14;
constexpr const char* kTextFont = "Verdana";
const IColor kBackgroundColor(255, 95, 109, 151);
const IColor kMeterColor(255, 0, 35, 150);

enum EImageId
{
  kKnobId = 101,
  kFaderId = 102,
  kSwitchId = 103,
  kMeterModeId = 105
};
constexpr int kKnobFrames = 60;
constexpr int kSwitchFrames = 2;
constexpr int kMeterModeFrames = 7;

// The fader's top and length also set the vertical extent of the meter in LayOut; the meter's left
// and right edges are separate and do not follow a change of kFaderX.
constexpr int kSwitchX = 20, kSwitchY = 200;
constexpr int kFaderX = 180, kFaderY = 30, kFaderLength = 250;
constexpr int kMeterLeft = 205, kMeterRight = 225;

// A control the user may ask to prompt for its parameter's value.
IControl* Prompting(IControl* control)
{
  // Passing false to this call turns the prompt on.
  control->DisablePrompt(false);
  return control;
}
}  // namespace

QuorlinEditor::Indexes QuorlinEditor::LayOut(IGraphics& g, IPlugBase* plug)
{
  g.AttachPanelBackground(&kBackgroundColor);

  IBitmap knob = g.LoadIBitmap(kKnobId, "resources/img/knob.png", kKnobFrames, false);
  IBitmap fader = g.LoadIBitmap(kFaderId, "resources/img/fader.png", 1, false);
  IBitmap modeSwitch = g.LoadIBitmap(kSwitchId, "resources/img/switch.png", kSwitchFrames, false);
  g.LoadIBitmap(kMeterModeId, "resources/img/metermode.png", kMeterModeFrames, false);

  IText text(kTextSize, DEFAULT_TEXT_COLOR, kTextFont, kStyleNormal, kAlignCenter, 0, kQualityDefault);

  Indexes indexes;
  g.AttachControl(
      Prompting(new ISwitchPopUpControl(plug, kSwitchX, kSwitchY, Quorlin::kSonificationType, &modeSwitch)));
  g.AttachControl(new ITextControl(plug, IRECT(30, 180, 130, 200), &text, "Sonification Type"));
  g.AttachControl(Prompting(new IKnobMultiControlText(plug, IRECT(20, 10, 72, 96), Quorlin::kDry, &knob, &text)));
  g.AttachControl(Prompting(new IKnobMultiControlText(plug, IRECT(85, 10, 137, 96), Quorlin::kWet, &knob, &text)));
  g.AttachControl(Prompting(new IKnobMultiControlText(plug, IRECT(20, 90, 68, 176), Quorlin::kDecay, &knob, &text)));
  // The fader takes a pointer to this read-out, so it has to be made first.
  auto* readout = new ITextControl(plug, IRECT(240, 280, 275 + fader.width, 300), &text, "");
  indexes.readout = g.AttachControl(readout);
  indexes.fader = g.AttachControl(Prompting(new IFaderVertText(
      plug, kFaderX, kFaderY, kFaderLength, Quorlin::kThreshold, &fader, kVertical, false, readout)));
  g.AttachControl(new ITextControl(plug, IRECT(180, 10, 280, 30), &text, "Phase Meter (-1/+1)"));
  g.AttachControl(new ITextControl(plug, IRECT(148, 280, 255, 300), &text, "Threshold: "));
  // Half a handle's height is left free at both ends of the fader's length: a handle 20 pixels
  // high gives a meter from 40 to 270.
  const IRECT meter(kMeterLeft, kFaderY + fader.height / 2, kMeterRight, kFaderY + kFaderLength - fader.height / 2);
  indexes.meter = g.AttachControl(new IPeakMeterVert(plug, meter, kMeterColor));
  return indexes;
}
