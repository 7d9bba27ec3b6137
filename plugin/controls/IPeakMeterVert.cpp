#include "IPeakMeterVert.h"

#include "IGraphics.h"

namespace
{
constexpr int kOpaque = 255;

// A value outside 0..1 (or not a number) would move the level out of the rectangle.
double Clamped(double v)
{
  return v >= 0.0 ? (v <= 1.0 ? v : 1.0) : 0.0;
}
}

IPeakMeterVert::IPeakMeterVert(IPlugBase* plug, IRECT rect, const IColor& color)
  : IControl(plug, rect, -1), color(color)
{
  defaultValue = kMarkValue;
}

bool IPeakMeterVert::Draw(IGraphics* g)
{
  const int height = rect.H();
  const int level = static_cast<int>(height * Clamped(value));
  const int mark = static_cast<int>(height * defaultValue);

  IRECT outline(rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1);
  g->DrawRect(&COLOR_GRAY, &outline);
  // Red under the level. Where the meter's colour is opaque it hides the red above the
  // level, which is then not filled at all.
  IRECT red(rect.left, color.alpha == kOpaque ? rect.bottom - level : rect.top, rect.right, rect.bottom);
  g->FillIRect(&COLOR_RED, &red);
  IRECT empty(rect.left, rect.top, rect.right, rect.bottom - level);
  g->FillIRect(&color, &empty);
  IRECT edge(rect.left, rect.top, rect.left + 1, rect.bottom - level);
  g->FillIRect(&COLOR_BLUE, &edge);
  g->DrawHorizontalLine(&COLOR_YELLOW, rect.bottom - mark - 1, rect.left, rect.right - 1);
  return true;
}
