#pragma once
// The editor in an AppKit view hierarchy: a view of the surface's size that drives the
// surface's update tick with a repeating timer, paints through IGraphics::Draw, turns AppKit
// mouse, wheel and key events into the surface's dispatch, answers tooltip queries, takes
// dropped files, and shows the prompts' popup menus and text fields. Beside it, the
// borderless child window that carries it over a Carbon host window, and the menu classes
// and keystroke filter of its prompts.
//
// Surface coordinates run from the top-left with y down; the view's from the bottom-left
// with y up. For a surface H pixels high, a surface rectangle becomes the view rectangle
// (left, H - 1 - bottom, right - left + 1, bottom - top + 1) and a view point p the surface
// point ((int)p.x - 2, H - (int)p.y - 3).
//
// Threads: everything runs on the application's main (user-interface) thread: the events,
// the timer (in the common run-loop modes) and the calls of IGraphicsMac.
#include "AppKit/AppKit.h"
#include "IGraphicsStructs.h"

class IControl;
class IGraphicsMac;
class IParam;
class IPopupMenu;

// A string of UTF-8 text (autoreleased), nil for text that is not UTF-8.
NSString* ToNSString(const char* s);

class IGraphicsCocoa_vQuorlin_rtas : public NSView, public NSToolTipOwner, public NSControlTextEditingDelegate
{
public:
  static IGraphicsCocoa_vQuorlin_rtas* alloc();
  // The plain initialiser: no surface, no timer, the view part not set up.
  IGraphicsCocoa_vQuorlin_rtas* init();
  // Binds the surface, takes its size as the frame and starts the timer at its rate.
  IGraphicsCocoa_vQuorlin_rtas* initWithIGraphics(IGraphicsMac* graphics);

  void killTimer();
  // Ends a text entry and, while bound, closes the surface's view before leaving the
  // superview.
  void removeFromSuperview() override;
  // Replaces the timer by one at the new rate, which the surface keeps.
  void UpdateFPS(int fps);
  void SetWindowTransparency(int alpha);
  void registerToolTip(IRECT* rect);

  // Prompts (the areas already in view coordinates). The menu or submenu in which an item
  // was chosen, its index set, or null.
  IPopupMenu* createIPopupMenu(IPopupMenu* menu, NSRect area);
  void createTextEntry(IControl* control, IParam* param, IText* style, const char* text, NSRect area);
  // Drops the text field without committing it.
  void endUserInput();
  void controlTextDidEndEditing(NSNotification* notification) override;

  BOOL isOpaque() override { return mGraphics ? YES : NO; }
  BOOL acceptsFirstResponder() override { return YES; }
  BOOL acceptsFirstMouse(NSEvent*) override { return YES; }
  void viewDidMoveToWindow() override;
  void drawRect(NSRect rect) override;
  void mouseDown(NSEvent* event) override;
  void mouseUp(NSEvent* event) override;
  void mouseDragged(NSEvent* event) override;
  void rightMouseDown(NSEvent* event) override;
  void rightMouseUp(NSEvent* event) override;
  void rightMouseDragged(NSEvent* event) override;
  void mouseMoved(NSEvent* event) override;
  void scrollWheel(NSEvent* event) override;
  void keyDown(NSEvent* event) override;
  NSString* view_stringForToolTip_point_userData(NSView* view, NSToolTipTag tag, NSPoint point,
                                                 void* userData) override;
  NSDragOperation draggingEntered(NSDraggingInfo* info) override;
  BOOL performDragOperation(NSDraggingInfo* info) override;
  // The timer's action: asks the surface what became dirty and marks it for display.
  void onTimer(NSObject* timer);

  // The surface point of the event, also kept as the position of key events.
  void getMouseXY_x_y(NSEvent* event, int* x, int* y);

  IGraphicsMac* GetGraphics() const { return mGraphics; }
  NSTimer* GetTimer() const { return mTimer; }
  NSTextField* GetTextField() const { return mTextFieldView; }

private:
  IGraphicsCocoa_vQuorlin_rtas() = default;
  NSRect ToViewRect(const IRECT& rect) const;
  // Sends the surface's mouse call for a button event.
  template <class Call>
  void OnMouse(NSEvent* event, bool leftButton, Call call);
  void StartTimer(int fps);

  NSTimer* mTimer = nil;              // held by the run loop while valid
  NSTextField* mTextFieldView = nil;  // one reference of ours
  IControl* mEdControl = nullptr;
  IParam* mEdParam = nullptr;
  int mPrevX = 0, mPrevY = 0;
  IGraphicsMac* mGraphics = nullptr;  // not owned

  friend class IGraphicsMac;
};

// The borderless child window over a host window; it can become the key window.
class CustomCocoaWindow_vQuorlin_rtas : public NSWindow
{
public:
  static CustomCocoaWindow_vQuorlin_rtas* alloc();
  BOOL canBecomeKeyWindow() override { return YES; }

private:
  CustomCocoaWindow_vQuorlin_rtas() = default;
};

// A popup menu built from an IPopupMenu, its items sending OnMenuSelection: to the receiver.
class IGraphicsNSMenu_vQuorlin_rtas : public NSMenu
{
public:
  static IGraphicsNSMenu_vQuorlin_rtas* alloc();
  IGraphicsNSMenu_vQuorlin_rtas* initWithIPopupMenuAndReciever(IPopupMenu* menu, NSView* receiver);
  IPopupMenu* AssociatedIPopupMenu() const { return mIPopupMenu; }

private:
  IGraphicsNSMenu_vQuorlin_rtas() = default;
  IPopupMenu* mIPopupMenu = nullptr;  // not owned
};

// Keeps the item the user chose from a popup menu.
class IGraphicsMenuRcvr_vQuorlin_rtas : public NSView
{
public:
  static IGraphicsMenuRcvr_vQuorlin_rtas* alloc();
  void OnMenuSelection(NSObject* sender);
  NSMenuItem* MenuItem() const { return nsMenuItem; }

private:
  IGraphicsMenuRcvr_vQuorlin_rtas() = default;
  NSMenuItem* nsMenuItem = nil;  // not retained
};

// The keystroke filter of a text entry: accepted characters, a length and a value limit.
class CocoaFormatter_vQuorlin_rtas : public NSFormatter
{
public:
  static CocoaFormatter_vQuorlin_rtas* alloc();
  // Nil accepts every character.
  void setAcceptableCharacterSet(NSCharacterSet* set);
  // 0: no limit.
  void setMaximumLength(int length) { maxLength = length; }
  void setMaximumValue(int value) { maxValue = value; }

  BOOL isPartialStringValid_newEditingString_errorDescription(NSString* partial, NSString** replacement,
                                                              NSString** error) override;
  NSString* stringForObjectValue(NSObject* object) override;
  BOOL getObjectValue_forString_errorDescription(NSObject** object, NSString* string, NSString** error) override;

protected:
  void dealloc() override;

private:
  CocoaFormatter_vQuorlin_rtas() = default;
  NSCharacterSet* filterCharacterSet = nil;
  int maxLength = 0;
  int maxValue = 0;
};
