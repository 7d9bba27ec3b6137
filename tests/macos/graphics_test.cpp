// CoreGraphics over window pixels: the draw steps of a composited and a non-composited
// Carbon view land the image upright at the pane's place, pixel for pixel at scale 1 and 2;
// paint areas; image creation and reference counts; PNG written and read back.
#include "CaseNames.h"
#include "MacPlatformFixture.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using macos::PixelRGBA;

// Paints a small picture into window pixels and compares every device pixel with the colour it
// should have. SourceColour defines the picture, SourceImage turns it into bytes and DrawImage
// wraps those in an image and draws it; PanePainter::Draw is the control-draw handler that
// prepares the context and records what it was given. Tests install it with PaintedPane, let the
// loop or UpdateControls trigger the paint, and check the window with ExpectPaneAt. The remaining
// tests cover port origins, partial repaints, image formats and lifetimes, alpha, and PNG files.
constexpr int kPaneWidth = 8;
constexpr int kPaneHeight = 6;
// Four bytes per pixel with the first one ignored, which matches the X, R, G, B order SourceImage
// writes.
constexpr unsigned kSkipFirst = kCGImageAlphaNoneSkipFirst;

// A distinct colour for every source pixel.
PixelRGBA SourceColour(int x, int y)
{
  // Red follows x and green follows y, so a mirrored, flipped or shifted picture shows as wrong
  // colours. Over the pane red runs from 10 to 150 and green from 5 to 155, so both fit a byte and
  // no pixel equals the white background.
  return PixelRGBA{static_cast<uint8_t>(10 + x * 20), static_cast<uint8_t>(5 + y * 30), 77, 255};
}

// An X, R, G, B image of the pane's pixels, each repeated `repeat` times in both directions.
std::vector<uint8_t> SourceImage(int repeat)
{
  std::vector<uint8_t> bytes;
  for (int y = 0; y < kPaneHeight * repeat; ++y)
  {
    for (int x = 0; x < kPaneWidth * repeat; ++x)
    {
      // Integer division repeats each source pixel: with repeat 2, columns 0 and 1 both give
      // source column 0.
      const PixelRGBA colour = SourceColour(x / repeat, y / repeat);
      bytes.insert(bytes.end(), {0x11, colour.r, colour.g, colour.b});
    }
  }
  return bytes;
}

void DrawImage(CGContextRef context, int repeat)
{
  std::vector<uint8_t> bytes = SourceImage(repeat);
  const size_t width = static_cast<size_t>(kPaneWidth * repeat);
  const size_t height = static_cast<size_t>(kPaneHeight * repeat);
  CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
  // The provider is given no release callback and points into the local vector, so the image must
  // be released before this function returns.
  CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, bytes.data(), bytes.size(), nullptr);
  CGImageRef image = CGImageCreate(width, height, 8, 32, width * 4, space, kSkipFirst, provider, nullptr, false,
                                   kCGRenderingIntentDefault);
  // The image holds its own reference to the provider, so the local one can go at once.
  CGDataProviderRelease(provider);
  ASSERT_NE(nullptr, image);
  // The target stays 8 by 6 points whatever the repeat. At scale 2 it covers 16 by 12 device
  // pixels, which a doubled image fills one to one and a plain one fills by being enlarged.
  CGContextDrawImage(context, CGRectMake(0, 0, kPaneWidth, kPaneHeight), image);
  CGImageRelease(image);
  CGColorSpaceRelease(space);
}

// The Carbon view's paint: in a composited window the pane's context flipped to y up; in
// one without compositing a context on the port moved by the port's left plus the centring
// offset and by minus its top.
struct PanePainter
{
  int repeat = 1;
  int draws = 0;
  // One user-space unit measured in device space: the size shows the scale, and a negative height
  // means that y points up.
  CGSize deviceSize{0, 0};
  Rect region{0, 0, 0, 0};
  bool hadRegion = false;

