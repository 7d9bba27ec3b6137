#pragma once
// The editor in a Carbon window of the host: a user pane of the editor's size, event
// handlers on the pane (paint) and on the window (mouse, wheel, keys, deactivation) that
// turn Carbon events into calls of the surface, and an event-loop timer at the surface's
// frame rate that asks the surface what has become dirty and has that area repainted.
// Popup menus and the in-place text field of prompts live here too.
//
// Threads: all of it runs on the host's user-interface thread, from the main event loop.
#include "IGraphicsStructs.h"
#include "Carbon/Carbon.h"

class IControl;
class IGraphicsMac;
class IParam;
class IPopupMenu;

class IGraphicsCarbon
{
public:
  // UI thread (IGraphicsMac::OpenWindow): builds the pane in the window, embeds it under
  // the parent control (or the window's content) and starts the handlers and the timer.
  IGraphicsCarbon(IGraphicsMac* graphicsMac, WindowRef window, ControlRef parentControl, short leftOffset,
                  short topOffset);
  // Drops an open text field without committing it, hides a help tag and removes the
  // timer and both handlers; the pane stays in the window.
  ~IGraphicsCarbon();
  IGraphicsCarbon(const IGraphicsCarbon&) = delete;
  IGraphicsCarbon& operator=(const IGraphicsCarbon&) = delete;

  ControlRef GetView() const { return view; }
  CGContextRef GetCGContext() const { return context; }
  bool IsComposited() const { return isComposited; }
  bool Resize(int width, int height);

  // Menus: the menu in which an item was chosen, with its index set, or null.
  IPopupMenu* CreateIPopupMenu(IPopupMenu* menu, IRECT* rect);
  // Opens a text field over rect (editor pixels) in a window with compositing.
  void CreateTextEntry(IControl* control, IText* text, IRECT* rect, const char* str, IParam* param);
  // Closes the text field; when committing, its text goes to the prompt's receiver.
  void EndUserInput(bool commit);
  // The open text field, or null.
  ControlRef GetTextEntryView() const { return textEntryView; }

  // Event-loop callbacks.
  static OSStatus MainEventHandler(EventHandlerCallRef handlerCall, EventRef event, void* userData);
  static OSStatus TextEntryHandler(EventHandlerCallRef handlerCall, EventRef event, void* userData);
  static void TimerHandler(EventLoopTimerRef timer, void* userData);

private:
  // The menu tree of a popup, or null; the caller releases the reference.
  MenuRef CreateMenu(IPopupMenu* menu);

  OSStatus OnDraw(EventRef event);
  OSStatus OnMouse(EventHandlerCallRef handlerCall, EventRef event);
  OSStatus OnMouseDown(EventHandlerCallRef handlerCall, EventRef event, int x, int y, IMouseMod* mod);
  OSStatus OnWheel(EventRef event, int x, int y, IMouseMod* mod);
  OSStatus OnKeyDown(EventRef event);
  OSStatus OnWindowDeactivated(EventRef event);
  void OnTimer();
  // The mouse position in editor pixels and the modifiers of a mouse event.
  void MousePosition(EventRef event, int* x, int* y);
  static IMouseMod MouseModifiers(EventRef event);
  void UpdateHelpTagTarget();
  void CountDownHelpTag();
  void HideHelpTag();
  void ShowHelpTag();
  // Hands the field's text to the prompt's receiver.
  void CommitTextEntry();
  // Takes the field out of the pane and disposes of it.
  void DisposeTextField();

  IGraphicsMac* graphicsMac;  // not owned
  bool isComposited = false;
  WindowRef window;  // the host's, not owned
  ControlRef view = nullptr;
  EventLoopTimerRef timer = nullptr;
  EventHandlerRef controlHandler = nullptr;
  EventHandlerRef windowHandler = nullptr;
  EventHandlerRef textEntryHandler = nullptr;
  CGContextRef context = nullptr;
  ControlRef textEntryView = nullptr;
  IControl* editedControl = nullptr;  // not owned
  IParam* editedParam = nullptr;      // not owned
  int prevX = 0, prevY = 0;
  short leftOffset, topOffset;
  bool tagShown = false;
  int tagControl = -1;
  int tagCountdown = 0;
  const char* tagText = nullptr;  // the control's, not owned
};
