/*
 * Stock controls that turn mouse input into a value and draw from it. The handlers change the
 * value and then call SetDirty(true); bitmap and fader drawing work out the frame or handle
 * position from the value each time, so no drawn position is stored. Knob drags and the wheel add
 * to the value, while a fader press or drag sets it from the pointer's position.
 */
#include "IStockControls.h"

#include "IGraphics.h"

namespace
{
constexpr double kWheelStep = 0.01;
constexpr double kFineWheelStep = 0.001;
constexpr double kFineGearingFactor = 10.0;

// A null record counts as no modifiers, which gives the coarse step.
bool WantsFineSteps(const IMouseMod* mod)
{
  return mod && (mod->control || mod->shift);
}

double WheelStep(const IMouseMod* mod)
{
  return WantsFineSteps(mod) ? kFineWheelStep : kWheelStep;
}

IRECT FrameRectAt(int x, int y, const IBitmap& bitmap)
{
  return IRECT(x, y, x + BitmapFrameWidth(bitmap), y + BitmapFrameHeight(bitmap));
}
}

int BitmapFrameForValue(double value, int frames)
{
  if (frames < 2) return 1;
  const int i = static_cast<int>(0.5 + value * (frames - 1));
  if (i < 0) return 1;
  if (i >= frames) return frames;
  return i + 1;
}

// Scales the strip before dividing it: 400 pixels at scale 2 with 4 horizontal frames give 200 / 4
// = 50. Both steps drop fractions.
int BitmapFrameWidth(const IBitmap& bitmap)
{
  const int width = static_cast<int>(bitmap.width / bitmap.scaleX);
  return bitmap.framesAreHorizontal && bitmap.frames > 1 ? width / bitmap.frames : width;
}

int BitmapFrameHeight(const IBitmap& bitmap)
{
  const int height = static_cast<int>(bitmap.height / bitmap.scaleY);
  return !bitmap.framesAreHorizontal && bitmap.frames > 1 ? height / bitmap.frames : height;
}

IPanelControl::IPanelControl(IPlugBase* plug, IRECT rect, const IColor* color) : IControl(plug, rect, -1), color(*color)
{}

// Only the area being repainted is filled: fills are not clipped to it, and the other
// controls are redrawn only where they meet it, so filling the whole panel on a partial
// repaint would wipe them from the back buffer that the platform copies to the window.
bool IPanelControl::Draw(IGraphics* g)
{
  IRECT area = rect.Intersect(g->GetDrawRect());
  if (!area.Empty()) g->FillIRect(&color, &area, &blend);
  return true;
}

IBitmapControl::IBitmapControl(IPlugBase* plug, int x, int y, int paramIdx, IBitmap* bitmap)
  : IControl(plug, FrameRectAt(x, y, *bitmap), paramIdx), bitmap(*bitmap)
{}

bool IBitmapControl::Draw(IGraphics* g)
{
  return g->DrawBitmap(&bitmap, &rect, BitmapFrameForValue(value, bitmap.frames), &blend);
}

void ISwitchControl::OnMouseDown(int, int, IMouseMod*)
{
  // Steps one frame per press: with 3 frames the value goes 0, 0.5, 1, then back to 0. A single
  // frame toggles between 0 and 1.
  if (bitmap.frames > 1)
    value += 1.0 / (bitmap.frames - 1);
  else
    value += 1.0;
  // The margin above 1 keeps rounding errors in the summed steps from skipping the last frame.
  if (value > 1.001) value = 0.0;
  SetDirty(true);
}

void ISwitchControl::OnMouseDblClick(int x, int y, IMouseMod* mod)
{
  OnMouseDown(x, y, mod);
}

void ISwitchPopUpControl::OnMouseDown(int, int, IMouseMod*)
{
  PromptUserInput();
  SetDirty(true);
}

IKnobControl::IKnobControl(IPlugBase* plug, IRECT rect, int paramIdx, EDirection direction, double gearing)
  : IControl(plug, rect, paramIdx), direction(direction), gearing(gearing)
{}

