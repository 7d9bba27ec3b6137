#pragma once
// The adapter's view in the host's view tree: it passes the host's draw requests to the
// editor interface it is bound to. Owns nothing.
#include "CPlugInView.h"

class EditorInterface;

class IPlugDigiView : public CCustomView
{
public:
  // Host UI thread: with an editor interface, asks it to draw; without one, nothing.
  void DrawContents(Rect* rect) override;
  virtual void SetCustomUI(EditorInterface* ui) { customUI = ui; }
  EditorInterface* GetCustomUI() const { return customUI; }

private:
  EditorInterface* customUI = nullptr;
};

// The view creator registered under "IPlugDigiView": a view without editor interface.
CPlugInView* CreateIPlugDigiView();
