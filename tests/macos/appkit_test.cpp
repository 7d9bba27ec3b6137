// AppKit and Foundation: reference counts of windows, views and collections, windows on
// Carbon windows that paint their views into their pixels and turn the loop's Carbon events
// into NSEvents, timers on the loop's clock by run-loop mode, menus, text fields with
// formatters, tooltips, drops, and the modal panels, colour picker, workspace and display
// cursor answered by the scripted user.
#include "MacPlatformFixture.h"

#include "AppKit/AppKit.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using macos::ScriptedUser::MouseOptions;

// Height of the display in points. AppKit measures y up from its bottom and Carbon down from its
// top, so y in the one is 900 - y in the other.
constexpr double kDisplayHeight = 900;

// A view that records what reaches it and fills what it is asked to draw.
class RecordingView : public NSView
{
public:
  // The caller owns the one reference that is returned and has to release it, usually right after
  // a superview has taken its own. The orientation is set before the frame, so that it already
  // holds during initWithFrame.
  static RecordingView* make(NSRect frame, bool flipped = false)
  {
    auto* view = new RecordingView();
    view->flipped = flipped;
    view->initWithFrame(frame);
    return view;
  }
  BOOL isFlipped() override { return flipped; }
  // Needed for a press to make this view the first responder, and for makeFirstResponder to take
  // it, without which key events would go elsewhere.
  BOOL acceptsFirstResponder() override { return YES; }
  void mouseDown(NSEvent* e) override { Log("down", e); }
  void mouseUp(NSEvent* e) override { Log("up", e); }
  void mouseDragged(NSEvent* e) override { Log("drag", e); }
  void rightMouseDown(NSEvent* e) override { Log("rdown", e); }
  void mouseMoved(NSEvent* e) override { Log("move", e); }
  // std::to_string writes six decimals, so a delta of 2.7 is recorded as "2.700000" and a fraction
  // lost on the way would show.
  void scrollWheel(NSEvent* e) override
  {
    calls.push_back("scroll " + std::to_string(e->deltaX()) + " " + std::to_string(e->deltaY()));
  }
  void keyDown(NSEvent* e) override
  {
    calls.push_back("key " + std::to_string(e->keyCode()) + " " + e->charactersIgnoringModifiers()->utf8());
  }
  // Records the rectangle it was asked for but fills the same square whatever that was, so the
  // pixels tell where the view's origin lies and the record tells what was invalidated. The
  // context is the current one, which is valid for the length of this call.
  void drawRect(NSRect rect) override
  {
    drawn.push_back(rect);
    auto* port = static_cast<CGContextRef>(NSGraphicsContext::currentContext()->graphicsPort());
    CGContextSetRGBFillColor(port, 1, 0, 0, 1);
    CGContextFillRect(port, CGRectMake(0, 0, 10, 10));  // the view's first 10 x 10 points
  }
  // This and Tick have the form a Selector takes, a single object argument. The item is kept
  // without a reference, so it can be read while its menu lives.
  void OnChoice(NSObject* item) { chosen = static_cast<NSMenuItem*>(item); }
  void Tick(NSObject*) { ++ticks; }

  std::vector<std::string> calls;
  std::vector<NSRect> drawn;
  NSMenuItem* chosen = nil;
  int ticks = 0;

private:
  // Private, so that views come from make and live on the heap, where release can delete them.
  RecordingView() = default;
  void Log(const char* kind, NSEvent* e)
  {
    // A nil view stands for the window's base coordinates. The result is cut to whole numbers when
    // it is written, so (20.5, 30.7) is recorded as "20 30".
    const NSPoint p = convertPoint_fromView(e->locationInWindow(), nil);
    calls.push_back(std::string(kind) + " " + std::to_string(static_cast<int>(p.x)) + " " +
                    std::to_string(static_cast<int>(p.y)) + " " + std::to_string(e->modifierFlags() >> 17) + " " +
                    std::to_string(e->clickCount()));
  }
  bool flipped = false;
};