// The vertical divisor is negative, so dragging up raises the value. On a knob 100 pixels high
// with gearing 4, 20 pixels up add -20 / -100 / 4 = 0.05, or 0.005 with control or shift held.
void IKnobControl::OnMouseDrag(int, int, int dX, int dY, IMouseMod* mod)
{
  const double g = WantsFineSteps(mod) ? gearing * kFineGearingFactor : gearing;
  // A control without extent along its direction cannot be turned.
  if (direction == kVertical && rect.top != rect.bottom)
    value += static_cast<double>(dY) / static_cast<double>(rect.top - rect.bottom) / g;
  else if (direction == kHorizontal && rect.right != rect.left)
    value += static_cast<double>(dX) / static_cast<double>(rect.right - rect.left) / g;
  SetDirty(true);
}

void IKnobControl::OnMouseWheel(int, int, IMouseMod* mod, int d)
{
  value += d * WheelStep(mod);
  SetDirty(true);
}

IFaderControl::IFaderControl(IPlugBase* plug, int x, int y, int len, int paramIdx, IBitmap* bitmap,
                             EDirection direction, bool onlyHandle)
  : IControl(plug, IRECT(), paramIdx), length(len), handle(*bitmap), direction(direction), onlyHandle(onlyHandle)
{
  // The headroom is the handle's size along the track, which the handle's travel has to leave
  // free.
  if (direction == kHorizontal)
  {
    handleHeadroom = handle.width;
    targetRect = IRECT(x, y, x + len, y + handle.height);
  }
  else
  {
    handleHeadroom = handle.height;
    targetRect = IRECT(x, y, x + handle.width, y + len);
  }
  rect = targetRect;
}

void IFaderControl::OnMouseDown(int x, int y, IMouseMod* mod)
{
  if (mod && mod->right)
    PromptUserInput();
  else
    SnapToMouse(x, y);
}

void IFaderControl::OnMouseDrag(int x, int y, int, int, IMouseMod*)
{
  SnapToMouse(x, y);
}

void IFaderControl::OnMouseWheel(int, int, IMouseMod* mod, int d)
{
  value += d * WheelStep(mod);
  SetDirty(true);
}

// Centres the handle on the pointer. With length 100 and a handle of 20, travel is 80 and half is
// 10, so 30 pixels below the top of a vertical fader gives 1 - 20 / 80 = 0.75.
void IFaderControl::SnapToMouse(int x, int y)
{
  const int travel = length - handleHeadroom;
  const int half = handleHeadroom / 2;
  // A handle as long as the track has nowhere to travel: the value stays.
  if (travel != 0)
  {
    if (direction == kVertical)
      value = 1.0 - static_cast<double>(y - rect.top - half) / travel;
    else
      value = static_cast<double>(x - rect.left - half) / travel;
  }
  SetDirty(true);
}

// The reverse of SnapToMouse: in the same example 0.75 puts the handle 80 * 0.25 = 20 pixels down,
// centred at 30. Both must use the same travel, or the handle would drift from the pointer.
IRECT IFaderControl::GetHandleRECT() const
{
  IRECT r(rect.left, rect.top, rect.left + handle.width, rect.top + handle.height);
  const int travel = length - handleHeadroom;
  if (direction == kHorizontal)
  {
    const int offset = static_cast<int>(value * travel);
    r.left += offset;
    r.right += offset;
  }
  else
  {
    const int offset = static_cast<int>(travel * (1.0 - value));
    r.top += offset;
    r.bottom += offset;
  }
  return r;
}

bool IFaderControl::Draw(IGraphics* g)
{
  IRECT r = GetHandleRECT();
  g->DrawBitmap(&handle, &r, 1, &blend);
  return true;
}

// With onlyHandle the hit area moves with the value, and a press on the bare track goes to
// whichever control lies beneath.
bool IFaderControl::IsHit(int x, int y)
{
  if (!onlyHandle) return IControl::IsHit(x, y);
  return GetHandleRECT().Contains(x, y);
}
