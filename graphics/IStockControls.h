#pragma once
// The framework's ready-made controls: a colour panel, a bitmap strip whose frame follows
// the value, switches, a knob turned by dragging and a fader whose handle slides along a
// track. The text label is in ITextControl.h.
#include "IControl.h"

enum EDirection
{
  kVertical = 0,
  kHorizontal = 1
};

// The 1-based frame of an N-frame strip that shows value (frame 1 for a single frame).
int BitmapFrameForValue(double value, int frames);
// One frame of a strip in editor pixels (a strip without frames counts as one frame).
int BitmapFrameWidth(const IBitmap& bitmap);
int BitmapFrameHeight(const IBitmap& bitmap);

class IPanelControl : public IControl
{
public:
  IPanelControl(IPlugBase* plug, IRECT rect, const IColor* color);

  // UI thread. Fills the panel only inside the surface's repaint area.
  bool Draw(IGraphics* g) override;

protected:
  IColor color;
};

class IBitmapControl : public IControl
{
public:
  // The control covers one frame of the strip with its top-left corner at (x, y).
  IBitmapControl(IPlugBase* plug, int x, int y, int paramIdx, IBitmap* bitmap);

  // UI thread.
  bool Draw(IGraphics* g) override;

protected:
  IBitmap bitmap;
};

class ISwitchControl : public IBitmapControl
{
public:
  using IBitmapControl::IBitmapControl;

  // UI thread. A click steps to the next frame, after the last back to the first.
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  // UI thread. Acts as a single click of whatever class the control is.
  void OnMouseDblClick(int x, int y, IMouseMod* mod) override;
};

class ISwitchPopUpControl : public ISwitchControl
{
public:
  using ISwitchControl::ISwitchControl;

  // UI thread. Opens the parameter's prompt, then pushes the value to the plug-in again.
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
};

// A knob without a picture of its own: subclasses draw it.
class IKnobControl : public IControl
{
public:
  IKnobControl(IPlugBase* plug, IRECT rect, int paramIdx, EDirection direction, double gearing);

  // UI thread. Moving by the control's height (or width) changes the value by 1 / gearing,
  // ten times finer with control or shift held.
  void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod) override;
  void OnMouseWheel(int x, int y, IMouseMod* mod, int d) override;

protected:
  EDirection direction;
  double gearing;
};

class IFaderControl : public IControl
{
public:
  // A track of len pixels from (x, y) along direction, as wide as the handle across it.
  IFaderControl(IPlugBase* plug, int x, int y, int len, int paramIdx, IBitmap* bitmap, EDirection direction = kVertical,
                bool onlyHandle = false);

  // UI thread. A right click prompts for a value; any other click moves the handle there.
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod) override;
  void OnMouseWheel(int x, int y, IMouseMod* mod, int d) override;
  bool Draw(IGraphics* g) override;
  bool IsHit(int x, int y) override;
  // UI thread. Puts the handle's centre under the pointer; the top of a vertical track is 1.
  virtual void SnapToMouse(int x, int y);

  // Where the handle is drawn for the current value.
  IRECT GetHandleRECT() const;

protected:
  int length;
  int handleHeadroom;
  IBitmap handle;
  EDirection direction;
  bool onlyHandle;
};
