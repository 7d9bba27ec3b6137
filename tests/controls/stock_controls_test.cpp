/*
 * Builds stock controls on a small test editor, drives them through their value and mouse methods,
 * and checks the resulting values, rectangles and pixels. Most tests create a Fixture, pass a
 * control made with new to the surface, and then call the control directly, so no event routing is
 * involved. Parameter 0 is continuous and parameter 1 is a two-way enum; the index given to a
 * control picks between them. Pixel checks depend on DrawAll running after the last value change,
 * because PixelAt reads what was last drawn.
 */
#include <gtest/gtest.h>

#include <memory>

#include "IParam.h"
#include "IStockControls.h"
#include "ITextControl.h"
#include "TestEditor.h"
#include "TestImages.h"
#include "lice.h"

namespace
{
constexpr int kSide = 64;

struct Fixture
{
  // The members are initialised in declaration order, so editor has to stay first: both references
  // bind to objects reached through it. The parameters get their ranges before Attach is called.
  Fixture() : editor(2, kSide, kSide), plug(*editor.plug), surface(*editor.surface)
  {
    plug.GetParam(0)->InitDouble("Level", 0.0, 0.0, 1.0, 0.01, "", "", 1.0);
    plug.GetParam(1)->InitEnum("Mode", 0, 2, "", "");
    editor.Attach();
  }

  TestEditor editor;
  TestPlug& plug;
  TestGraphics& surface;
};
}