class AppKitTest : public MacPlatformFixture
{
protected:
  // The baseline is taken with the pool in place, so the pool is part of it, and a test that swaps
  // the pool for a new one can still compare counts.
  void SetUp() override
  {
    MacPlatformFixture::SetUp();
    pool = NSAutoreleasePool::alloc()->init();
    baseline = macos::LiveObjectCount(macos::ObjectKind::Foundation);
  }
  // The pool goes first, so that objects it still holds are let go while the platform fixture's
  // windows and stepped clock are there.
  void TearDown() override
  {
    pool->release();
    MacPlatformFixture::TearDown();
  }
  // A borderless window of 200 x 100 points whose content's top-left lies at (50, 60)
  // global, with a recording view over its lower-left 100 x 50 points.
  NSWindow* MakeWindow()
  {
    // The bottom edge lies at 900 - 160 = 740 and the top at 840, which is 60 from the top of the
    // display. Tests close the window themselves, as it is not in the base fixture's list. This
    // method hides the base class's MakeWindow, which then has to be called by its qualified name.
    NSWindow* window = NSWindow::alloc()->initWithContentRect_styleMask_backing_defer(
        NSMakeRect(50, kDisplayHeight - 160, 200, 100), NSBorderlessWindowMask, NSBackingStoreBuffered, NO);
    view = RecordingView::make(NSMakeRect(0, 0, 100, 50));
    window->contentView()->addSubview(view);
    // The content view holds the view from here on, so the pointer kept in the fixture is good for
    // as long as the window is.
    view->release();
    // Turns y over within the 100 points of the content: the window's (5, 5), near the bottom, is
    // (5, 95) for the scripted mouse.
    return window;
  }
  // Content coordinates (top-left, y down) of a point of the window's base.
  static HIPoint Content(double x, double y) { return HIPoint{x, 100 - y}; }

  NSAutoreleasePool* pool = nullptr;
  long baseline = 0;
  RecordingView* view = nullptr;
};

TEST_F(AppKitTest, CollectionsAndWindowsReleaseWhatTheyHold)
{
  {
    NSMutableArray* array = NSMutableArray::alloc();
    NSString* text = NSString::alloc()->initWithUTF8String("x");
    array->addObject(text);
    // One reference is the test's and the other the array's; releasing the array gives back just
    // its own.
    EXPECT_EQ(text->retainCount(), 2u);
    array->release();
    EXPECT_EQ(text->retainCount(), 1u);
    text->release();
  }
  NSWindow* window = MakeWindow();
  WindowRef carbon = window->windowRef();
  ASSERT_NE(carbon, nullptr);
  window->close();
  // Autoreleased objects die with their pool, so it has to go before counting. A new one takes its
  // place at once, both to match the baseline and because TearDown releases the pool it finds.
  pool->release();
  pool = NSAutoreleasePool::alloc()->init();
  EXPECT_EQ(macos::LiveObjectCount(macos::ObjectKind::Foundation), baseline) << "only the new pool in place of the old";
  EXPECT_EQ(macos::GetWindowPixels(carbon).data, nullptr) << "the Carbon window is gone";
}

// AppKit's rectangle from y 740 to 840 becomes Carbon's 900 - 840 = 60 to 900 - 740 = 160. Without
// a border the frame equals the content rectangle, and the window stays hidden until it is ordered
// front.
TEST_F(AppKitTest, ContentRectIsPlacedOnTheScreenFromTheBottomAndShownWhenOrderedFront)
{
  NSWindow* window = MakeWindow();
  Rect bounds{};
  GetWindowBounds(window->windowRef(), kWindowContentRgn, &bounds);
  EXPECT_EQ(bounds.left, 50);
  EXPECT_EQ(bounds.top, 60);
  EXPECT_EQ(bounds.right, 250);
  EXPECT_EQ(bounds.bottom, 160);
  const NSRect frame = window->frame();
  EXPECT_TRUE(NSEqualRects(frame, NSMakeRect(50, kDisplayHeight - 160, 200, 100)));
  EXPECT_FALSE(window->isVisible());
  window->orderFront(nil);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->isMainWindow()) << "borderless windows never become main";
  window->close();
}