  // Static because Carbon calls a plain function; the painter comes in as user data. Whether the
  // event carries a CGContextRef decides the route: with one the pane is composited, without one
  // the handler has to open a context on the port.
  static OSStatus Draw(EventHandlerCallRef, EventRef event, void* data)
  {
    auto* painter = static_cast<PanePainter*>(data);
    ++painter->draws;
    RgnHandle region = nullptr;
    painter->hadRegion = GetEventParameter(event, kEventParamRgnHandle, typeQDRgnHandle, nullptr, sizeof(region),
                                           nullptr, &region) == noErr &&
                         region;
    // Bounds are copied out during the call, so tests read the rectangle later without touching
    // the event's region handle.
    if (painter->hadRegion) GetRegionBounds(region, &painter->region);
    CGContextRef context = nullptr;
    if (GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof(context), nullptr,
                          &context) == noErr)
    {
      // Move first, then flip: y becomes 6 - y, so 0 lands on the pane's bottom edge and 6 on its
      // top. In the opposite order the move would itself be flipped and push the picture out of
      // the pane.
      CGContextTranslateCTM(context, 0, kPaneHeight);
      CGContextScaleCTM(context, 1, -1);
      painter->Paint(context);
      return noErr;
    }
    CGrafPtr port = nullptr;
    GetEventParameter(event, kEventParamGrafPort, typeGrafPtr, nullptr, sizeof(port), nullptr, &port);
    // Has to be paired with QDEndCGContext on the same port, which also sets the local context
    // back to null.
    QDBeginCGContext(port, &context);
    Rect bounds;
    GetPortBounds(port, &bounds);
    const int portWidth = bounds.right - bounds.left;
    // The half is cut off, not rounded: for a port of 21, 0.5 * 13 is 6.5 and dx is 6. A port
    // narrower than the pane gets no offset.
    const int dx = portWidth < kPaneWidth ? 0 : static_cast<int>(0.5 * (portWidth - kPaneWidth));
    // No flip is needed on this route, as the port's context already has y pointing up.
    CGContextTranslateCTM(context, bounds.left + dx, -bounds.top);
    painter->Paint(context);
    QDEndCGContext(port, &context);
    return noErr;
  }

  void Paint(CGContextRef context)
  {
    // Measured after Draw has set up the transform, so it includes the flip of the composited
    // route.
    deviceSize = CGContextConvertSizeToDeviceSpace(context, CGSizeMake(1, 1));
    DrawImage(context, repeat);
  }
};

class GraphicsTest : public MacPlatformFixture
{
protected:
  // The handler ref goes into the single fixture member, so a second painted pane in the same test
  // would overwrite it. The painter must outlive every paint of the pane.
  ControlRef PaintedPane(WindowRef window, int left, int top, PanePainter* painter)
  {
    ControlRef pane = AddPane(window, static_cast<SInt16>(left), static_cast<SInt16>(top), kPaneWidth, kPaneHeight);
    const EventTypeSpec draw = {kEventClassControl, kEventControlDraw};
    InstallEventHandler(GetControlEventTarget(pane), PanePainter::Draw, 1, &draw, painter, &handler);
    return pane;
  }

  // Every device pixel of the window: the source pixel under it inside the pane placed at
  // (left, top) points, the background elsewhere.
  static void ExpectPaneAt(WindowRef window, int left, int top, double scale)
  {
    const macos::WindowPixels pixels = macos::GetWindowPixels(window);
    int wrong = 0;
    for (int y = 0; y < pixels.height; ++y)
    {
      for (int x = 0; x < pixels.width; ++x)
      {
        // Maps a device pixel to its point and then into the pane. At scale 2 with left 5, pixels
        // 10 and 11 give column 0, while pixel 9 gives -1 and counts as background.
        const int px = static_cast<int>(std::floor(x / scale)) - left;
        const int py = static_cast<int>(std::floor(y / scale)) - top;
        const bool inPane = px >= 0 && py >= 0 && px < kPaneWidth && py < kPaneHeight;
        const PixelRGBA expected = inPane ? SourceColour(px, py) : PixelRGBA{255, 255, 255, 255};
        // The increment sits behind the comparison, so each mismatch is counted but only the first
        // three are listed; the total is checked at the end.
        if (macos::ReadWindowPixel(window, x, y) != expected && ++wrong <= 3)
          ADD_FAILURE() << "device pixel (" << x << ", " << y << ")";
      }
    }
    EXPECT_EQ(0, wrong);
  }

