#pragma once
// The view tree of a window (HIView and the Control Manager: a control is a view). Every
// window has a root control; a composited window also has a content view under the root
// (kHIViewWindowContentID) that covers the content area. A view's frame is in its
// superview's coordinates (points, origin top-left, y down); its bounds start at (0, 0).
// Views are drawn parent first, subviews in the order they were added. Paints: a draw
// event ('cntl' 4) goes to each visible view that meets the area to paint, with its
// '----' control and, in a composited window, 'cntx' (a context in the view's coordinates,
// CGContext.h) and 'rgnh' (the area in the view's coordinates); in a window without
// compositing, 'graf' (the window's port). UI thread.
#include "Carbon/MacWindows.h"
#include "CoreFoundation/CFString.h"
#include "CoreGraphics/CGGeometry.h"

struct OpaqueControlRef;
typedef OpaqueControlRef* ControlRef;
typedef ControlRef HIViewRef;
typedef CGRect HIRect;
typedef CGPoint HIPoint;
typedef CGSize HISize;
typedef SInt16 ControlPartCode;
typedef ControlPartCode ControlFocusPart;
typedef OSType HIViewFeatures;

struct HIViewID
{
  OSType signature;
  SInt32 id;
};
typedef HIViewID ControlID;

// The content view of a composited window.
extern const HIViewID kHIViewWindowContentID;

enum : ControlPartCode
{
  kControlNoPart = 0,
  kControlEntireControl = 0,
  kControlEditTextPart = 5,
  kControlFocusNoPart = 0,
  kControlFocusNextPart = -1,
  kControlFocusPrevPart = -2
};

// User-pane feature bits.
enum : UInt32
{
  kControlSupportsEmbedding = 1u << 1,
  kControlSupportsFocus = 1u << 2,
  kControlWantsActivate = 1u << 4,
  kControlHandlesTracking = 1u << 5,
  kControlGetsFocusOnClick = 1u << 8,
  kControlHasSpecialBackground = 1u << 0,
  kHIViewFeatureIsOpaque = 1u << 25,
  kHIViewFeatureDoesNotUseSpecialParts = 1u << 28
};

// Control data tags.
enum : ResType
{
  kControlEditTextCFStringTag = MacFourCC("cfst"),    // CFStringRef; Get gives a new reference
  kControlEditTextSelectionTag = MacFourCC("sele"),   // ControlEditTextSelectionRec
  kControlEditTextTextTag = MacFourCC("text"),        // bytes in Mac Roman, no terminator
  kControlEditTextSingleLineTag = MacFourCC("sglc"),  // Boolean
  kControlEditTextPasswordTag = MacFourCC("pass"),    // CFStringRef of a password field
  kControlFontStyleTag = MacFourCC("font")            // ControlFontStyleRec
};

struct ControlEditTextSelectionRec
{
  SInt16 selStart;
  SInt16 selEnd;
};

enum : SInt16
{
  kControlUseFontMask = 0x0001,
  kControlUseFaceMask = 0x0002,
  kControlUseSizeMask = 0x0004,
  kControlUseForeColorMask = 0x0008,
  kControlUseBackColorMask = 0x0010,
  kControlUseModeMask = 0x0020,
  kControlUseJustMask = 0x0040
};

enum : SInt16
{
  teFlushDefault = 0,
  teCenter = 1,
  teFlushRight = -1,
  teFlushLeft = -2
};

// 24 bytes.
struct ControlFontStyleRec
{
  SInt16 flags;
  SInt16 font;
  SInt16 size;
  SInt16 style;
  SInt16 mode;
  SInt16 just;
  RGBColor foreColor;
  RGBColor backColor;
};

// Controls made with a window start in the window's root control (made when missing).
OSStatus CreateRootControl(WindowRef window, ControlRef* root);
OSStatus GetRootControl(WindowRef window, ControlRef* root);
OSStatus CreateUserPaneControl(WindowRef window, const Rect* bounds, UInt32 features, ControlRef* control);
// A Unicode edit-text field: its text, selection (UTF-16 units), single-line flag and font
// style are control data (above). Keys its handler chain leaves unhandled edit it as the
// platform's field does: characters replace the selection, backspace (8) and delete (127)
// remove, the arrows (key codes 123 to 126) move the caret. With a null window the field
// belongs to no window until it is added to a view.
OSStatus CreateEditUnicodeTextControl(WindowRef window, const Rect* bounds, CFStringRef text, Boolean isPassword,
                                      const ControlFontStyleRec* style, ControlRef* control);
