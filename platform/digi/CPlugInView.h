#pragma once
// The host's view tree of a process: views placed in the process's window area, a root
// view without resources that owns the views added to it, enabling, and the window port
// the tree is bound to while the host shows it. All on the host's user-interface thread.
#include "FicTypes.h"

#include <memory>
#include <string>
#include <vector>

class CPlugInView
{
public:
  CPlugInView() = default;
  virtual ~CPlugInView() = default;
  CPlugInView(const CPlugInView&) = delete;
  CPlugInView& operator=(const CPlugInView&) = delete;

  // The library's drawing call, with the view's port focused. Host UI thread.
  virtual void DrawContents(Rect*) {}

  void SetEnable(bool enable) { enabled = enable; }
  bool IsEnabled() const { return enabled; }

  // The library binds a view to the port of the window it is shown in, which enables
  // it, and unbinds it (null) when the window is taken away.
  virtual void BindToPort(CGrafPtr port);
  CGrafPtr GetBoundPort() const { return port; }
  // The library's drawing of a tree: a view bound to a port and enabled draws the area
  // (into its bound port).
  virtual void DrawTree(Rect* area);

  void SetBounds(int x, int y, int width, int height);
  const Rect& GetBounds() const { return bounds; }

private:
  Rect bounds{};
  bool enabled = true;
  CGrafPtr port = nullptr;
};

class CCustomView : public CPlugInView
{};

// A root view made without a resource description: sized by SetSize, its views added
// from description texts of the form "!<view type>[<arguments>]".
class CNoResourceView : public CCustomView
{
public:
  void SetSize(int width, int height) { SetBounds(0, 0, width, height); }

  // Makes the view the description names through the view factory, places it and
  // keeps it; null when the description does not parse or names no registered type.
  CPlugInView* AddView2(const char* description, int x, int y, int width, int height, bool framed);

  int NumViews() const { return static_cast<int>(views.size()); }
  CPlugInView* GetView(int index) const;

  // The root and every view added to it.
  void BindToPort(CGrafPtr port) override;
  void DrawTree(Rect* area) override;

private:
  std::vector<std::unique_ptr<CPlugInView>> views;
};

// The view type a description names: the text between "!" and "[" (or the end);
// empty when the description does not start with "!".
std::string ViewTypeOfDescription(const char* description);
