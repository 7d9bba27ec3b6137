/*
 * Turns description texts into placed views and passes port changes and draw requests down from
 * the root. The root handles a call itself first, then hands it to its views in the order they
 * were added, so later views draw over earlier ones.
 */
#include "CPlugInView.h"

#include "ViewFactory.h"

#include <cstring>

void CPlugInView::SetBounds(int x, int y, int width, int height)
{
  bounds.left = static_cast<int16_t>(x);
  bounds.top = static_cast<int16_t>(y);
  bounds.right = static_cast<int16_t>(x + width);
  bounds.bottom = static_cast<int16_t>(y + height);
}

void CPlugInView::BindToPort(CGrafPtr boundPort)
{
  port = boundPort;
  // A null port leaves the flag as it was, since DrawTree also tests the port; a real port
  // overrides an earlier SetEnable(false).
  if (port) enabled = true;
}

void CPlugInView::DrawTree(Rect* area)
{
  if (port && enabled) DrawContents(area);
}

CPlugInView* CNoResourceView::AddView2(const char* description, int x, int y, int width, int height, bool)
{
  std::unique_ptr<CPlugInView> view(ViewFactory::Instance().Create(ViewTypeOfDescription(description)));
  if (!view) return nullptr;
  view->SetBounds(x, y, width, height);
  // A view added after the root was bound would otherwise stay undrawn until the next BindToPort.
  view->BindToPort(GetBoundPort());
  views.push_back(std::move(view));
  return views.back().get();
}

CPlugInView* CNoResourceView::GetView(int index) const
{
  if (index < 0 || index >= NumViews()) return nullptr;
  return views[static_cast<size_t>(index)].get();
}

void CNoResourceView::BindToPort(CGrafPtr boundPort)
{
  CCustomView::BindToPort(boundPort);
  for (const auto& view : views) view->BindToPort(boundPort);
}

void CNoResourceView::DrawTree(Rect* area)
{
  CCustomView::DrawTree(area);
  for (const auto& view : views) view->DrawTree(area);
}

std::string ViewTypeOfDescription(const char* description)
{
  if (!description || description[0] != '!') return std::string();
  const char* name = description + 1;
  const char* end = std::strchr(name, '[');
  return end ? std::string(name, end) : std::string(name);
}