  EventHandlerRef handler = nullptr;
};

struct ScaleCase
{
  const char* name;
  double scale;
  int repeat;  // 2: the image is already doubled; 1 at scale 2: the context doubles it
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScaleCase; without it a failing case would be shown as raw bytes.
void PrintTo(const ScaleCase& scaleCase, std::ostream* out)
{
  *out << "scale " << scaleCase.scale << ", image repeat " << scaleCase.repeat;
}

const ScaleCase kScaleCases[] = {
    {"Scale1", 1.0, 1},
    {"Scale2DoubledImage", 2.0, 2},
    {"Scale2DoubledByTheContext", 2.0, 1},
};

class CompositedDrawTest : public GraphicsTest, public ::testing::WithParamInterface<ScaleCase>
{};

TEST_P(CompositedDrawTest, TheFlippedPaneContextShowsTheImageUprightAtThePane)
{
  const ScaleCase scaleCase = GetParam();
  WindowRef window = MakeWindow(20, 15, true, scaleCase.scale);
  PanePainter painter;
  painter.repeat = scaleCase.repeat;
  PaintedPane(window, 5, 7, &painter);
  // The pane has not been painted yet, so the first pass through the loop must draw it exactly
  // once.
  macos::RunUntilIdle();
  EXPECT_EQ(1, painter.draws);
  EXPECT_DOUBLE_EQ(scaleCase.scale, painter.deviceSize.width);
  EXPECT_DOUBLE_EQ(-scaleCase.scale, painter.deviceSize.height) << "after the flip";
  EXPECT_EQ(static_cast<int>(20 * scaleCase.scale), macos::GetWindowPixels(window).width);
  ExpectPaneAt(window, 5, 7, scaleCase.scale);
}

INSTANTIATE_TEST_SUITE_P(Scales, CompositedDrawTest, ::testing::ValuesIn(kScaleCases), CaseName());

class PortDrawTest : public GraphicsTest, public ::testing::WithParamInterface<ScaleCase>
{};

TEST_P(PortDrawTest, ThePortContextShowsTheImageUprightCentredInAWiderPort)
{
  const ScaleCase scaleCase = GetParam();
  // An odd surplus of 13 points makes the centring offset fractional, which checks that the
  // painter and the expectation cut it the same way, to 6.
  constexpr int kPortWidth = 21;
  // The port is exactly as high as the pane, so the picture, drawn up from the port's bottom edge,
  // fills its whole height.
  WindowRef window = MakeWindow(kPortWidth, kPaneHeight, false, scaleCase.scale);
  PanePainter painter;
  painter.repeat = scaleCase.repeat;
  ControlRef root = nullptr;
  // A window without compositing has no root control until one is created, so the first request
  // must fail and the pane is embedded by hand below.
  ASSERT_EQ(errNoRootControl, GetRootControl(window, &root));
  ASSERT_EQ(noErr, CreateRootControl(window, &root));
  ControlRef pane = PaintedPane(window, 0, 0, &painter);
  EmbedControl(pane, root);
  macos::RunUntilIdle();
  // The loop may already have painted the pane; clearing the count leaves just the draw made by
  // UpdateControls.
  painter.draws = 0;
  UpdateControls(window, nullptr);
  EXPECT_EQ(1, painter.draws) << "UpdateControls draws at once";
  EXPECT_FALSE(painter.hadRegion);
  EXPECT_DOUBLE_EQ(scaleCase.scale, painter.deviceSize.width);
  EXPECT_DOUBLE_EQ(-scaleCase.scale, painter.deviceSize.height) << "y up";
  ExpectPaneAt(window, (kPortWidth - kPaneWidth) / 2, 0, scaleCase.scale);
}

INSTANTIATE_TEST_SUITE_P(Scales, PortDrawTest, ::testing::ValuesIn(kScaleCases), CaseName());

TEST_F(GraphicsTest, APortWithAMovedOriginReportsItsBounds)
{
  WindowRef window = MakeWindow(100, 80, false);
  CGrafPtr port = GetWindowPort(window);
  EXPECT_EQ(window, GetWindowFromPort(port));
  // Takes left and then top, whereas Rect starts with top. The size of 100 by 80 is kept: bottom
  // is -30 + 80 = 50 and right is -20 + 100 = 80.
  macos::SetPortOrigin(port, -20, -30);
  Rect bounds;
  GetPortBounds(port, &bounds);
  EXPECT_EQ(-30, bounds.top);
  EXPECT_EQ(-20, bounds.left);
  EXPECT_EQ(50, bounds.bottom);
  EXPECT_EQ(80, bounds.right);
}

TEST_F(GraphicsTest, OnlyTheAreaMarkedForDisplayIsPaintedAndItsRegionIsInPaneCoordinates)
{
  WindowRef window = MakeWindow(40, 30);
  PanePainter painter;
  ControlRef pane = PaintedPane(window, 10, 10, &painter);
  PanePainter other;
  ControlRef far = AddPane(window, 30, 0, 5, 5);
  EventHandlerRef farHandler = nullptr;
  const EventTypeSpec draw = {kEventClassControl, kEventControlDraw};
  InstallEventHandler(GetControlEventTarget(far), PanePainter::Draw, 1, &draw, &other, &farHandler);
  macos::RunUntilIdle();
  // Both panes have had their first paint by now; clearing the counts isolates the partial
  // repaint.
  painter.draws = other.draws = 0;

  const HIRect dirty = CGRectMake(2, 1, 3, 4);
  HIViewSetNeedsDisplayInRect(pane, &dirty, true);
  macos::RunUntilIdle();
  EXPECT_EQ(1, painter.draws);
  EXPECT_EQ(0, other.draws);
  ASSERT_TRUE(painter.hadRegion);
  // The marked rectangle at x 2, y 1, 3 wide and 4 high becomes top 1, left 2, bottom 5, right 5.
  // In window coordinates it would start at 11 and 12, as the pane sits at (10, 10).
  EXPECT_EQ(1, painter.region.top);
  EXPECT_EQ(2, painter.region.left);
  EXPECT_EQ(5, painter.region.bottom);
  EXPECT_EQ(5, painter.region.right);
  macos::RunUntilIdle();
  EXPECT_EQ(1, painter.draws) << "painted areas are clean";
}

TEST_F(GraphicsTest, AHiddenPaneIsNotPainted)
{
  WindowRef window = MakeWindow(40, 30);
  PanePainter painter;
  ControlRef pane = PaintedPane(window, 0, 0, &painter);
  // Hidden before the first paint, so neither the initial draw nor the explicit invalidation may
  // reach the handler.
  HIViewSetVisible(pane, false);
  macos::InvalidateWindow(window);
  macos::RunUntilIdle();
  EXPECT_EQ(0, painter.draws);
}

TEST_F(GraphicsTest, ImagesNeedASupportedFormatAndEnoughBytes)
{
  std::vector<uint8_t> bytes(4 * 4 * 4);
  CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
  CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, bytes.data(), bytes.size(), nullptr);
  // The 64 bytes hold four rows of 16, and a fifth row would need 80. The next call asks for rows
  // of 12 bytes, too short for four pixels of 4 bytes.
  EXPECT_EQ(nullptr,
            CGImageCreate(4, 5, 8, 32, 16, space, kSkipFirst, provider, nullptr, false, kCGRenderingIntentDefault));
  EXPECT_EQ(nullptr,
            CGImageCreate(4, 4, 8, 32, 12, space, kSkipFirst, provider, nullptr, false, kCGRenderingIntentDefault));
  EXPECT_EQ(nullptr,
            CGImageCreate(4, 4, 16, 64, 32, space, kSkipFirst, provider, nullptr, false, kCGRenderingIntentDefault));
  CGImageRef image =
      CGImageCreate(4, 4, 8, 32, 16, space, kSkipFirst, provider, nullptr, false, kCGRenderingIntentDefault);
  EXPECT_NE(nullptr, image);
  CGImageRelease(image);
  CGDataProviderRelease(provider);
  CGColorSpaceRelease(space);
}