TEST_F(AppKitTest, ViewsPaintUprightIntoTheWindowsPixels)
{
  NSWindow* window = MakeWindow();
  window->orderFront(nil);
  // Painting happens in the loop, so the pixels can be read only once it has run.
  macos::RunUntilIdle();
  const macos::PixelRGBA red{255, 0, 0, 255};
  // The view's (0, 0) is the window's bottom-left: content rows 90 to 99.
  EXPECT_EQ(macos::ReadWindowPixel(window->windowRef(), 0, 99), red);
  // The filled square covers columns 0 to 9 and rows 90 to 99. Two of its corners are checked,
  // then the pixel just above it and the one just to its right, so an upside-down or shifted paint
  // fails.
  EXPECT_EQ(macos::ReadWindowPixel(window->windowRef(), 9, 90), red);
  EXPECT_NE(macos::ReadWindowPixel(window->windowRef(), 0, 89), red);
  EXPECT_NE(macos::ReadWindowPixel(window->windowRef(), 10, 99), red);

  // Drops the record of the first full paint, so that the single entry expected below is the
  // partial one and carries exactly the rectangle that was invalidated.
  view->drawn.clear();
  view->setNeedsDisplayInRect(NSMakeRect(10, 20, 30, 15));
  macos::RunUntilIdle();
  ASSERT_EQ(view->drawn.size(), 1u);
  EXPECT_TRUE(NSEqualRects(view->drawn[0], NSMakeRect(10, 20, 30, 15)));
  EXPECT_TRUE(NSEqualRects(view->displayRequests().back(), NSMakeRect(10, 20, 30, 15)));
  window->close();
}

TEST_F(AppKitTest, FlippedViewsConvertFromTheTopLeft)
{
  NSWindow* window = MakeWindow();
  RecordingView* flipped = RecordingView::make(NSMakeRect(100, 50, 100, 50), true);
  window->contentView()->addSubview(flipped);
  flipped->release();
  // The view spans y 50 to 100 in the window and counts down from its top edge: 110 - 100 = 10
  // across and 100 - 90 = 10 down. Unflipped, y would be 90 - 50 = 40. Converting back must
  // restore the point.
  const NSPoint inView = flipped->convertPoint_fromView(NSMakePoint(110, 90), nil);
  EXPECT_EQ(inView.x, 10);
  EXPECT_EQ(inView.y, 10);
  const NSPoint back = flipped->convertPoint_toView(inView, nil);
  EXPECT_EQ(back.x, 110);
  EXPECT_EQ(back.y, 90);
  window->close();
}

TEST_F(AppKitTest, MouseEventsReachTheViewUnderThePressAndFollowIt)
{
  NSWindow* window = MakeWindow();
  window->orderFront(nil);
  MouseOptions options;
  options.modifiers = shiftKey | cmdKey;
  options.clickCount = 2;
  macos::ScriptedUser::PostMouseDown(window->windowRef(), Content(20.5, 30.7), options);
  // The point (150, 80) is outside the view, which covers 100 x 50, yet the drag and the release
  // belong to the view where the button went down.
  macos::ScriptedUser::PostMouseDragged(window->windowRef(), Content(150, 80));
  macos::ScriptedUser::PostMouseUp(window->windowRef(), Content(150, 80));
  // A fresh press at the same place is a new decision and finds another view under it, so it is
  // missing from the record.
  macos::ScriptedUser::PostMouseDown(window->windowRef(), Content(150, 80));
  MouseOptions right;
  right.button = kEventMouseButtonSecondary;
  macos::ScriptedUser::PostMouseDown(window->windowRef(), Content(5, 5), right);
  macos::RunUntilIdle();
  // Flags: shift is bit 0 and command bit 3 of the value shifted by 17.
  EXPECT_EQ(view->calls,
            (std::vector<std::string>{"down 20 30 9 2", "drag 150 80 0 0", "up 150 80 0 1", "rdown 5 5 0 1"}));
  // The press alone made the view the first responder; the test did not ask for it.
  EXPECT_EQ(window->firstResponder(), view);
  window->close();
}

