// The module of the test bundle: something to load, so that its bundle can be found, and a
// caller of the platform from inside a loaded module, so that a test can tell the module
// and the program share one window system.
#include "Carbon/Carbon.h"

extern "C" CGrafPtr MacTestBundlePortOf(WindowRef window)
{
  return GetWindowPort(window);
}