// The info argument is the pointer given when the provider was made, here the test's counter. The
// bytes belong to the test's vector, so nothing is freed.
void CountRelease(void* info, const void*, size_t)
{
  ++*static_cast<int*>(info);
}

TEST_F(GraphicsTest, TheImageKeepsItsProviderUntilItIsReleased)
{
  const long before = macos::LiveObjectCount();
  std::vector<uint8_t> bytes(16);
  int released = 0;
  CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
  CGDataProviderRef provider = CGDataProviderCreateWithData(&released, bytes.data(), bytes.size(), CountRelease);
  CGImageRef image =
      CGImageCreate(2, 2, 8, 32, 8, space, kSkipFirst, provider, nullptr, false, kCGRenderingIntentDefault);
  CGDataProviderRelease(provider);
  CGColorSpaceRelease(space);
  EXPECT_EQ(0, released);
  // The test has given up its provider and colour space, yet both stay alive through the image:
  // three objects in all, which go together when the image is released.
  EXPECT_EQ(before + 3, macos::LiveObjectCount());
  CGImageRelease(image);
  EXPECT_EQ(1, released);
  EXPECT_EQ(before, macos::LiveObjectCount());
}

TEST_F(GraphicsTest, AnImageWithAlphaIsCompositedOverThePixels)
{
  WindowRef window = MakeWindow(4, 4);
  CGContextRef context = nullptr;
  QDBeginCGContext(GetWindowPort(window), &context);
  const uint8_t halfRed[4] = {128, 255, 0, 0};  // A, R, G, B: red at half opacity
  CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
  CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, halfRed, sizeof(halfRed), nullptr);
  CGImageRef image =
      CGImageCreate(1, 1, 8, 32, 4, space, kCGImageAlphaFirst, provider, nullptr, false, kCGRenderingIntentDefault);
  // The single pixel is stretched over the whole 4 by 4 window, so any pixel could be read back.
  CGContextDrawImage(context, CGRectMake(0, 0, 4, 4), image);
  CGImageRelease(image);
  CGDataProviderRelease(provider);
  CGColorSpaceRelease(space);
  QDEndCGContext(GetWindowPort(window), &context);
  EXPECT_EQ(nullptr, context);
  // Alpha 128 leaves 127 of 255 of the white below: green and blue become 255 * 127 / 255 = 127,
  // while red is 255 in both layers and stays so.
  EXPECT_EQ((PixelRGBA{255, 127, 127, 255}), macos::ReadWindowPixel(window, 2, 2));
}