TEST_F(AppKitTest, MovesOnlyWhenAcceptedKeysToTheFirstResponderScrollsKeepFractions)
{
  NSWindow* window = MakeWindow();
  window->orderFront(nil);
  macos::ScriptedUser::PostMouseMoved(window->windowRef(), Content(10, 10));
  macos::RunUntilIdle();
  // Windows do not pass on plain mouse moves until they are told to, so the first move is lost and
  // the same one is recorded after the setting is on.
  EXPECT_TRUE(view->calls.empty());
  window->setAcceptsMouseMovedEvents(YES);
  // There is no press in this test, so the view must be made first responder by hand to get the
  // keys.
  window->makeFirstResponder(view);
  macos::ScriptedUser::PostMouseMoved(window->windowRef(), Content(10, 10));
  macos::ScriptedUser::PostRawKeyDown(window->windowRef(), 11, 'b');
  // Two characters arrive in one key event, so the record has one entry with "ab" and not two.
  macos::ScriptedUser::PostKeyCharacters(window->windowRef(), 0, "ab");
  // The two kinds of scrolling are posted one after the other: a precise one of 2.7 across, whose
  // fraction must survive, and a wheel step of -3 down the y axis.
  macos::ScriptedUser::PostScroll(window->windowRef(), Content(10, 10), 2.7, 0);
  macos::ScriptedUser::PostWheel(window->windowRef(), Content(10, 10), -3);
  macos::RunUntilIdle();
  EXPECT_EQ(view->calls, (std::vector<std::string>{"move 10 10 0 0", "key 11 b", "key 0 ab", "scroll 2.700000 0.000000",
                                                   "scroll 0.000000 -3.000000"}));
  window->close();
}

TEST_F(AppKitTest, TimersFireOnTheLoopsClockInTheModesItRuns)
{
  RecordingView* target = RecordingView::make(NSMakeRect(0, 0, 1, 1));
  NSTimer* common = NSTimer::timerWithTimeInterval_target_selector_userInfo_repeats(
      0.1, target, Selector(&RecordingView::Tick), nil, YES);
  // The common modes include the default one, in which RunCurrentEventLoop runs; the second timer
  // is tied to mouse tracking alone and must stay silent.
  NSRunLoop::currentRunLoop()->addTimer_forMode(common, kCFRunLoopCommonModes);
  EXPECT_EQ(target->retainCount(), 2u) << "the timer holds its target";
  NSTimer* tracking = NSTimer::timerWithTimeInterval_target_selector_userInfo_repeats(
      0.1, target, Selector(&RecordingView::Tick), nil, YES);
  NSRunLoop::currentRunLoop()->addTimer_forMode(tracking, NSEventTrackingRunLoopMode);
  // With the stepped clock the timer is due at 0.1, 0.2 and 0.3 within these 0.35 seconds, which
  // makes exactly three ticks. Had the tracking timer fired as well, there would be six.
  RunCurrentEventLoop(0.35);
  EXPECT_EQ(target->ticks, 3) << "only the timer in the common modes";
  // Invalidating takes a timer off the loop and drops its hold on the target, which is why the
  // count is back at 1 below although the test still has the timers' pointers.
  common->invalidate();
  tracking->invalidate();
  RunCurrentEventLoop(0.35);
  EXPECT_EQ(target->ticks, 3);
  EXPECT_EQ(target->retainCount(), 1u);
  EXPECT_EQ(macos::InstalledTimerCount(), 0u);

  // The call is due after 0.05 seconds: it has not come at 0.04 and has come at 0.04 + 0.02 =
  // 0.06. The pending call keeps its target alive and lets go of it once made.
  target->performSelector_withObject_afterDelay(Selector(&RecordingView::Tick), nil, 0.05);
  RunCurrentEventLoop(0.04);
  EXPECT_EQ(target->ticks, 3);
  RunCurrentEventLoop(0.02);
  EXPECT_EQ(target->ticks, 4);
  EXPECT_EQ(target->retainCount(), 1u);
  target->release();
}

