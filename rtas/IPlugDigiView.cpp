/*
 * Forwards the host's draw rectangle to the bound editor interface, if there is one.
 */
#include "IPlugDigiView.h"

#include "EditorInterface.h"

void IPlugDigiView::DrawContents(Rect* rect)
{
  if (customUI && rect) customUI->Draw(rect->left, rect->top, rect->right, rect->bottom);
}

CPlugInView* CreateIPlugDigiView()
{
  return new IPlugDigiView;
}
