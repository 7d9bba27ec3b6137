#include "TestEditor.h"

TestEditor::TestEditor(int nParams, int width, int height, const std::string& imageFolder)
  : plug(new TestPlug(nParams)), surface(new TestGraphics(plug.get(), width, height))
{
  surface->SetImageFolder(imageFolder);
}

// Once attached, the plug-in stops the surface's idle thread and deletes the surface.
TestEditor::~TestEditor()
{
  if (!attached) delete surface;
}

void TestEditor::Attach()
{
  plug->AttachGraphics(surface);
  attached = true;
}