TEST_F(AppKitTest, ContextMenuChoiceSendsTheActionToTheView)
{
  NSWindow* window = MakeWindow();
  NSMenu* menu = NSMenu::alloc()->initWithTitle(NSString::string());
  menu->addItemWithTitle_action_keyEquivalent(NSString::stringWithUTF8String("a"), Selector(&RecordingView::OnChoice),
                                              NSString::string());
  menu->addItem(NSMenuItem::separatorItem());
  NSMenuItem* parent =
      menu->addItemWithTitle_action_keyEquivalent(NSString::stringWithUTF8String("sub"), nullptr, NSString::string());
  NSMenu* sub = NSMenu::alloc()->initWithTitle(NSString::string());
  NSMenuItem* inner = sub->addItemWithTitle_action_keyEquivalent(
      NSString::stringWithUTF8String("c"), Selector(&RecordingView::OnChoice), NSString::string());
  inner->setState(NSOnState);
  menu->setSubmenu_forItem(sub, parent);
  sub->release();
  // The menu takes its place and its window from this event, so the point (12, 34) and the window
  // number must turn up in the record.
  NSEvent* event =
      NSEvent::otherEventWithType_location_modifierFlags_timestamp_windowNumber_context_subtype_data1_data2(
          NSApplicationDefined, NSMakePoint(12, 34), 15, 0, window->windowNumber(), nil, 0, 0, 0);

  // A choice is a path of places counted from 1: {3, 1} is the third entry, the submenu, and the
  // first item in it, while {2} is the separator. The answers are used in the order they were
  // prepared, one for each menu shown.
  macos::ScriptedUser::PrepareMenuChoice({3, 1});
  macos::ScriptedUser::PrepareMenuChoice({2});
  macos::ScriptedUser::PrepareMenuDismissal();
  NSMenu::popUpContextMenu_withEvent_forView(menu, event, view);
  EXPECT_EQ(view->chosen, inner);
  // The item knows the menu it is in, so an action shared by several menus can tell where the
  // choice was made.
  EXPECT_EQ(inner->menu(), sub);
  // Cleared so that the two calls below, which must send no action, cannot pass or fail on the
  // earlier choice.
  view->chosen = nil;
  NSMenu::popUpContextMenu_withEvent_forView(menu, event, view);
  EXPECT_EQ(view->chosen, nil) << "a separator is not chosen";
  NSMenu::popUpContextMenu_withEvent_forView(menu, event, view);
  EXPECT_EQ(view->chosen, nil);

  const auto& shown = macos::ScriptedUser::ShownContextMenus();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].x, 12);
  EXPECT_EQ(shown[0].y, 34);
  EXPECT_EQ(shown[0].windowNumber, window->windowNumber());
  ASSERT_EQ(shown[0].items.size(), 3u);
  EXPECT_TRUE(shown[0].items[1].separator);
  ASSERT_EQ(shown[0].items[2].submenu.size(), 1u);
  EXPECT_TRUE(shown[0].items[2].submenu[0].checked);
  EXPECT_TRUE(shown[0].answered);
  // Picking the separator counts as no answer, the same as if the menu had been left without a
  // choice.
  EXPECT_FALSE(shown[1].answered);
  menu->release();
  window->close();
}

// Accepts texts of at most two characters.
class ShortFormatter : public NSFormatter
{
public:
  static ShortFormatter* make() { return new ShortFormatter(); }
  // Gets the text as it would be after the edit. It leaves both output strings unset, so a refused
  // edit is simply dropped and no other text is offered in its place.
  BOOL isPartialStringValid_newEditingString_errorDescription(NSString* partial, NSString**, NSString**) override
  {
    return partial->length() <= 2;
  }
};

class EndRecorder : public NSControlTextEditingDelegate
{
public:
  // The notification's object is the field, and its text is copied at this moment, so the record
  // holds what the user ended with even if the field changes later.
  void controlTextDidEndEditing(NSNotification* notification) override
  {
    ended.push_back(static_cast<NSTextField*>(notification->object())->stringValue()->utf8());
  }
  std::vector<std::string> ended;
};