TEST(BitmapFrameForValue, FollowsTheValueAcrossTheStrip)
{
  struct
  {
    // Expected frames count from 1 and fit rounding value * (frames - 1). With 60 frames, 0.0084 *
    // 59 = 0.4956 stays on frame 1, while 0.0085 * 59 = 0.5015 reaches frame 2. Values outside 0
    // to 1 stop at the end frames, and a frame count of one, zero or less gives frame 1.
    int frames;
    double value;
    int expected;
  } cases[] = {{60, 0.0, 1},  {60, 0.5, 31}, {60, 1.0, 60}, {60, 0.0084, 1}, {60, 0.0085, 2},
               {60, -3.0, 1}, {60, 7.0, 60}, {2, 0.49, 1},  {2, 0.5, 2},     {2, 1.0, 2},
               {1, 0.9, 1},   {0, 0.9, 1},   {-4, 0.9, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(BitmapFrameForValue(c.value, c.frames), c.expected) << c.frames << " frames at " << c.value;
}

TEST(IBitmapControl, DrawsTheFrameOfItsValue)
{
  Fixture f;
  // Sixty frames of 4 by 5 pixels make the strip 300 pixels high. The pixel check below reads the
  // frame number from the red channel, at a point inside the control's rectangle.
  auto strip = NumberedStrip(60, 4, 5);
  IBitmap bitmap(strip.get(), 4, 300, 60, false, 1);
  auto* control = new IBitmapControl(&f.plug, 10, 20, 0, &bitmap);
  EXPECT_EQ(control->GetRECT(), IRECT(10, 20, 14, 25));
  f.surface.AttachControl(control);
  for (double v : {0.0, 0.5, 1.0, 0.0085})
  {
    control->SetValueFromPlug(v);
    f.surface.DrawAll();
    EXPECT_EQ(LICE_GETR(f.surface.PixelAt(12, 22)), BitmapFrameForValue(v, 60)) << v;
  }
}

TEST(IBitmapControl, FrameSizeFollowsTheStripDirection)
{
  Fixture f;
  // The frame count divides the long side only: 120 / 4 = 30 gives a 30 by 30 control in both
  // directions. A count of 0 is treated as a single frame, so the full height of 40 remains and
  // the bottom edge is 2 + 40 = 42.
  IBitmap vertical(nullptr, 30, 120, 4, false);
  IBitmap horizontal(nullptr, 120, 30, 4, true);
  IBitmap noFrames(nullptr, 30, 40, 0, false);
  EXPECT_EQ(IBitmapControl(&f.plug, 1, 2, -1, &vertical).GetRECT(), IRECT(1, 2, 31, 32));
  EXPECT_EQ(IBitmapControl(&f.plug, 1, 2, -1, &horizontal).GetRECT(), IRECT(1, 2, 31, 32));
  EXPECT_EQ(IBitmapControl(&f.plug, 1, 2, -1, &noFrames).GetRECT(), IRECT(1, 2, 31, 42));
}

TEST(IPanelControl, FillsItsRectangle)
{
  Fixture f;
  const IColor color(255, 10, 20, 30);
  f.surface.AttachControl(new IPanelControl(&f.plug, IRECT(5, 5, 10, 10), &color));
  f.surface.DrawAll();
  EXPECT_EQ(f.surface.PixelAt(5, 5), color.PixelWord());
  EXPECT_EQ(f.surface.PixelAt(9, 9), color.PixelWord());
  // Right and bottom edges are exclusive: a panel from 5 to 10 paints pixels 5 through 9.
  EXPECT_NE(f.surface.PixelAt(10, 10), color.PixelWord());
}

// The outline lies on columns and rows left, right, top and bottom; the fill covers one
// pixel less on the right and at the bottom.
TEST(SurfaceDrawing, DrawRectOutlinesOnePixelBeyondTheFill)
{
  Fixture f;
  // A black ground over the whole surface ensures that the red and green pixels counted below come
  // from the two calls under test.
  const IColor panel = COLOR_BLACK;
  f.surface.AttachControl(new IPanelControl(&f.plug, IRECT(0, 0, kSide, kSide), &panel));
  f.surface.DrawAll();
  IRECT r(10, 10, 20, 20);
  f.surface.FillIRect(&COLOR_RED, &r);
  f.surface.DrawRect(&COLOR_GREEN, &r);
  const LICE_pixel red = COLOR_RED.PixelWord(), green = COLOR_GREEN.PixelWord();
  int reds = 0, greens = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
    {
      const LICE_pixel p = f.surface.PixelAt(x, y);
      const bool onOutline = (x == 10 || x == 20) && y >= 10 && y <= 20;
      const bool onRow = (y == 10 || y == 20) && x >= 10 && x <= 20;
      if (onOutline || onRow)
      {
        EXPECT_EQ(p, green) << x << "," << y;
      }
      else if (x > 10 && x < 20 && y > 10 && y < 20)
      {
        EXPECT_EQ(p, red) << x << "," << y;
      }
      reds += p == red;
      greens += p == green;
    }
  // The fill covers 10 to 19 in both directions, and the outline drawn afterwards takes its first
  // column and row, which leaves 11 to 19.
  EXPECT_EQ(reds, 9 * 9);
  // Each side of the outline is 11 pixels long, and the four corners are shared: 4 * 11 - 4 = 40.
  EXPECT_EQ(greens, 4 * 10);
}

TEST(ISwitchControl, ClickStepsThroughTheFramesAndDoubleClickActsAsOne)
{
  Fixture f;
  auto strip = NumberedStrip(3, 4, 4);
  IBitmap bitmap(strip.get(), 4, 12, 3);
  auto* control = new ISwitchControl(&f.plug, 0, 0, 0, &bitmap);
  f.surface.AttachControl(control);
  IMouseMod left(true);
  // Three frames give a step of 1 / (3 - 1) = 0.5, and a click at 1.0 wraps to 0.0. The list ends
  // on 0.5, so the double click has to land on 1.0.
  const double expected[] = {0.5, 1.0, 0.0, 0.5};
  for (double v : expected)
  {
    control->OnMouseDown(1, 1, &left);
    EXPECT_DOUBLE_EQ(control->GetValue(), v);
  }
  control->OnMouseDblClick(1, 1, &left);
  EXPECT_DOUBLE_EQ(control->GetValue(), 1.0);
}

TEST(ISwitchPopUpControl, ClickAndDoubleClickOpenTheParametersMenu)
{
  Fixture f;
  IBitmap bitmap(nullptr, 10, 20, 2);
  auto* control = new ISwitchPopUpControl(&f.plug, 0, 0, 1, &bitmap);
  // The prompt is enabled before the clicks, and the control sits on the enum parameter. The
  // surface's counter then shows one menu per click.
  control->DisablePrompt(false);
  f.surface.AttachControl(control);
  IMouseMod left(true);
  control->OnMouseDown(1, 1, &left);
  EXPECT_EQ(f.surface.menuCalls, 1);
  control->OnMouseDblClick(1, 1, &left);
  EXPECT_EQ(f.surface.menuCalls, 2);
}

// Replaces Draw with a stub that returns true, so drag and wheel handling can be tested without a
// picture.
class KnobUnderTest : public IKnobControl
{
public:
  using IKnobControl::IKnobControl;
  bool Draw(IGraphics*) override { return true; }
};

TEST(IKnobControl, DragAndWheelFollowTheGearing)
{
  Fixture f;
  auto* knob = new KnobUnderTest(&f.plug, IRECT(0, 0, 52, 86), 0, kVertical, 4.0);
  auto* horizontal = new KnobUnderTest(&f.plug, IRECT(0, 0, 50, 10), 0, kHorizontal, 2.0);
  f.surface.AttachControl(knob);
  f.surface.AttachControl(horizontal);
  IMouseMod plain, shift(false, false, true), control(false, false, false, true);
  struct
  {
    IControl* knob;
    int dX, dY;
    IMouseMod* mod;
    double expected;
  } drags[] = {{knob, 0, -86, &plain, 0.25},
               {knob, 0, -86, &shift, 0.025},
               {knob, 0, 43, &plain, 0.0},
               {knob, 0, 43, &control, 0.0},
               {horizontal, 25, 0, &plain, 0.25}};
  for (const auto& d : drags)
  {
    d.knob->SetValueFromPlug(0.0);
    d.knob->OnMouseDrag(0, 0, d.dX, d.dY, d.mod);
    EXPECT_NEAR(d.knob->GetValue(), d.expected, 1e-12);
  }
  knob->SetValueFromPlug(0.5);
  // One wheel step adds 0.01, or 0.001 with control held; at the top of the range further steps
  // have no effect.
  knob->OnMouseWheel(0, 0, &plain, 1);
  EXPECT_NEAR(knob->GetValue(), 0.51, 1e-12);
  knob->OnMouseWheel(0, 0, &control, 1);
  EXPECT_NEAR(knob->GetValue(), 0.511, 1e-12);
  knob->SetValueFromPlug(1.0);
  knob->OnMouseWheel(0, 0, &plain, 3);
  EXPECT_DOUBLE_EQ(knob->GetValue(), 1.0);
}

TEST(IKnobControl, ARectangleWithoutHeightDoesNotTurn)
{
  Fixture f;
  // Top and bottom are both 5, so the height that a vertical drag is measured against is zero. The
  // value must stay as it was instead of becoming infinite or undefined.
  auto* knob = new KnobUnderTest(&f.plug, IRECT(0, 5, 10, 5), 0, kVertical, 4.0);
  f.surface.AttachControl(knob);
  knob->SetValueFromPlug(0.3);
  IMouseMod plain;
  knob->OnMouseDrag(0, 0, 0, -10, &plain);
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.3);
}

TEST(IFaderControl, ClickPutsTheHandleCentreUnderThePointer)
{
  Fixture f;
  IBitmap handle(nullptr, 24, 20, 1);
  auto* fader = new IFaderControl(&f.plug, 180, 30, 250, 0, &handle, kVertical, false);
  f.surface.AttachControl(fader);
  EXPECT_EQ(fader->GetRECT(), IRECT(180, 30, 204, 280));
  IMouseMod left(true);
  const struct
  {
    int y;
    double expected;
  } clicks[] = {{40, 1.0}, {270, 0.0}, {155, 0.5}, {5, 1.0}, {400, 0.0}};
  for (const auto& c : clicks)
  {
    fader->OnMouseDown(190, c.y, &left);
    EXPECT_NEAR(fader->GetValue(), c.expected, 1e-12) << c.y;
  }
  const struct
  {
    double value;
    int top;
  } handles[] = {{0.5, 30 + 115}, {1.0, 30}, {0.0, 30 + 230}};
  for (const auto& h : handles)
  {
    fader->SetValueFromPlug(h.value);
    EXPECT_EQ(fader->GetHandleRECT(), IRECT(180, h.top, 204, h.top + 20)) << h.value;
  }
}

TEST(IFaderControl, HorizontalTrackAndHandleOnlyHits)
{
  Fixture f;
  IBitmap handle(nullptr, 10, 8, 1);
  auto* fader = new IFaderControl(&f.plug, 0, 0, 110, 0, &handle, kHorizontal, true);
  f.surface.AttachControl(fader);
  EXPECT_EQ(fader->GetRECT(), IRECT(0, 0, 110, 8));
  IMouseMod left(true);
  // The handle centre travels 110 - 10 = 100 pixels starting at x = 5, so x = 55 gives 0.5 and the
  // handle then covers 50 to 59. With the last constructor argument true, IsHit accepts only that
  // span, not the rest of the track.
  fader->OnMouseDown(55, 4, &left);
  EXPECT_NEAR(fader->GetValue(), 0.5, 1e-12);
  EXPECT_TRUE(fader->IsHit(50, 4));
  EXPECT_FALSE(fader->IsHit(5, 4));
  EXPECT_FALSE(fader->IsHit(60, 4));
}

TEST(IFaderControl, RightClickPromptsInsteadOfMoving)
{
  Fixture f;
  IBitmap handle(nullptr, 24, 20, 1);
  auto* fader = new IFaderControl(&f.plug, 0, 0, 100, 0, &handle);
  fader->DisablePrompt(false);
  f.surface.AttachControl(fader);
  fader->SetValueFromPlug(0.25);
  IMouseMod right(false, true);
  // A left click this close to the top would set 1.0, so an unchanged 0.25 shows that the right
  // button took the prompt path.
  fader->OnMouseDown(5, 5, &right);
  EXPECT_DOUBLE_EQ(fader->GetValue(), 0.25);
  EXPECT_EQ(f.surface.textEntryCalls, 1);
}

TEST(ITextControl, ReplacingWithTheSameTextLeavesItClean)
{
  Fixture f;
  IText style;
  auto* text = new ITextControl(&f.plug, IRECT(0, 0, 60, 20), &style, "same");
  f.surface.AttachControl(text);
  // Drawing clears the dirty mark left from attaching, so the checks below see only the effect of
  // SetTextFromPlug.
  f.surface.DrawAll();
  EXPECT_FALSE(text->IsDirty());
  text->SetTextFromPlug("same");
  EXPECT_FALSE(text->IsDirty());
  text->SetTextFromPlug("other");
  EXPECT_TRUE(text->IsDirty());
  // New text from the plug side marks the control dirty but does not by itself set the
  // redraw-pending state.
  EXPECT_FALSE(text->IsRedrawPending());
  EXPECT_STREQ(text->GetTextCopy().Get(), "other");
}

TEST(ITextControl, DrawsItsTextInsideItsRectangleAndNothingWhenEmpty)
{
  Fixture f;
  const IColor white = COLOR_WHITE;
  // The white panel is attached first and so lies beneath the texts; a pixel that is not white
  // counts as ink.
  f.surface.AttachControl(new IPanelControl(&f.plug, IRECT(0, 0, kSide, kSide), &white));
  IText style(14, COLOR_BLACK, "Verdana");
  auto* text = new ITextControl(&f.plug, IRECT(4, 20, 60, 40), &style, "Wet");
  auto* empty = new ITextControl(&f.plug, IRECT(0, 0, 64, 16), &style, "");
  f.surface.AttachControl(text);
  f.surface.AttachControl(empty);
  f.surface.DrawAll();
  int ink = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      if (f.surface.PixelAt(x, y) != white.PixelWord())
      {
        ++ink;
        EXPECT_TRUE(x >= 4 && x < 60 && y >= 20 && y < 40) << x << "," << y;
      }
  // The low bound proves that something was drawn without tying the test to exact glyph shapes.
  EXPECT_GT(ink, 20);
  EXPECT_TRUE(empty->Draw(&f.surface));
}
