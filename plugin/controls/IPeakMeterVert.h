#pragma once
// The correlation meter: a vertical red bar from the bottom up to the value, the empty
// space above it in the meter's colour with a blue left edge, a yellow mark at the
// default value and a grey outline just outside the rectangle.
//
// Threads: the audio thread stores the value (one whole 64-bit store, under the core's
// mutex); the UI thread draws it without that mutex, loading it once per draw.
#include "IControl.h"

class IPeakMeterVert : public IControl
{
public:
  static constexpr double kMarkValue = 0.5;

  IPeakMeterVert(IPlugBase* plug, IRECT rect, const IColor& color);

  // UI thread.
  bool Draw(IGraphics* g) override;
  // UI thread. Always true: the meter is repainted on every tick.
  bool IsDirty() override { return true; }

protected:
  IColor color;
};