TEST_F(AppKitTest, TextFieldTypingPassesTheFormatterAndReturnEndsEditing)
{
  NSWindow* window = MakeWindow();
  NSTextField* field = NSTextField::alloc()->initWithFrame(NSMakeRect(120, 60, 60, 20));
  window->contentView()->addSubview(field);
  field->release();
  ShortFormatter* formatter = ShortFormatter::make();
  field->setFormatter(formatter);
  formatter->release();
  // Lives on the stack and is not reference counted by the test, so it must outlast the field; the
  // window is closed before the end of the scope.
  EndRecorder recorder;
  field->setDelegate(&recorder);
  field->setStringValue(NSString::stringWithUTF8String("old"));
  window->makeFirstResponder(field);
  // The typing replaces "old": x and y are taken, z would make three characters and is refused,
  // backspace leaves "x", and w makes "xw". That gives the one refused edit and the text that
  // Return reports.
  macos::ScriptedUser::PostTyping(window->windowRef(), "xyz");
  macos::ScriptedUser::PostBackspace(window->windowRef());
  macos::ScriptedUser::PostTyping(window->windowRef(), "w");
  macos::ScriptedUser::PostReturn(window->windowRef());
  macos::RunUntilIdle();
  EXPECT_EQ(recorder.ended, std::vector<std::string>{"xw"});
  EXPECT_EQ(field->refusedEdits(), 1);
  window->close();
}

class TipOwner : public NSToolTipOwner
{
public:
  NSString* view_stringForToolTip_point_userData(NSView*, NSToolTipTag, NSPoint, void*) override
  {
    return NSString::stringWithUTF8String("tip");
  }
};

TEST_F(AppKitTest, TooltipsAndFileDropsAskTheViewUnderTheMouse)
{
  NSWindow* window = MakeWindow();
  window->setAcceptsMouseMovedEvents(YES);
  TipOwner owner;
  // The view asks the owner for the text when the mouse is over the rectangle, so the owner has to
  // live until the rectangle is removed, as it is below.
  view->addToolTipRect_owner_userData(NSMakeRect(0, 0, 10, 10), &owner, nullptr);
  macos::ScriptedUser::PostMouseMoved(window->windowRef(), Content(5, 5));
  macos::RunUntilIdle();
  ASSERT_NE(macos::ScriptedUser::CurrentToolTip(), nullptr);
  EXPECT_EQ(*macos::ScriptedUser::CurrentToolTip(), "tip");
  view->removeAllToolTips();
  // The tooltip goes when the next move finds no rectangle under the mouse, hence the second move
  // to the same point.
  macos::ScriptedUser::PostMouseMoved(window->windowRef(), Content(5, 5));
  macos::RunUntilIdle();
  EXPECT_EQ(macos::ScriptedUser::CurrentToolTip(), nullptr);

  macos::ScriptedUser::PostFileDrop(window->windowRef(), Content(5, 5), {"/a/b.wav"});
  macos::RunUntilIdle();
  // Until a view registers for file names it is no target for them. Afterwards the drop is offered
  // to it, but the base class accepts no operation, so both drops end unperformed for different
  // reasons.
  view->registerForDraggedTypes(NSArray::arrayWithObject(NSFilenamesPboardType));
  macos::ScriptedUser::PostFileDrop(window->windowRef(), Content(5, 5), {"/a/b.wav"});
  macos::RunUntilIdle();
  const auto& drops = macos::ScriptedUser::ShownDrops();
  ASSERT_EQ(drops.size(), 2u);
  EXPECT_FALSE(drops[0].performed) << "no view took file names";
  EXPECT_EQ(drops[1].paths, std::vector<std::string>{"/a/b.wav"});
  EXPECT_FALSE(drops[1].performed) << "the base view answers no operation";
  window->close();
}

