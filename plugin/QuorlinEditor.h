#pragma once
// The plug-in's editor layout: on a 312 x 296 surface, the background, the four images,
// the mode switch, three knobs, the fader with its read-out, the texts and the correlation
// meter, attached in that order so that their indexes are fixed (the meter is control 10).
// The plug-in lays out its own surface with it; tests lay out theirs the same way.
class IGraphics;
class IPlugBase;

namespace QuorlinEditor
{
// The controls the plug-in and its tests look up by index.
struct Indexes
{
  int readout = -1;
  int fader = -1;
  int meter = -1;
};

// UI thread, inside the plug-in's constructor, before the surface is attached to the core.
// The controls are bound to the plug-in's parameters "Dry", "Wet", "Threshold",
// "Sonification Type" and "Decay" by their indexes.
Indexes LayOut(IGraphics& surface, IPlugBase* plug);
}  // namespace QuorlinEditor
