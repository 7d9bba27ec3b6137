// The view tree of a window: roots and content views, embedding rules, look-up by
// identifier, frames and coordinate conversion, the view under the mouse, focus order, and
// window bounds.
#include "MacPlatformFixture.h"

namespace
{

class ViewTreeTest : public MacPlatformFixture
{};

TEST_F(ViewTreeTest, ACompositedWindowHasARootAndAContentViewAndOneWithoutCompositingNeither)
{
  WindowRef composited = MakeWindow(50, 40);
  WindowAttributes attributes = 0;
  GetWindowAttributes(composited, &attributes);
  EXPECT_NE(0u, attributes & kWindowCompositingAttribute);
  HIViewRef content = nullptr;
  ASSERT_EQ(noErr, HIViewFindByID(HIViewGetRoot(composited), kHIViewWindowContentID, &content));
  HIRect frame;
  HIViewGetFrame(content, &frame);
  EXPECT_DOUBLE_EQ(50, frame.size.width);
  EXPECT_DOUBLE_EQ(40, frame.size.height);

  // The last argument turns compositing off; such a window starts without a root control and needs
  // one made explicitly.
  WindowRef plain = MakeWindow(50, 40, false);
  GetWindowAttributes(plain, &attributes);
  EXPECT_EQ(0u, attributes & kWindowCompositingAttribute);
  ControlRef root = nullptr;
  EXPECT_EQ(errNoRootControl, GetRootControl(plain, &root));
  EXPECT_EQ(noErr, CreateRootControl(plain, &root));
  ControlRef again = nullptr;
  // The second attempt fails but still hands back the existing root.
  EXPECT_EQ(errRootAlreadyExists, CreateRootControl(plain, &again));
  EXPECT_EQ(root, again);
}

TEST_F(ViewTreeTest, EmbeddingRefusesLoopsRootsAndPanesThatDoNotEmbed)
{
  WindowRef window = MakeWindow(50, 40);
  ControlRef outer = AddPane(window, 0, 0, 30, 30);
  const Rect bounds{0, 0, 10, 10};
  ControlRef inner = nullptr;
  // Feature bits of 0 make a pane that can be embedded but cannot embed others.
  CreateUserPaneControl(window, &bounds, 0, &inner);
  // EmbedControl takes the child first and the new parent second; HIViewAddSubview below takes
  // them the other way round.
  EXPECT_EQ(noErr, EmbedControl(inner, outer));
  EXPECT_EQ(outer, HIViewGetSuperview(inner));
  // The inner pane does not embed either, yet the error names the loop.
  EXPECT_EQ(errCantEmbedIntoSelf, HIViewAddSubview(inner, outer));
  EXPECT_EQ(errCantEmbedRoot, HIViewAddSubview(outer, HIViewGetRoot(window)));
  ControlRef leaf = nullptr;
  CreateUserPaneControl(window, &bounds, 0, &leaf);
  EXPECT_EQ(errControlIsNotEmbedder, EmbedControl(leaf, inner));
}

TEST_F(ViewTreeTest, ViewsAreFoundByIdentifierAmongTheDescendants)
{
  WindowRef window = MakeWindow(50, 40);
  ControlRef pane = AddPane(window, 0, 0, 30, 30);
  const ControlID id{MacFourCC("test"), 7};
  SetControlID(pane, &id);
  HIViewRef found = nullptr;
  EXPECT_EQ(noErr, HIViewFindByID(HIViewGetRoot(window), id, &found));
  EXPECT_EQ(pane, found);
  // The pane carries the identifier itself, but a search begins with the children of the view it
  // is given.
  EXPECT_EQ(errUnknownControl, HIViewFindByID(pane, id, &found)) << "the start view itself is not searched";
}

TEST_F(ViewTreeTest, TheViewUnderTheMouseIsTheDeepestVisibleOneBelowTheTitleBar)
{
  WindowRef window = MakeWindow(100, 100);
  ControlRef pane = AddPane(window, 10, 20, 50, 50);
  // A Rect lists top, left, bottom, right, in the pane's coordinates. With the pane at (10, 20) in
  // the content, the inner one covers x 15 to 25 and y 25 to 35.
  const Rect innerBounds{5, 5, 15, 15};
  ControlRef inner = nullptr;
  CreateUserPaneControl(nullptr, &innerBounds, 0, &inner);
  HIViewAddSubview(pane, inner);
  // The inner pane was created without a window and takes the pane's window when it is added.
  EXPECT_EQ(window, GetControlOwner(inner));

  EventRef event = nullptr;
  CreateEvent(nullptr, kEventClassMouse, kEventMouseDown, 0, kEventAttributeNone, &event);
  auto hitAt = [&](CGFloat x, CGFloat y) {
    // The mouse location counts from the top of the window's frame, so the 22 points of the title
    // bar are added to content coordinates.
    const HIPoint where{x, y + 22};
    SetEventParameter(event, kEventParamWindowMouseLocation, typeHIPoint, sizeof(where), &where);
    HIViewRef hit = nullptr;
    HIViewGetViewForMouseEvent(pane, event, &hit);
    return hit;
  };
  // The point lies 1 inside the inner pane's left and top edges.
  EXPECT_EQ(inner, hitAt(16, 26));
  // The left and top edges belong to a view, so its corner hits while one point further left,
  // below, does not.
  EXPECT_EQ(pane, hitAt(10, 20));
  EXPECT_EQ(nullptr, hitAt(9, 20));
  HIViewSetVisible(inner, false);
  // A hidden view lets the hit fall through to the one behind it.
  EXPECT_EQ(pane, hitAt(16, 26));
  ReleaseEvent(event);
}

TEST_F(ViewTreeTest, ViewPointsConvertToWindowAndScreenPixels)
{
  macos::WindowDescription description;
  description.left = 100;
  description.top = 200;
  description.width = 80;
  description.height = 60;
  description.backingScale = 2.0;
  WindowRef window = macos::CreateHostWindow(description);
  windows.push_back(window);
  ControlRef pane = AddPane(window, 10, 5, 30, 30);
  HIPoint point{1, 2};
  // The point (1, 2) in a pane at (10, 5) becomes (11, 7) in the content; the title bar then adds
  // 22 to y.
  HIPointConvert(&point, kHICoordSpaceView, pane, kHICoordSpaceWindow, window);
  EXPECT_DOUBLE_EQ(11, point.x);
  EXPECT_DOUBLE_EQ(7 + 22, point.y) << "the window's space includes the title bar";
  HIRect rect = CGRectMake(1, 2, 1, 1);
  HIRectConvert(&rect, kHICoordSpaceView, pane, kHICoordSpaceScreenPixel, nullptr);
  // Screen pixels are points times the backing scale: (100 + 10 + 1) * 2 = 222 and (200 + 5 + 2) *
  // 2 = 414. No title bar is added, because the description's left and top place the content.
  EXPECT_DOUBLE_EQ((100 + 10 + 1) * 2, rect.origin.x);
  EXPECT_DOUBLE_EQ((200 + 5 + 2) * 2, rect.origin.y);
  EXPECT_DOUBLE_EQ(2, rect.size.width);
  // The way back halves first and then takes the offsets off: 222 / 2 - 110 = 1 and 414 / 2 - 205
  // = 2.
  HIRectConvert(&rect, kHICoordSpaceScreenPixel, nullptr, kHICoordSpaceView, pane);
  EXPECT_DOUBLE_EQ(1, rect.origin.x);
  EXPECT_DOUBLE_EQ(2, rect.origin.y);
}

TEST_F(ViewTreeTest, SizeAndFrameChangeWhatIsPaintedAndHit)
{
  WindowRef window = MakeWindow(100, 100);
  ControlRef pane = AddPane(window, 0, 0, 10, 10);
  SizeControl(pane, 40, 30);
  HIRect frame;
  HIViewGetFrame(pane, &frame);
  EXPECT_DOUBLE_EQ(40, frame.size.width);
  EXPECT_DOUBLE_EQ(30, frame.size.height);
  // CGRectMake takes x, y, width, height, while the Rect read below holds edges: bottom is 6 + 8 =
  // 14 and right is 5 + 7 = 12.
  const HIRect moved = CGRectMake(5, 6, 7, 8);
  HIViewSetFrame(pane, &moved);
  Rect bounds;
  GetControlBounds(pane, &bounds);
  EXPECT_EQ(6, bounds.top);
  EXPECT_EQ(5, bounds.left);
  EXPECT_EQ(14, bounds.bottom);
  EXPECT_EQ(12, bounds.right);
  // A negative width is refused with an error and not turned round.
  const HIRect negative = CGRectMake(0, 0, -1, 5);
  EXPECT_EQ(paramErr, HIViewSetFrame(pane, &negative));
}

TEST_F(ViewTreeTest, FocusAdvancesThroughFocusableViewsAndLeavesARemovedOne)
{
  WindowRef window = MakeWindow(100, 100);
  ControlRef pane = AddPane(window, 0, 0, 100, 100);
  const Rect first{0, 0, 10, 50};
  const Rect second{20, 0, 30, 50};
  ControlRef a = nullptr;
  ControlRef b = nullptr;
  CreateEditUnicodeTextControl(nullptr, &first, nullptr, false, nullptr, &a);
  CreateEditUnicodeTextControl(nullptr, &second, nullptr, false, nullptr, &b);
  // Both fields are made without a window and join it here; the order of adding is the order in
  // which focus visits them.
  HIViewAddSubview(pane, a);
  HIViewAddSubview(pane, b);
  ControlRef focus = nullptr;
  // With nothing focused yet, advancing starts at the first view that can take focus. A parent
  // comes before its children, which gives pane, a, b.
  HIViewAdvanceFocus(HIViewGetRoot(window), 0);
  GetKeyboardFocus(window, &focus);
  EXPECT_EQ(pane, focus) << "the pane supports focus and comes first";
  HIViewAdvanceFocus(HIViewGetRoot(window), 0);
  GetKeyboardFocus(window, &focus);
  EXPECT_EQ(a, focus);
  HIViewAdvanceFocus(HIViewGetRoot(window), 0);
  GetKeyboardFocus(window, &focus);
  EXPECT_EQ(b, focus);
  // Removing the focused view clears the focus; it does not pass to a neighbour.
  HIViewRemoveFromSuperview(b);
  GetKeyboardFocus(window, &focus);
  EXPECT_EQ(nullptr, focus);
  EXPECT_EQ(errControlHiddenOrDisabled, SetKeyboardFocus(window, b, kControlEditTextPart))
      << "a view out of the window's tree takes no focus";
}

TEST_F(ViewTreeTest, ResizingTheContentGivesNewPixelsAndRepaintsEverything)
{
  WindowRef window = MakeWindow(10, 10, true, 2.0);
  Rect content;
  GetWindowBounds(window, kWindowContentRgn, &content);
  Rect structure;
  GetWindowBounds(window, kWindowStructureRgn, &structure);
  // The structure region includes the title bar, so it starts 22 points above the content.
  EXPECT_EQ(content.top - 22, structure.top);
  // Only the right edge moves: the content becomes 30 points wide and keeps its height. The sum is
  // an int, hence the cast back to the Rect's 16-bit field.
  content.right = static_cast<SInt16>(content.left + 30);
  ASSERT_EQ(noErr, SetWindowBounds(window, kWindowContentRgn, &content));
  // The new width of 30 points at scale 2 gives 60 pixels, and they are there before the loop has
  // run.
  EXPECT_EQ(60, macos::GetWindowPixels(window).width);
  HIRect frame;
  HIViewGetFrame(HIViewGetRoot(window), &frame);
  EXPECT_DOUBLE_EQ(30, frame.size.width);
  // The count is taken after the resize and before the loop runs, so the one paint that follows is
  // the repaint the resize asked for.
  const long paints = macos::PaintCount(window);
  macos::RunUntilIdle();
  EXPECT_EQ(paints + 1, macos::PaintCount(window));
}

}  // namespace
