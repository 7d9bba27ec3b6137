#pragma once
// A test plug-in with its test surface, for suites that build an editor: controls are
// attached to the surface first, then Attach hands the surface to the plug-in as the
// editor does (back buffer made, every parameter pushed into the controls); from then on
// the plug-in owns it. The plug-in's parameters are set up by the caller through GetParam.
#include <memory>
#include <string>

#include "TestGraphics.h"
#include "TestPlug.h"

class TestEditor
{
public:
  TestEditor(int nParams, int width, int height, const std::string& imageFolder = ".");
  ~TestEditor();
  TestEditor(const TestEditor&) = delete;
  TestEditor& operator=(const TestEditor&) = delete;

  void Attach();

  std::unique_ptr<TestPlug> plug;
  TestGraphics* surface;

private:
  bool attached = false;
};
