#pragma once
// The base of every object on the editor surface. A control has a drawing and a hit
// rectangle, a normalised value in 0..1, an optional bound parameter and a few display
// flags; the surface owns it once attached.
//
// Threads: everything runs on the editor's UI thread, except SetValueFromPlug and the
// SetDirty(false) it triggers, which the audio thread (the meter) and the host's automation
// thread also call under the core's mutex while the UI thread reads without it. So value,
// dirty and redraw are shared values: whole 64-bit and byte-sized atomic stores and loads.
#include "IGraphicsStructs.h"
#include "SharedValue.h"
#include "heapbuf.h"
#include "wdlstring.h"

class IGraphics;
class IPlugBase;
class IParam;
class ITextControl;

// Scale factors every control carries; only SetScaleXY writes them.
class IResize
{
public:
  virtual void SetScaleXY(double x, double y)
  {
    scaleX = x;
    scaleY = y;
  }
  double GetScaleX() const { return scaleX; }
  double GetScaleY() const { return scaleY; }

protected:
  IResize() = default;
  ~IResize() = default;

  double scaleX = 1.0, scaleY = 1.0;
};

constexpr int kDefaultTextEntryLength = 7;

class IControl : public IResize
{
public:
  // A further parameter link of a control.
  struct AuxParam
  {
    double value;
    int paramIdx;
  };

  // A non-negative paramIdx must name an existing parameter of plug.
  IControl(IPlugBase* plug, IRECT rect, int paramIdx = -1, IChannelBlend blend = IChannelBlend());
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  // Virtual operations, in their table order after IResize::SetScaleXY.
  virtual ~IControl();
  virtual void OnMouseDown(int x, int y, IMouseMod* mod);
  virtual void OnMouseUp(int x, int y, IMouseMod* mod);
  virtual void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod);
  virtual void OnMouseDblClick(int x, int y, IMouseMod* mod);
  virtual void OnMouseWheel(int x, int y, IMouseMod* mod, int d);
  virtual bool OnKeyDown(int x, int y, int key);
  virtual void OnMouseOver(int x, int y, IMouseMod* mod);
  virtual void OnMouseOut();
  virtual void OnDrop(const char* path);
  // Draws into the surface's back buffer; returns whether drawing succeeded.
  virtual bool Draw(IGraphics* g) = 0;
  // Audio, automation or UI thread: a value pushed by the plug-in.
  virtual void SetValueFromPlug(double v);
  virtual double GetValueFromPlug();
  virtual void SetValueFromUserInput(double v);
  virtual void SetDefaultValueFromUserInput(double v);
  virtual void SetRECT(IRECT r);
  virtual void TextFromTextEntry(const char* text);
  virtual void Hide(bool hide);
  virtual void Off(bool off);
  virtual void GrayOut(bool gray);
  virtual void MakeTransparent(bool transparent);
  virtual bool IsHit(int x, int y);
  // Clamps the value and marks the control dirty; with push, hands the value to the core.
  virtual void SetDirty(bool push = true);
  virtual void SetClean();
  virtual bool IsDirty();
  virtual void OnGUIIdle();
  virtual void SetAuxParamValueFromPlug(int auxIdx, double v);

  // Asks the user for a new value of the bound parameter, at the control or at r.
  void PromptUserInput();
  void PromptUserInput(IRECT* r);
  // Position in the aux links of the first link to paramIdx, or -1.
  int AuxParamIdx(int paramIdx) const;

  int ParamIdx() const { return paramIdx; }
  IParam* GetParam() const;
  IPlugBase* GetPlug() const { return plug; }
  const IRECT& GetRECT() const { return rect; }
  const IRECT& GetTargetRECT() const { return targetRect; }
  void SetTargetRECT(IRECT r) { targetRect = r; }
  double GetValue() const { return value; }
  double GetDefaultValue() const { return defaultValue; }
  IText* GetText() { return &text; }
  void SetText(const IText& style) { text = style; }
  int GetTextEntryLength() const { return textEntryLength; }
  void SetTextEntryLength(int length) { textEntryLength = length; }
  const IChannelBlend& GetBlend() const { return blend; }
  bool IsHidden() const { return hidden; }
  bool IsOff() const { return off; }
  bool IsGrayed() const { return grayed; }
  bool IsRedrawPending() const { return redraw; }
  void SetRedraw() { redraw = true; }
  bool IsPromptDisabled() const { return disablePrompt; }
  void DisablePrompt(bool disable) { disablePrompt = disable; }
  bool GetDblAsSingleClick() const { return dblAsSingleClick; }
  bool GetMouseOverWhenGrayed() const { return mouseOverWhenGrayed; }
  // Text controls that show the bound parameter's value and name; not owned.
  void SetValueDisplayControl(ITextControl* control) { valueDisplay = control; }
  void SetNameDisplayControl(ITextControl* control) { nameDisplay = control; }
  const char* GetTooltip() const { return tooltip.Get(); }

protected:
  void OpenPrompt(IParam* param, IRECT* area);
  void UpdateLinkedDisplays(IParam* param);

  int textEntryLength = kDefaultTextEntryLength;
  IText text;
  IPlugBase* plug;
  IRECT rect;
  IRECT targetRect;
  int paramIdx;
  WDL_TypedBuf<AuxParam> auxParams;
  SharedValue<double> value{0.0};
  double defaultValue = -1.0;  // negative: none
  double clampLo = 0.0, clampHi = 1.0;
  SharedValue<bool> dirty{true};
  bool hidden = false;
  bool off = false;
  bool grayed = false;
  SharedValue<bool> redraw{false};
  bool disablePrompt = true;
  bool dblAsSingleClick = false;
  bool mouseOverWhenGrayed = false;
  IChannelBlend blend;
  ITextControl* valueDisplay = nullptr;
  ITextControl* nameDisplay = nullptr;
  WDL_String tooltip;
};
