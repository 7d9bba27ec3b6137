/*
 * Fills rectangles and draws images straight into a pixel surface. A user-space rectangle is taken
 * through the current transform to a range of device pixels, cut to the clip and the surface, and
 * each pixel is painted if its centre maps back inside the rectangle. Images that land on whole
 * device pixels skip that mapping and are copied by rows. Transform, clip and fill colour form one
 * state that is saved and restored together; the clip is stored in device pixels, so later
 * transform changes do not move it.
 */
#include "CoreGraphics/CGContext.h"

#include "internal/GraphicsObjects.h"
#include "internal/WindowSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using macos::PixelRGBA;
using macos::internal::CheckUIThread;
using macos::internal::DeviceRect;

namespace
{

constexpr CGFloat kFullIntensity = 255.0;
// Device coordinates are kept within this, so that they fit an int with room to spare.
constexpr CGFloat kDeviceLimit = 1 << 24;

// Fails, leaving the output alone, when the transform flattens the plane. For a = 2, d = -1, tx =
// 10, ty = 100 the inverse has a = 0.5, d = -1, tx = -5, ty = 100, which takes device point (14,
// 70) back to (2, 30).
bool Invert(const CGAffineTransform& t, CGAffineTransform* inverse)
{
  const CGFloat determinant = t.a * t.d - t.b * t.c;
  if (determinant == 0 || !std::isfinite(determinant)) return false;
  inverse->a = t.d / determinant;
  inverse->b = -t.b / determinant;
  inverse->c = -t.c / determinant;
  inverse->d = t.a / determinant;
  inverse->tx = -(inverse->a * t.tx + inverse->c * t.ty);
  inverse->ty = -(inverse->b * t.tx + inverse->d * t.ty);
  return true;
}

// A negative size means the rectangle extends the other way from its origin: x 10 with width -4
// becomes x 6 with width 4.
CGRect Standardize(CGRect rect)
{
  if (rect.size.width < 0)
  {
    rect.origin.x += rect.size.width;
    rect.size.width = -rect.size.width;
  }
  if (rect.size.height < 0)
  {
    rect.origin.y += rect.size.height;
    rect.size.height = -rect.size.height;
  }
  return rect;
}

// The device pixels whose centres may lie in the rectangle, within the clip.
DeviceRect DeviceBounds(CGContextRef context, const CGRect& rect)
{
  const CGAffineTransform& ctm = context->state.ctm;
  // Under rotation or a flip any corner can be the extreme one, so all four are mapped.
  const CGPoint corners[4] = {
      CGPointApplyAffineTransform(rect.origin, ctm),
      CGPointApplyAffineTransform(CGPointMake(rect.origin.x + rect.size.width, rect.origin.y), ctm),
      CGPointApplyAffineTransform(CGPointMake(rect.origin.x, rect.origin.y + rect.size.height), ctm),
      CGPointApplyAffineTransform(CGPointMake(rect.origin.x + rect.size.width, rect.origin.y + rect.size.height), ctm)};
  CGFloat left = corners[0].x;
  CGFloat right = corners[0].x;
  CGFloat top = corners[0].y;
  CGFloat bottom = corners[0].y;
  for (const CGPoint& corner : corners)
  {
    left = std::min(left, corner.x);
    right = std::max(right, corner.x);
    top = std::min(top, corner.y);
    bottom = std::max(bottom, corner.y);
  }
  // Limited before the cast, because converting a double outside int's range is undefined.
  auto bound = [](CGFloat value) { return static_cast<int>(std::max(-kDeviceLimit, std::min(kDeviceLimit, value))); };
  // Rounded outwards, so this is a superset: 1.6 to 3.4 gives pixels 1 to 3, of which only pixel 2
  // has its centre (2.5) inside.
  const DeviceRect covered{bound(std::floor(left)), bound(std::floor(top)), bound(std::ceil(right)),
                           bound(std::ceil(bottom))};
  // The surface is applied again because Reset can change its size after the clip was stored.
  return covered.Intersect(context->state.clip).Intersect(context->surface->Whole());
}

// Source over destination, rounded to nearest. Source 200 over 100 at alpha 128 gives (25600 +
// 12700 + 127) / 255 = 150. A premultiplied source already carries its alpha, so it is scaled by
// 255 instead; the minimum catches one whose channel exceeds its alpha.
UInt8 Mix(UInt8 source, UInt8 destination, unsigned alpha, bool premultiplied)
{
  const unsigned kept = destination * (255u - alpha);
  const unsigned added = premultiplied ? source * 255u : source * alpha;
  return static_cast<UInt8>(std::min(255u, (added + kept + 127u) / 255u));
}

void Put(PixelRGBA* pixel, const PixelRGBA& colour, bool premultiplied)
{
  if (colour.a == 255)
  {
    *pixel = PixelRGBA{colour.r, colour.g, colour.b, 255};
    return;
  }
  pixel->r = Mix(colour.r, pixel->r, colour.a, premultiplied);
  pixel->g = Mix(colour.g, pixel->g, colour.a, premultiplied);
  pixel->b = Mix(colour.b, pixel->b, colour.a, premultiplied);
  // An opaque pixel stays opaque: 128 + 255 * 127 / 255 = 255.
  pixel->a = static_cast<UInt8>(std::min(255u, colour.a + pixel->a * (255u - colour.a) / 255u));
}

// Calls paint(pixel, u, v) for each device pixel whose centre lies in the rectangle, with
// (u, v) its place in the rectangle in [0, 1): u from the minimum x, v from the maximum y
// (where an image's first row goes).
template <class Paint>
void ForEachCoveredPixel(CGContextRef context, CGRect rect, Paint paint)
{
  rect = Standardize(rect);
  CGAffineTransform inverse;
  // Written as negated comparisons so that a NaN size is rejected along with zero.
  if (!(rect.size.width > 0) || !(rect.size.height > 0) || !Invert(context->state.ctm, &inverse)) return;
  const DeviceRect area = DeviceBounds(context, rect);
  for (int y = area.top; y < area.bottom; ++y)
  {
    PixelRGBA* row = context->surface->Row(y);
    for (int x = area.left; x < area.right; ++x)
    {
      const CGPoint user = CGPointApplyAffineTransform(CGPointMake(x + 0.5, y + 0.5), inverse);
      const CGFloat u = (user.x - rect.origin.x) / rect.size.width;
      const CGFloat v = (rect.origin.y + rect.size.height - user.y) / rect.size.height;
      // The ranges are half open, so a centre on the edge shared by two adjoining rectangles
      // belongs to one of them and is not blended twice.
      if (u >= 0 && u < 1 && v >= 0 && v < 1) paint(row + x, u, v);
    }
  }
}

// An image that lands on whole device pixels: its device rectangle and how many device
// pixels each of its pixels covers across and down. Every pixel centre then lies well inside
// one image pixel, so copying rows gives what mapping each centre back would.
struct RowCopy
{
  DeviceRect place;
  size_t repeatX = 1;
  size_t repeatY = 1;
  bool firstRowOnTop = true;  // a flipped transform; otherwise the image's row 0 is at the bottom
};

bool WholeDeviceCoordinate(CGFloat value, int* coordinate)
{
  // The negated comparison also turns away NaN and infinity before the cast.
  if (!(std::fabs(value) <= kDeviceLimit) || std::floor(value) != value) return false;
  *coordinate = static_cast<int>(value);
  return true;
}

// How many device pixels each of `pixels` image pixels covers when they span [from, to).
bool WholeRepeat(int from, int to, size_t pixels, size_t* repeat)
{
  if (to <= from) return false;
  const auto span = static_cast<size_t>(to - from);
  // Six device pixels for 3 image pixels give a repeat of 2; seven would need uneven repeats and
  // are refused.
  if (span % pixels != 0) return false;
  *repeat = span / pixels;
  return true;
}

// Decides whether CopyRows can stand in for the centre-by-centre path. The plan may be partly
// filled when the result is false, so it is usable only after true.
bool PlanRowCopy(CGContextRef context, CGRect rect, CGImageRef image, RowCopy* copy)
{
  const CGAffineTransform& ctm = context->state.ctm;
  // Rows are overwritten without blending, so the image must be opaque. Rotation, shear and
  // left-right mirroring are excluded because a row must run left to right along one device row; a
  // vertical flip only changes the row order.
  if (!image->IsOpaqueXRGB() || ctm.b != 0 || ctm.c != 0 || !(ctm.a > 0) || ctm.d == 0) return false;
  rect = Standardize(rect);
  int left = 0;
  int right = 0;
  int atMinY = 0;
  int atMaxY = 0;
  if (!WholeDeviceCoordinate(ctm.a * rect.origin.x + ctm.tx, &left) ||
      !WholeDeviceCoordinate(ctm.a * (rect.origin.x + rect.size.width) + ctm.tx, &right) ||
      !WholeDeviceCoordinate(ctm.d * rect.origin.y + ctm.ty, &atMinY) ||
      !WholeDeviceCoordinate(ctm.d * (rect.origin.y + rect.size.height) + ctm.ty, &atMaxY))
    return false;
  // The image's first row belongs at maximum y. With d = -1 and ty = 100, a rectangle from y 10 to
  // 30 lands on device rows 70 to 90, and its maximum y is the top, 70.
  copy->firstRowOnTop = ctm.d < 0;
  copy->place = DeviceRect{left, std::min(atMinY, atMaxY), right, std::max(atMinY, atMaxY)};
  return WholeRepeat(copy->place.left, copy->place.right, image->width, &copy->repeatX) &&
         WholeRepeat(copy->place.top, copy->place.bottom, image->height, &copy->repeatY);
}

// Converts each image row once into the first device row it covers; the rows repeating it
// copy that one.
void CopyRows(CGContextRef context, CGImageRef image, const RowCopy& copy)
{
  const DeviceRect area = copy.place.Intersect(context->state.clip).Intersect(context->surface->Whole());
  if (area.Empty()) return;
  const auto count = static_cast<size_t>(area.right - area.left);
  // Counted in device pixels, not image pixels, so a clip edge may fall inside a repeated image
  // pixel.
  const auto skip = static_cast<size_t>(area.left - copy.place.left);
  const PixelRGBA* converted = nullptr;
  size_t convertedRow = 0;
  for (int y = area.top; y < area.bottom; ++y)
  {
    // With the place at rows 70 to 90 and a repeat of 2, device row 73 is 3 down and takes image
    // row 1; with row 0 at the bottom it is 16 up and takes row 8.
    const int down = copy.firstRowOnTop ? y - copy.place.top : copy.place.bottom - 1 - y;
    const size_t row = static_cast<size_t>(down) / copy.repeatY;
    PixelRGBA* out = context->surface->Row(y) + area.left;
    // Device rows sharing an image row are adjacent, so remembering the previous one is enough.
    if (converted && row == convertedRow)
      std::memcpy(out, converted, count * sizeof(PixelRGBA));
    else
      image->ConvertRow(row, skip, copy.repeatX, count, out);
    converted = out;
    convertedRow = row;
  }
}

}  // namespace