TEST_F(AppKitTest, RepostedEventsGoToTheKeyWindowsCarbonHandlers)
{
  // Qualified because the test fixture's own MakeWindow hides this one. The base fixture lists the
  // window and disposes of it after the test.
  WindowRef host = MacPlatformFixture::MakeWindow(300, 200);
  NSWindow* hostWindow = NSWindow::alloc()->initWithWindowRef(host);
  hostWindow->makeKeyAndOrderFront(nil);
  EXPECT_TRUE(hostWindow->isMainWindow());
  // The handler is a lambda without captures, as it must convert to a plain function pointer, so
  // it counts in a static. That outlives the test, so it is set to 0 again in case the test is
  // repeated.
  static int hostKeys = 0;
  hostKeys = 0;
  const EventTypeSpec keys[] = {{kEventClassKeyboard, kEventRawKeyDown}};
  EventHandlerRef handler = nullptr;
  InstallEventHandler(
      GetWindowEventTarget(host),
      [](EventHandlerCallRef, EventRef, void*) -> OSStatus {
        ++hostKeys;
        return noErr;
      },
      1, keys, nullptr, &handler);

  class Reposting : public NSView
  {
  public:
    BOOL acceptsFirstResponder() override { return YES; }
    // Passes a key on to the host: the main window is the host's, since a borderless one cannot
    // become main. It is made key first, so that the event put back at the front of the queue goes
    // there and not to this view again.
    void keyDown(NSEvent*) override
    {
      NSApplication* app = NSApplication::sharedApplication();
      app->mainWindow()->makeKeyWindow();
      app->postEvent_atStart(app->currentEvent(), YES);
    }
  };
  NSWindow* window = MakeWindow();
  auto* reposting = new Reposting();
  reposting->initWithFrame(NSMakeRect(0, 0, 10, 10));
  window->contentView()->addSubview(reposting);
  reposting->release();
  window->makeFirstResponder(reposting);
  macos::ScriptedUser::PostRawKeyDown(window->windowRef(), 27, '-');
  macos::RunUntilIdle();
  // Exactly one: the host's handler saw the event, and it did not come round a second time.
  EXPECT_EQ(hostKeys, 1);
  // Taken off while the host window still exists; the base fixture disposes of that window later.
  RemoveEventHandler(handler);
  window->close();
  hostWindow->release();
}

TEST_F(AppKitTest, ModalPanelsAndThePickerTakeTheScriptedAnswers)
{
  // One answer for two panels: the save panel uses it up, and the open panel after it is therefore
  // cancelled and returns no names.
  macos::ScriptedUser::PrepareFileChoice("/F/a.txt");
  NSSavePanel* save = NSSavePanel::savePanel();
  save->setAllowedFileTypes(
      NSArray::arrayWithObjects({NSString::stringWithUTF8String("png"), NSString::stringWithUTF8String("jpg")}));
  EXPECT_EQ(
      save->runModalForDirectory_file(NSString::stringWithUTF8String("~/Desktop"), NSString::stringWithUTF8String("a")),
      NSOKButton);
  EXPECT_EQ(save->filename()->utf8(), "/F/a.txt");
  NSOpenPanel* open = NSOpenPanel::openPanel();
  EXPECT_EQ(open->runModalForDirectory_file_types(nil, nil, nil), NSCancelButton);
  EXPECT_EQ(open->filenames()->count(), 0u);
  const auto& panels = macos::ScriptedUser::ShownPanels();
  ASSERT_EQ(panels.size(), 2u);
  EXPECT_TRUE(panels[0].save);
  EXPECT_EQ(panels[0].directory, "~/Desktop");
  EXPECT_EQ(panels[0].allowedTypes, (std::vector<std::string>{"png", "jpg"}));
  EXPECT_FALSE(panels[1].save);

  // A Pascal string, whose first byte holds its length: 5 for the five letters, so the recorded
  // prompt has no such byte in front.
  const unsigned char prompt[] = "\x05Hello";
  const RGBColor start{65535, 0, 0};
  RGBColor chosen{1, 2, 3};
  macos::ScriptedUser::PrepareColorChoice(RGBColor{32768, 1, 2});
  EXPECT_TRUE(GetColor(Point{0, 0}, prompt, &start, &chosen));
  EXPECT_EQ(chosen.red, 32768);
  // No second colour was prepared, so the picker is cancelled, but it is recorded as shown all the
  // same, which makes two records.
  EXPECT_FALSE(GetColor(Point{0, 0}, prompt, &start, &chosen));
  EXPECT_EQ(chosen.red, 32768) << "a cancelled picker leaves the colour";
  ASSERT_EQ(macos::ScriptedUser::ShownColorPickers().size(), 2u);
  EXPECT_EQ(macos::ScriptedUser::ShownColorPickers()[0].prompt, "Hello");
  EXPECT_EQ(macos::ScriptedUser::ShownColorPickers()[0].start.red, 65535);

  EXPECT_TRUE(
      NSWorkspace::sharedWorkspace()->openURL(NSURL::URLWithString(NSString::stringWithUTF8String("http://x"))));
  // The space keeps "a b" from becoming a URL, so there is nothing to open and the list has the
  // first address alone.
  EXPECT_FALSE(NSWorkspace::sharedWorkspace()->openURL(NSURL::URLWithString(NSString::stringWithUTF8String("a b"))));
  EXPECT_EQ(macos::ScriptedUser::OpenedURLs(), std::vector<std::string>{"http://x"});
}

