// CGContextDrawImage copies rows where an image lands on whole device pixels; everywhere
// else it maps each device pixel's centre back into the image. Both must give the same
// pixels: each case draws once through CGContextDrawImage and once the per-pixel way into
// a twin window and compares them pixel for pixel.
#include "CaseNames.h"
#include "MacPlatformFixture.h"
#include "QuickDraw/QuickDraw.h"
#include "internal/GraphicsObjects.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace
{

using macos::PixelRGBA;

constexpr SInt16 kWindowWidth = 20;  // points
constexpr SInt16 kWindowHeight = 16;
// Padding makes the row stride differ from the pixel width: a 20 pixel image has 88 bytes per row,
// not 80. Code that took rows as tightly packed would drift by two pixels a row and fail the
// comparison.
constexpr size_t kRowPadding = 8;  // bytes after each image row
constexpr CGBitmapInfo kXRGB = kCGImageAlphaNoneSkipFirst;
// Draw only looks at the clip's width, so a zero width means that no clip is set at all, not that
// everything is clipped away.
constexpr CGRect kNoClip{{0, 0}, {0, 0}};

// One row of the table below. The name also becomes part of the test's name, so it must be unique
// and made of letters, digits and underscores.
struct DrawCase
{
  const char* name;
  double backingScale;
  CGAffineTransform transform;  // applied in the port context's points, y up
  CGRect clip;                  // in the transformed space; kNoClip (empty) for none
  // May have a negative size, which stands for the same area counted from the opposite corner:
  // (18, 14, -16, -12) covers x 2 to 18 and y 2 to 14.
  CGRect rect;
  size_t imageWidth;
  size_t imageHeight;
  CGBitmapInfo bitmapInfo;
  // True where each image pixel covers a whole number of device pixels, the edges fall on device
  // pixels, and neither mirroring across, rotation nor the format prevents it. The backing scale
  // counts: a move of 0.5 points at scale 2 is one device pixel and copies rows, while 0.3 points
  // is 0.6 pixels and does not. Likewise 7 pixels over 21 points copy, but 15 over 20 do not.
  bool byRows;  // whether CGContextDrawImage copies rows
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DrawCase; without it a failure would print the struct's raw bytes.
void PrintTo(const DrawCase& drawCase, std::ostream* out)
{
  *out << drawCase.name;
}

CGAffineTransform Translation(CGFloat x, CGFloat y)
{
  return CGAffineTransformMake(1, 0, 0, 1, x, y);
}

CGAffineTransform Scaling(CGFloat x, CGFloat y)
{
  return CGAffineTransformMake(x, 0, 0, y, 0, 0);
}

// Four bytes per pixel, different in every pixel and byte, including the one a format skips.
std::vector<uint8_t> ImageBytes(size_t width, size_t height)
{
  std::vector<uint8_t> bytes((width * 4 + kRowPadding) * height);
  // The factor 131 keeps neighbouring bytes far apart (0, 131, 6 and so on), but alone it would
  // repeat every 256 bytes. Adding i / 7 breaks that: byte 256 is 36 where byte 0 is 0, so a copy
  // from the wrong row shows up.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 131 + i / 7);
  return bytes;
}

class DrawImageTest : public MacPlatformFixture, public ::testing::WithParamInterface<DrawCase>
{
protected:
  // Draws the case's image into the window, by CGContextDrawImage or the per-pixel way.
  void Draw(WindowRef window, bool perPixel)
  {
    const DrawCase& drawCase = GetParam();
    std::vector<uint8_t> bytes = ImageBytes(drawCase.imageWidth, drawCase.imageHeight);
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    // No release callback is given, so the vector keeps ownership of the bytes. It has to outlive
    // the image and the provider, which it does, as both are released before Draw returns.
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, bytes.data(), bytes.size(), nullptr);
    CGImageRef image =
        CGImageCreate(drawCase.imageWidth, drawCase.imageHeight, 8, 32, drawCase.imageWidth * 4 + kRowPadding, space,
                      drawCase.bitmapInfo, provider, nullptr, false, kCGRenderingIntentDefault);
    // A failed assertion leaves Draw only, not the test that called it, and does so before the
    // port's context is begun.
    ASSERT_NE(nullptr, image);
    CGContextRef context = nullptr;
    QDBeginCGContext(GetWindowPort(window), &context);
    // The transform goes in before the clip, so the clip is scaled and moved with it: under
    // Scaling(2, 3) the clip (1, 1, 7, 4) covers x 2 to 16 and y 3 to 15 in the port's points.
    CGContextConcatCTM(context, drawCase.transform);
    if (drawCase.clip.size.width > 0) CGContextClipToRect(context, drawCase.clip);
    if (perPixel)
    {
      macos::internal::DrawImageByPixelCentres(context, drawCase.rect, image);
    }
    else
    {
      // Asked with the transform and clip already in place, as the answer depends on the context.
      // Without this check a case meant to copy rows could quietly take the per-pixel way, and the
      // test would compare that way with itself.
      EXPECT_EQ(drawCase.byRows, macos::internal::ImageDrawnByRows(context, drawCase.rect, image));
      CGContextDrawImage(context, drawCase.rect, image);
    }
    QDEndCGContext(GetWindowPort(window), &context);
    CGImageRelease(image);
    CGDataProviderRelease(provider);
    CGColorSpaceRelease(space);
  }

  // Both windows start from the same fill, so pixels outside the image or the clip compare equal
  // unless one way of drawing wrongly touches them.
  WindowRef BackgroundWindow()
  {
    WindowRef window = MakeWindow(kWindowWidth, kWindowHeight, true, GetParam().backingScale);
    macos::FillWindowPixels(window, kBackground);
    return window;
  }

  static constexpr PixelRGBA kBackground{1, 2, 3, 4};
};

// The reference window is the one drawn pixel by pixel. The loops run over device pixels, not
// points, so at backing scale 2 each point is checked as four pixels.
TEST_P(DrawImageTest, CopyingRowsGivesThePixelsOfMappingEachPixelCentre)
{
  WindowRef drawn = BackgroundWindow();
  WindowRef reference = BackgroundWindow();
  Draw(drawn, false);
  Draw(reference, true);
  const macos::WindowPixels pixels = macos::GetWindowPixels(drawn);
  int wrong = 0;
  int painted = 0;
  for (int y = 0; y < pixels.height; ++y)
  {
    for (int x = 0; x < pixels.width; ++x)
    {
      const PixelRGBA expected = macos::ReadWindowPixel(reference, x, y);
      // Counted from the reference window, so that two windows left blank, which would match
      // perfectly, still fail the test.
      painted += expected != kBackground;
      // The counter goes up only on a mismatch, because && stops before it otherwise. The first
      // three are reported by position, and the rest show only in the total checked below.
      if (macos::ReadWindowPixel(drawn, x, y) != expected && ++wrong <= 3)
        ADD_FAILURE() << "device pixel (" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(0, wrong);
  EXPECT_GT(painted, 0);
}

// The port context maps points to device pixels with the backing scale, y up.
const DrawCase kCases[] = {
    {"WholeWindow", 1, CGAffineTransformIdentity, kNoClip, CGRectMake(0, 0, 20, 16), 20, 16, kXRGB, true},
    {"BigEndianOrder", 1, CGAffineTransformIdentity, kNoClip, CGRectMake(0, 0, 20, 16), 20, 16,
     kXRGB | kCGBitmapByteOrder32Big, true},
    {"DoubledByTheContext", 2, CGAffineTransformIdentity, kNoClip, CGRectMake(0, 0, 20, 16), 20, 16, kXRGB, true},
    {"AlreadyDoubled", 2, CGAffineTransformIdentity, kNoClip, CGRectMake(0, 0, 20, 16), 40, 32, kXRGB, true},
    {"FlippedBackToYDown", 1, CGAffineTransformMake(1, 0, 0, -1, 0, 16), kNoClip, CGRectMake(0, 0, 20, 16), 20, 16,
     kXRGB, true},
    {"DoubledYDown", 2, CGAffineTransformMake(1, 0, 0, -1, 0, 16), kNoClip, CGRectMake(1, 2, 14, 10), 7, 5, kXRGB,
     true},
    {"MovedByWholePointsPastTheEdges", 1, Translation(3, -2), kNoClip, CGRectMake(0, 0, 20, 16), 20, 16, kXRGB, true},
    {"MovedByHalfPointsAtScale2", 2, Translation(0.5, 1.5), kNoClip, CGRectMake(0, 0, 20, 16), 20, 16, kXRGB, true},
    {"MovedByFractions", 1, Translation(0.25, 0.75), kNoClip, CGRectMake(0, 0, 20, 16), 20, 16, kXRGB, false},
    {"MovedByFractionsAtScale2", 2, Translation(0.3, -0.2), kNoClip, CGRectMake(0, 0, 20, 16), 20, 16, kXRGB, false},
    {"Clipped", 1, CGAffineTransformIdentity, CGRectMake(3, 2, 9, 7), CGRectMake(0, 0, 20, 16), 20, 16, kXRGB, true},
    {"ClippedAtOddDevicePixels", 2, CGAffineTransformIdentity, CGRectMake(3.5, 2.5, 9, 7), CGRectMake(0, 0, 20, 16), 20,
     16, kXRGB, true},
    {"LargerThanTheWindow", 1, CGAffineTransformIdentity, kNoClip, CGRectMake(-4, -3, 30, 24), 30, 24, kXRGB, true},
    {"SmallerThanTheWindow", 1, CGAffineTransformIdentity, kNoClip, CGRectMake(2, 3, 7, 5), 7, 5, kXRGB, true},
    {"EnlargedThreeTimes", 1, CGAffineTransformIdentity, kNoClip, CGRectMake(1, 1, 21, 15), 7, 5, kXRGB, true},
    {"EnlargedByScalingTheContext", 1, Scaling(2, 3), CGRectMake(1, 1, 7, 4), CGRectMake(0.5, 0, 9, 5), 9, 5, kXRGB,
     true},
    {"NegativeSize", 1, CGAffineTransformIdentity, kNoClip, CGRectMake(18, 14, -16, -12), 8, 6, kXRGB, true},
    {"Halved", 1, CGAffineTransformIdentity, kNoClip, CGRectMake(0, 0, 20, 16), 40, 32, kXRGB, false},
    {"StretchedByAFraction", 1, CGAffineTransformIdentity, kNoClip, CGRectMake(0, 0, 20, 16), 15, 16, kXRGB, false},
    {"MirroredAcross", 1, CGAffineTransformMake(-1, 0, 0, 1, 20, 0), kNoClip, CGRectMake(0, 0, 20, 16), 20, 16, kXRGB,
     false},
    {"Rotated", 1, CGAffineTransformMake(0, 1, -1, 0, 18, 1), kNoClip, CGRectMake(0, 0, 12, 16), 12, 16, kXRGB, false},
    {"LittleEndianOrder", 1, CGAffineTransformIdentity, kNoClip, CGRectMake(0, 0, 20, 16), 20, 16,
     kXRGB | kCGBitmapByteOrder32Little, false},
    {"SkipLast", 1, CGAffineTransformIdentity, kNoClip, CGRectMake(0, 0, 20, 16), 20, 16, kCGImageAlphaNoneSkipLast,
     false},
    {"WithAlpha", 2, CGAffineTransformIdentity, kNoClip, CGRectMake(0, 0, 20, 16), 20, 16, kCGImageAlphaFirst, false},
};

INSTANTIATE_TEST_SUITE_P(Transforms, DrawImageTest, ::testing::ValuesIn(kCases), CaseName());

}  // namespace
