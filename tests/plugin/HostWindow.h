#pragma once
// The window system's side of the plug-in's editor tests: a host window with the editor open
// in it, the loop's ticks and what the scripted user was shown.
#include <string>
#include <vector>

class IGraphics;

// A host window of the editor's size on the stepped clock, the editor opened in it as the
// editor bridge opens it; closed and disposed when the object goes.
class HostWindow
{
public:
  explicit HostWindow(IGraphics* editor);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  long Paints() const;
  // Runs the event loop for one timer interval of the editor.
  static void Tick();
  static long ThreadViolations();

private:
  IGraphics* editor;
  void* window;
};

// The alerts the scripted user was shown, and forgetting them.
struct ShownAlert
{
  std::string header;
  std::string message;
  bool hasAlternateButton;
};
std::vector<ShownAlert> ShownAlerts();
void ResetScriptedUser();