// Lengths and characters count UTF-16 units, so a character beyond the basic plane is two
// units, neither of them in a set made of other characters.
TEST_F(AppKitTest, StringsCountUTF16UnitsAndReadLeadingIntegers)
{
  // The literal is split because a hexadecimal escape takes in every hex digit that follows, and
  // the "1" would be read as part of the last byte. The four bytes are one character of two units,
  // so the length is 1 + 2 + 1 = 4.
  NSString* text = NSString::stringWithUTF8String(
      "a\xF0\x9F\x8E\xB5"
      "1");
  EXPECT_EQ(text->length(), 4u);
  EXPECT_EQ(text->characterAtIndex(1), 0xD83C);
  // An index past the end gives 0 here and does not raise.
  EXPECT_EQ(text->characterAtIndex(9), 0);
  NSCharacterSet* digits =
      NSCharacterSet::characterSetWithCharactersInString(NSString::stringWithUTF8String("0123456789"));
  EXPECT_TRUE(digits->characterIsMember('1'));
  EXPECT_FALSE(digits->characterIsMember(text->characterAtIndex(2)));
  // Leading blanks are skipped and reading stops at the first character that is no digit. A number
  // too large for an int ends at the largest one, and a text without a number gives 0.
  EXPECT_EQ(NSString::stringWithUTF8String(" -42x")->intValue(), -42);
  EXPECT_EQ(NSString::stringWithUTF8String("99999999999")->intValue(), 2147483647);
  EXPECT_EQ(NSString::stringWithUTF8String("k")->intValue(), 0);
  NSMutableString* title = NSMutableString::stringWithUTF8String("item");
  title->insertString_atIndex(NSString::stringWithUTF8String("01: "), 0);
  EXPECT_EQ(title->utf8(), "01: item");
}

TEST_F(AppKitTest, SearchPathsLieUnderHome)
{
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  // The last argument decides about the tilde: YES gives the full path under HOME, NO leaves "~"
  // in front, as the second search shows.
  NSArray* desktop = NSSearchPathForDirectoriesInDomains(NSDesktopDirectory, NSUserDomainMask, YES);
  ASSERT_EQ(desktop->count(), 1u);
  EXPECT_EQ(static_cast<NSString*>(desktop->firstObject())->utf8(), std::string(home) + "/Desktop");
  NSArray* support = NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, NO);
  EXPECT_EQ(static_cast<NSString*>(support->firstObject())->utf8(), "~/Library/Application Support");
}

TEST_F(AppKitTest, DisplayCursorHidesNestedAndCanFail)
{
  const CGDirectDisplayID display = CGMainDisplayID();
  EXPECT_EQ(CGDisplayHideCursor(display), kCGErrorSuccess);
  EXPECT_EQ(macos::ScriptedUser::CursorHideLevel(), 1);
  macos::ScriptedUser::SetCursorHideFails(true);
  EXPECT_NE(CGDisplayHideCursor(display), kCGErrorSuccess);
  // The failed hide must not count, or the single show below would leave the cursor hidden.
  EXPECT_EQ(macos::ScriptedUser::CursorHideLevel(), 1);
  EXPECT_EQ(CGDisplayShowCursor(display), kCGErrorSuccess);
  EXPECT_EQ(macos::ScriptedUser::CursorHideLevel(), 0);
  // Here y runs down from the top of the display, whereas NSEvent gives it up from the bottom, so
  // 40 is read back as 900 - 40 = 860.
  CGDisplayMoveCursorToPoint(display, CGPointMake(30, 40));
  const NSPoint location = NSEvent::mouseLocation();
  EXPECT_EQ(location.x, 30);
  EXPECT_EQ(location.y, kDisplayHeight - 40);
}

}  // namespace
