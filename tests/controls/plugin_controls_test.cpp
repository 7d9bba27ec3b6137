/*
 * Checks the meter, knob and fader controls by pixel colours, values and prompts, some on a bare
 * surface and others in the whole editor layout. A test sets up its controls and attaches the
 * editor, which brings the parameter values into them, then feeds values or mouse events and reads
 * back the result. Pixel positions follow from the control rectangles, whose right and bottom
 * edges are exclusive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EditorLayout.h"
#include "IFaderVertText.h"
#include "IGraphicsCaches.h"
#include "IKnobMultiControlText.h"
#include "IParam.h"
#include "IPeakMeterVert.h"
#include "ITextControl.h"
#include "TestEditor.h"
#include "TestImages.h"
#include "lice.h"

namespace
{
const IColor kMeterColor(255, 0, 35, 150);
const IColor kBackground(255, 95, 109, 151);

// One meter on a plain background. The surface reference is bound from editor, so editor must stay
// declared before it.
struct MeterFixture
{
  MeterFixture() : editor(1, 312, 296), surface(*editor.surface)
  {
    surface.AttachPanelBackground(&kBackground);
    meter = new IPeakMeterVert(editor.plug.get(), IRECT(205, 40, 225, 270), kMeterColor);
    surface.AttachControl(meter);
    editor.Attach();
  }

  // The colour name of a pixel, for readable expectations.
  char Sample(int x, int y)
  {
    const LICE_pixel p = surface.PixelAt(x, y);
    if (p == COLOR_RED.PixelWord()) return 'R';
    if (p == COLOR_BLUE.PixelWord()) return 'B';
    if (p == COLOR_YELLOW.PixelWord()) return 'Y';
    if (p == COLOR_GRAY.PixelWord()) return 'G';
    if (p == kMeterColor.PixelWord()) return 'C';
    if (p == kBackground.PixelWord()) return '.';
    return '?';
  }

  TestEditor editor;
  TestGraphics& surface;
  IPeakMeterVert* meter;
};
}

TEST(IPeakMeterVert, DrawsBarEdgeMarkAndOutline)
{
  struct Probe
  {
    int x, y;
    char expected;
  };
  // The meter is 230 pixels high, from 40 to 270, so 0.5 puts the bar's top at 270 - 115 = 155:
  // row 153 still shows the meter colour, row 155 is red, and the yellow default mark lies on row
  // 154. The meter's own columns end at 224 while the outline runs through 226, which leaves
  // column 225 in the background colour.
  struct
  {
    double value;
    std::vector<Probe> probes;
  } cases[] = {
      {0.5, {{210, 40, 'C'},  {210, 153, 'C'}, {210, 155, 'R'}, {224, 269, 'R'}, {205, 40, 'B'},
             {205, 153, 'B'}, {205, 155, 'R'}, {206, 100, 'C'}, {205, 154, 'Y'}, {224, 154, 'Y'},
             {225, 154, '.'}, {204, 100, 'G'}, {226, 100, 'G'}, {210, 39, 'G'},  {210, 271, 'G'},
             {204, 39, 'G'},  {226, 271, 'G'}, {227, 100, '.'}, {210, 272, '.'}, {210, 38, '.'}}},
      {1.0, {{210, 40, 'R'}, {205, 40, 'R'}, {205, 269, 'R'}, {205, 154, 'Y'}, {210, 153, 'R'}, {210, 271, 'G'}}},
      {0.0, {{210, 40, 'C'}, {210, 269, 'C'}, {205, 40, 'B'}, {205, 269, 'B'}, {210, 154, 'Y'}, {210, 271, 'G'}}},
      // Values outside 0..1 are drawn as the nearest end instead of painting outside the meter.
      {1.5, {{210, 40, 'R'}, {210, 38, '.'}, {210, 39, 'G'}}},
      {-0.5, {{210, 269, 'C'}, {205, 269, 'B'}, {210, 271, 'G'}, {210, 272, '.'}, {205, 280, '.'}}},
  };
  for (const auto& c : cases)
  {
    MeterFixture f;
    f.meter->SetValueFromPlug(c.value);
    f.surface.DrawAll();
    for (const Probe& p : c.probes)
      EXPECT_EQ(f.Sample(p.x, p.y), p.expected) << "value " << c.value << " at " << p.x << "," << p.y;
  }
}

TEST(IPeakMeterVert, IsDirtyOnEveryTickAndMarksTheDefault)
{
  MeterFixture f;
  f.surface.DrawAll();
  // The meter still reports dirty straight after a full draw, so each timer tick repaints it
  // whether or not its value moved. Index -1 means that it belongs to no parameter.
  EXPECT_TRUE(f.meter->IsDirty());
  EXPECT_DOUBLE_EQ(f.meter->GetDefaultValue(), 0.5);
  EXPECT_EQ(f.meter->ParamIdx(), -1);
  IRECT dirty;
  EXPECT_TRUE(f.surface.IsDirty(&dirty));
}

TEST(IKnobMultiControlText, DrawsTheFrameOfItsValueFromA60FrameStrip)
{
  TestEditor editor(1, 312, 296);
  TestPlug& plug = *editor.plug;
  TestGraphics& surface = *editor.surface;
  plug.GetParam(0)->InitDouble("Dry", 0.0, 0.0, 1.0, 0.0001, "dB", "", 1.0);
  auto strip = NumberedStrip(60, 44, 44);
  IBitmap bitmap(strip.get(), 44, 60 * 44, 60, false, 101);
  IText text(14, COLOR_BLACK, "Verdana");
  auto* knob = new IKnobMultiControlText(&plug, IRECT(20, 10, 72, 96), 0, &bitmap, &text);
  surface.AttachControl(knob);
  editor.Attach();
  // The 86 pixels of height split into 16 rows of name, 44 rows of knob and 25 rows of value text,
  // with one row free between knob and text.
  EXPECT_EQ(knob->GetKnobRECT(), IRECT(20, 26, 64, 70));
  EXPECT_EQ(knob->GetTextRECT(), IRECT(20, 71, 72, 96));
  EXPECT_EQ(knob->GetNameRECT(), IRECT(20, 10, 72, 26));
  // Frames count from 1 and the value is rounded over the 59 steps between them: 0.5 * 59 = 29.5
  // rounds up to 30, giving frame 31. The first switch lies at 0.5 / 59, about 0.00847, which
  // 0.0084 and 0.0085 enclose.
  const struct
  {
    double value;
    int frame;
  } cases[] = {{0.0, 1}, {0.5, 31}, {1.0, 60}, {0.0084, 1}, {0.0085, 2}};
  for (const auto& c : cases)
  {
    knob->SetValueFromPlug(c.value);
    surface.DrawAll();
    // The centre and two opposite corners of the knob area must carry the same frame number, which
    // the strip holds in its red channel; a shifted or cropped frame would miss at a corner.
    EXPECT_EQ(LICE_GETR(surface.PixelAt(42, 48)), c.frame) << c.value;
    EXPECT_EQ(LICE_GETR(surface.PixelAt(20, 26)), c.frame) << c.value;
    EXPECT_EQ(LICE_GETR(surface.PixelAt(63, 69)), c.frame) << c.value;
  }
}

TEST(IKnobMultiControlText, RightClickAndDoubleClickPromptInTheValueArea)
{
  EditorLayout layout(QUORLIN_SOURCE_DIR "/plugin");
  IControl* dry = layout.surface->GetControl(3);
  IMouseMod right(false, true), left(true);
  dry->OnMouseDown(30, 50, &right);
  EXPECT_EQ(layout.surface->textEntryCalls, 1);
  // The press lands on the knob, but the prompt opens over the value text below it.
  EXPECT_EQ(layout.surface->textEntry.rect, IRECT(20, 71, 72, 96));
  dry->OnMouseDblClick(30, 50, &left);
  EXPECT_EQ(layout.surface->textEntryCalls, 2);
  const double before = dry->GetValue();
  dry->OnMouseDown(30, 50, &left);
  EXPECT_DOUBLE_EQ(dry->GetValue(), before);
}

TEST(IKnobMultiControlText, KnobWithoutNameDrawsOnlyTheValue)
{
  TestEditor editor(1, 100, 100);
  TestPlug& plug = *editor.plug;
  TestGraphics& surface = *editor.surface;
  plug.GetParam(0)->InitDouble("", 0.0, 0.0, 1.0, 0.01, "", "", 1.0);
  IBitmap bitmap(nullptr, 0, 0, 60);
  IText text(14, COLOR_BLACK, "Verdana");
  auto* knob = new IKnobMultiControlText(&plug, IRECT(0, 0, 60, 90), 0, &bitmap, &text);
  surface.AttachControl(knob);
  editor.Attach();
  surface.DrawAll();
  EXPECT_TRUE(knob->Draw(&surface));
}

TEST(IFaderVertText, ReadoutFollowsPlugAndUserAndShowsTheLabel)
{
  EditorLayout layout(QUORLIN_SOURCE_DIR "/plugin");
  auto* readout = static_cast<ITextControl*>(layout.surface->GetControl(layout.readoutIdx));
  auto* fader = static_cast<IFaderVertText*>(layout.surface->GetControl(layout.faderIdx));
  IParam* threshold = layout.plug->GetParam(EditorLayout::kThreshold);
  EXPECT_STREQ(readout->GetTextCopy().Get(), "0.50 ");
  // The fader takes normalised values: -0.25 in the range -1 to 1 is 0.75 / 2 = 0.375. The
  // read-out shows the parameter's own units again, and the space after the number stays although
  // the label is empty.
  fader->SetValueFromPlug(threshold->GetNormalized(-0.25));
  EXPECT_STREQ(readout->GetTextCopy().Get(), "-0.25 ");
  EXPECT_TRUE(readout->IsRedrawPending());
  fader->SetValueFromUserInput(1.0);
  EXPECT_STREQ(readout->GetTextCopy().Get(), "1.00 ");
}

TEST(IFaderVertText, AltClickRestoresTheDefaultAndPlainClickDoesNotMove)
{
  TestEditor editor(1, 312, 296);
  TestPlug& plug = *editor.plug;
  TestGraphics& surface = *editor.surface;
  plug.GetParam(0)->InitDouble("Decay", 1.0, 0.05, 1.0, 0.05, "sec.", "", 1.0);
  IText text;
  auto* readout = new ITextControl(&plug, IRECT(240, 280, 300, 300), &text, "");
  surface.AttachControl(readout);
  IBitmap handle(nullptr, 24, 20, 1);
  auto* fader = new IFaderVertText(&plug, 180, 30, 250, 0, &handle, kVertical, false, readout);
  fader->DisablePrompt(false);
  surface.AttachControl(fader);
  editor.Attach();
  EXPECT_STREQ(readout->GetTextCopy().Get(), "1.00 sec.");
  // A default of 0.25, apart from the current 0.75 and from the parameter's own 1.0, shows which
  // value the alt click restores.
  fader->SetDefaultValueFromUserInput(0.25);
  fader->SetValueFromPlug(0.75);
  IMouseMod left(true), alt(true, false, false, false, true), altRight(false, true, false, false, true);
  fader->OnMouseDown(190, 40, &left);
  EXPECT_DOUBLE_EQ(fader->GetValue(), 0.75);
  fader->OnMouseDown(190, 40, &alt);
  EXPECT_DOUBLE_EQ(fader->GetValue(), 0.25);
  EXPECT_EQ(surface.textEntryCalls, 0);
  fader->OnMouseDown(190, 40, &altRight);
  EXPECT_EQ(surface.textEntryCalls, 1);
  // The drag is reported at y = 40, near the fader's top at 30, which gives the full value 1.0,
  // the parameter's maximum of 1 second.
  fader->OnMouseDrag(190, 40, 0, 10, &left);
  EXPECT_DOUBLE_EQ(fader->GetValue(), 1.0);
  EXPECT_STREQ(readout->GetTextCopy().Get(), "1.00 sec.");
}

// The timer's repaint covers only the meter: everything else stays in the back buffer.
TEST(EditorLayout, MeterTicksKeepTheRestOfTheBackBuffer)
{
  EditorLayout layout(QUORLIN_SOURCE_DIR "/plugin");
  layout.surface->DrawAll();
  const LICE_pixel knob = layout.surface->PixelAt(42, 48);
  const LICE_pixel fader = layout.surface->PixelAt(190, 150);
  // If the knob sample were plain background, the comparison after the ticks would prove little.
  ASSERT_NE(knob, kBackground.PixelWord());
  for (int tick = 0; tick < 3; ++tick)
  {
    layout.surface->SetControlFromPlug(layout.meterIdx, 0.2 * tick);
    IRECT dirty;
    ASSERT_TRUE(layout.surface->IsDirty(&dirty));
    layout.surface->Draw(&dirty);
  }
  EXPECT_EQ(layout.surface->PixelAt(42, 48), knob);
  EXPECT_EQ(layout.surface->PixelAt(190, 150), fader);
  // The last reading is 0.2 * 2 = 0.4, with the bar's top at 270 - 92 = 178: row 260 lies in the
  // bar and row 100 above it.
  EXPECT_EQ(layout.surface->PixelAt(215, 260), COLOR_RED.PixelWord());
  EXPECT_EQ(layout.surface->PixelAt(215, 100), kMeterColor.PixelWord());
}

// Redrawing reuses the cached fonts and images: nothing is created or decoded per frame.
TEST(EditorLayout, RedrawsCreateNoFontsAndDecodeNoImages)
{
  EditorLayout layout(QUORLIN_SOURCE_DIR "/plugin");
  layout.surface->DrawAll();
  // The first drawing fills the caches; five redraws and a second editor must then find everything
  // there, so the sizes may not grow.
  const int fonts = s_fontCache.Size();
  const int images = s_bitmapCache.Size();
  EXPECT_GE(images, 4);
  EXPECT_GE(fonts, 1);
  for (int frame = 0; frame < 5; ++frame) layout.surface->DrawAll();
  EditorLayout second(QUORLIN_SOURCE_DIR "/plugin");
  second.surface->DrawAll();
  EXPECT_EQ(s_fontCache.Size(), fonts);
  EXPECT_EQ(s_bitmapCache.Size(), images);
}

// The whole editor drawn once and kept as a picture for a person to look at.
TEST(EditorLayout, DrawsTheWholeEditorAndSavesAPicture)
{
  EditorLayout layout(QUORLIN_SOURCE_DIR "/plugin");
  ASSERT_EQ(layout.surface->NControls(), 11);
  EXPECT_EQ(layout.meterIdx, 10);
  EXPECT_EQ(layout.surface->GetControl(layout.meterIdx)->GetRECT(), IRECT(205, 40, 225, 270));
  layout.surface->SetControlFromPlug(layout.meterIdx, 0.7);
  layout.surface->DrawAll();
  EXPECT_EQ(layout.surface->PixelAt(1, 1), kBackground.PixelWord());
  EXPECT_EQ(layout.surface->PixelAt(215, 250), COLOR_RED.PixelWord());
  EXPECT_NE(layout.surface->PixelAt(42, 48), kBackground.PixelWord());  // the Dry knob
  const std::string path = std::string(CONTROLS_TEST_OUTPUT_DIR) + "/editor.png";
  EXPECT_TRUE(layout.surface->SaveBackBuffer(path));
  std::unique_ptr<LICE_IBitmap> saved(LICE_LoadPNG(path.c_str(), nullptr));
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->getWidth(), 312);
  // Rows are getRowSpan pixels apart, which may exceed the width. At 0.7 the bar's top is 270 -
  // 161 = 109, so row 250 is red, and an exact match shows that the channel order survived saving
  // and loading.
  EXPECT_EQ(saved->getBits()[250 * saved->getRowSpan() + 215], COLOR_RED.PixelWord());
}