namespace macos
{
namespace internal
{

void DrawImageByPixelCentres(CGContextRef context, CGRect rect, CGImageRef image)
{
  const size_t width = image->width;
  const size_t height = image->height;
  ForEachCoveredPixel(context, rect, [&](PixelRGBA* pixel, CGFloat u, CGFloat v) {
    // u is below 1, but the product can still round up to the width, hence the limit. At width 4,
    // u = 0.6 picks column 2.
    const auto column = std::min(width - 1, static_cast<size_t>(u * static_cast<CGFloat>(width)));
    const auto row = std::min(height - 1, static_cast<size_t>(v * static_cast<CGFloat>(height)));
    bool premultiplied = false;
    const PixelRGBA colour = image->Read(column, row, &premultiplied);
    Put(pixel, colour, premultiplied);
  });
}

// Tells which path CGContextDrawImage would take, without drawing; both ask PlanRowCopy, so they
// agree.
bool ImageDrawnByRows(CGContextRef context, CGRect rect, CGImageRef image)
{
  RowCopy copy;
  return PlanRowCopy(context, rect, image, &copy);
}

DeviceRect DeviceRect::Intersect(const DeviceRect& other) const
{
  DeviceRect result{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                    std::min(bottom, other.bottom)};
  // Rectangles that do not meet would give crossed edges, such as left 20 and right 10, so all
  // empty results take one plain form.
  if (result.Empty()) return DeviceRect{};
  return result;
}

void PixelSurface::Reset(int newWidth, int newHeight, PixelRGBA colour)
{
  width = newWidth;
  height = newHeight;
  // Widened before multiplying so the product is not computed in int. All earlier pixels are
  // replaced.
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), colour);
}

