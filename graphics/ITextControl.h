#pragma once
// A text label drawn in the control's text style.
//
// Threads: the text is replaced on the UI thread and, for a fader's read-out, on the
// host's automation thread, while the UI thread draws it. Both sides take textMutex (the
// audio thread never does); Draw works on its own copy, so no draw reads storage that a
// replacement releases.
#include <mutex>

#include "IControl.h"
#include "wdlstring.h"

class ITextControl : public IControl
{
public:
  ITextControl(IPlugBase* plug, IRECT rect, IText* text, const char* str = "");

  // UI thread. An empty text draws nothing.
  bool Draw(IGraphics* g) override;

  // UI or automation thread. Replaces the text when it differs and marks the control dirty
  // without pushing anything to the plug-in.
  void SetTextFromPlug(const char* text);
  // Any thread: a copy of the text shown.
  WDL_String GetTextCopy() const;

protected:
  mutable std::mutex textMutex;
  WDL_String str;

private:
  WDL_String drawCopy;  // UI thread only
};