// Disposes the control and its subviews (taking them out of their superview). A window owns
// its controls and disposes those left at DisposeWindow.
void DisposeControl(ControlRef control);

WindowRef GetControlOwner(ControlRef control);
WindowRef HIViewGetWindow(HIViewRef view);
EventTargetRef GetControlEventTarget(ControlRef control);
OSStatus SetControlID(ControlRef control, const ControlID* id);
OSStatus GetControlID(ControlRef control, ControlID* id);

OSStatus SetControlData(ControlRef control, ControlPartCode part, ResType tag, Size size, const void* data);
OSStatus GetControlData(ControlRef control, ControlPartCode part, ResType tag, Size bufferSize, void* buffer,
                        Size* actualSize);
OSStatus GetControlDataSize(ControlRef control, ControlPartCode part, ResType tag, Size* size);

// Tree.
HIViewRef HIViewGetRoot(WindowRef window);
OSStatus HIViewAddSubview(HIViewRef parent, HIViewRef child);
OSStatus HIViewRemoveFromSuperview(HIViewRef view);
HIViewRef HIViewGetSuperview(HIViewRef view);
HIViewRef HIViewGetFirstSubview(HIViewRef view);
HIViewRef HIViewGetNextView(HIViewRef view);
OSStatus EmbedControl(ControlRef control, ControlRef container);
OSStatus HIViewFindByID(HIViewRef startView, HIViewID id, HIViewRef* outView);

// Geometry.
OSStatus SizeControl(ControlRef control, SInt16 width, SInt16 height);
OSStatus MoveControl(ControlRef control, SInt16 h, SInt16 v);
OSStatus HIViewSetFrame(HIViewRef view, const HIRect* frame);
OSStatus HIViewGetFrame(HIViewRef view, HIRect* frame);
OSStatus HIViewGetBounds(HIViewRef view, HIRect* bounds);
Rect* GetControlBounds(ControlRef control, Rect* bounds);

// Coordinate spaces for HIPointConvert / HIRectConvert: a view (the object is the view), the
// window's structure (the object is the window), screen points or pixels (no object).
typedef UInt32 HICoordinateSpace;
enum : HICoordinateSpace
{
  kHICoordSpace72DPIGlobal = 1,
  kHICoordSpaceScreenPixel = 2,
  kHICoordSpaceWindow = 3,
  kHICoordSpaceView = 4
};
void HIPointConvert(HIPoint* point, HICoordinateSpace sourceSpace, void* sourceObject, HICoordinateSpace destSpace,
                    void* destObject);
void HIRectConvert(HIRect* rect, HICoordinateSpace sourceSpace, void* sourceObject, HICoordinateSpace destSpace,
                   void* destObject);
// Between views of one window; a null view is the window's root.
OSStatus HIViewConvertPoint(HIPoint* point, HIViewRef source, HIViewRef dest);
OSStatus HIViewConvertRect(HIRect* rect, HIViewRef source, HIViewRef dest);

// Visibility and display.
OSStatus HIViewSetVisible(HIViewRef view, Boolean visible);
Boolean HIViewIsVisible(HIViewRef view);
OSStatus SetControlVisibility(ControlRef control, Boolean visible, Boolean draw);
Boolean IsControlVisible(ControlRef control);
// The rectangle (view coordinates) joins the window's area to paint at the next loop pass;
// false takes nothing away (the area only grows until painted).
OSStatus HIViewSetNeedsDisplayInRect(HIViewRef view, const HIRect* rect, Boolean needsDisplay);
OSStatus HIViewSetNeedsDisplay(HIViewRef view, Boolean needsDisplay);
// Draws the window's visible controls at once (windows without compositing); the region,
// when given, limits them to those that meet it (content coordinates).
void UpdateControls(WindowRef window, RgnHandle updateRegion);
void DrawOneControl(ControlRef control);

// The deepest visible subview of the view under the event's 'wmou' location (the view
// itself when no subview is hit); errUnknownControl (and null) when the point is outside it.
OSStatus HIViewGetViewForMouseEvent(HIViewRef view, EventRef event, HIViewRef* outView);
OSStatus HIViewGetSubviewHit(HIViewRef view, const HIPoint* point, Boolean deep, HIViewRef* outView);

// Keyboard focus: one control per window.
OSStatus HIViewAdvanceFocus(HIViewRef rootForFocus, EventModifiers modifiers);
OSStatus SetKeyboardFocus(WindowRef window, ControlRef control, ControlFocusPart part);
OSStatus GetKeyboardFocus(WindowRef window, ControlRef* control);
OSStatus ClearKeyboardFocus(WindowRef window);