CGContextRef MakeWindowContext(WindowRef window, const CGAffineTransform& ctm, const DeviceRect& clip)
{
  auto* context = new CGContext();
  // The context draws into the window's own surface, so its pixels change as each call is made.
  context->surface = window->surface;
  context->state.ctm = ctm;
  context->state.clip = clip.Intersect(window->surface->Whole());
  return context;
}

}  // namespace internal
}  // namespace macos

CGContextRef CGContextRetain(CGContextRef context)
{
  if (context) context->Retain();
  return context;
}

void CGContextRelease(CGContextRef context)
{
  if (context) context->Release();
}

void CGContextSaveGState(CGContextRef context)
{
  if (context) context->saved.push_back(context->state);
}

void CGContextRestoreGState(CGContextRef context)
{
  // A restore without a matching save leaves the state as it is.
  if (!context || context->saved.empty()) return;
  context->state = context->saved.back();
  context->saved.pop_back();
}

void CGContextTranslateCTM(CGContextRef context, CGFloat tx, CGFloat ty)
{
  CGContextConcatCTM(context, CGAffineTransformMake(1, 0, 0, 1, tx, ty));
}

void CGContextScaleCTM(CGContextRef context, CGFloat sx, CGFloat sy)
{
  CGContextConcatCTM(context, CGAffineTransformMake(sx, 0, 0, sy, 0, 0));
}