TEST_F(GraphicsTest, TheWindowsPixelsAreWrittenAsAPngThatReadsBackTheSame)
{
  WindowRef window = MakeWindow(12, 9, true, 2.0);
  PanePainter painter;
  PaintedPane(window, 3, 2, &painter);
  macos::RunUntilIdle();
  const std::string path = ::testing::TempDir() + "macos_window.png";
  ASSERT_TRUE(macos::WriteWindowPNG(window, path));
  std::vector<PixelRGBA> read;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(macos::ReadPNGFile(path, &read, &width, &height));
  EXPECT_EQ(24, width);
  EXPECT_EQ(18, height);
  const macos::WindowPixels pixels = macos::GetWindowPixels(window);
  // Twelve by nine points at scale 2 make 24 by 18, or 432 pixels. The sizes agree only if the
  // window's rows have no padding, which the memcmp below relies on.
  ASSERT_EQ(read.size() * sizeof(PixelRGBA), static_cast<size_t>(pixels.rowBytes * pixels.height));
  EXPECT_EQ(0, std::memcmp(read.data(), pixels.data, read.size() * sizeof(PixelRGBA)));
  std::remove(path.c_str());
  // A folder that does not exist must give false, so callers can tell that no file was written.
  EXPECT_FALSE(macos::WriteWindowPNG(window, "/nonexistent-folder/x.png"));
}

}  // namespace