void CGContextConcatCTM(CGContextRef context, CGAffineTransform transform)
{
  // The new transform acts before the existing one. After a translation by 10, scaling by 2 takes
  // x = 3 to 6 and then to 16, not to 26.
  if (context) context->state.ctm = CGAffineTransformConcat(transform, context->state.ctm);
}

CGAffineTransform CGContextGetCTM(CGContextRef context)
{
  return context ? context->state.ctm : CGAffineTransformIdentity;
}

CGSize CGContextConvertSizeToDeviceSpace(CGContextRef context, CGSize size)
{
  // Translation does not affect a size, and a flip can make a part of it negative.
  return context ? CGSizeApplyAffineTransform(size, context->state.ctm) : size;
}

CGPoint CGContextConvertPointToDeviceSpace(CGContextRef context, CGPoint point)
{
  return context ? CGPointApplyAffineTransform(point, context->state.ctm) : point;
}

void CGContextClipToRect(CGContextRef context, CGRect rect)
{
  if (!context) return;
  rect = Standardize(rect);
  // DeviceBounds cuts to the current clip, so the clip is opened to the whole surface while
  // measuring and the old one is applied afterwards. The clip can therefore only shrink until a
  // saved state is restored. Pixels partly covered at the edges stay in it.
  const DeviceRect saved = context->state.clip;
  context->state.clip = context->surface->Whole();
  DeviceRect covered = DeviceBounds(context, rect);
  context->state.clip = covered.Intersect(saved);
}

void CGContextSetRGBFillColor(CGContextRef context, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
  if (!context) return;
  const CGFloat colour[4] = {red, green, blue, alpha};
  // Limiting to 0 to 1 keeps the conversion in CGContextFillRect within a byte.
  for (int i = 0; i < 4; ++i) context->state.fill[i] = std::max<CGFloat>(0, std::min<CGFloat>(1, colour[i]));
}

void CGContextFillRect(CGContextRef context, CGRect rect)
{
  CheckUIThread("CGContextFillRect");
  if (!context) return;
  // Rounds to nearest, so 0.5 becomes 128. The channels are not multiplied by alpha, which is why
  // Put is told false below.
  auto channel = [&](int i) { return static_cast<UInt8>(std::lround(context->state.fill[i] * kFullIntensity)); };
  const PixelRGBA colour{channel(0), channel(1), channel(2), channel(3)};
  ForEachCoveredPixel(context, rect, [&](PixelRGBA* pixel, CGFloat, CGFloat) { Put(pixel, colour, false); });
}

void CGContextDrawImage(CGContextRef context, CGRect rect, CGImageRef image)
{
  CheckUIThread("CGContextDrawImage");
  if (!context || !image) return;
  RowCopy copy;
  if (PlanRowCopy(context, rect, image, &copy))
    CopyRows(context, image, copy);
  else
    macos::internal::DrawImageByPixelCentres(context, rect, image);
}

// Nothing is held back: fills and images are already in the surface when their calls return.
void CGContextFlush(CGContextRef) {}
