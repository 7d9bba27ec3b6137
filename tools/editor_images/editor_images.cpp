// Draws the editor's image strips and writes them as PNG files:
//   knob.png       60 frames of 44 x 44, stacked vertically, pointer from -135 to +135 degrees
//   fader.png      the fader handle, 24 x 20 (its size places the fader's read-out and the meter)
//   switch.png     2 frames of 50 x 26, stacked vertically: left position, right position
//   metermode.png  7 frames of 60 x 20, stacked vertically: one to seven lit segments
// Usage: editor_images <output folder>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr int kSupersample = 4;

struct Color
{
  // Channels run from 0 to 1, and nothing clamps them until Save turns them into bytes.
  double r, g, b, a;
};

// Gives a at t = 0 and b at t = 1, alpha included. It does not clamp t, so callers keep it within
// 0 to 1.
Color Mix(const Color& a, const Color& b, double t)
{
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// An RGBA canvas with colour kept unpremultiplied; shapes are painted "over".
class Canvas
{
public:
  // Every pixel starts fully transparent, so whatever no shape covers stays see-through in the
  // PNG.
  Canvas(int width, int height)
    : width(width), height(height), pixels(static_cast<size_t>(width) * height, {0, 0, 0, 0})
  {}

  // Paints a shape given by its inside test, with colour per point, antialiased by
  // supersampling, inside the frame starting at row top.
  void Paint(int top, int frameHeight, const std::function<bool(double, double)>& inside,
             const std::function<Color(double, double)>& colorAt)
  {
    // Rows from top to top + frameHeight must lie within the canvas, as the pixel index is not
    // checked.
    for (int y = top; y < top + frameHeight; ++y)
      for (int x = 0; x < width; ++x)
      {
        int hits = 0;
        Color sum = {0, 0, 0, 0};
        for (int sy = 0; sy < kSupersample; ++sy)
          for (int sx = 0; sx < kSupersample; ++sx)
          {
            // With four samples a side, the points lie at 0.125, 0.375, 0.625 and 0.875 of the
            // pixel. Subtracting top makes y relative to the frame, so one shape can be painted
            // into any frame unchanged.
            const double px = x + (sx + 0.5) / kSupersample, py = y - top + (sy + 0.5) / kSupersample;
            if (!inside(px, py)) continue;
            const Color c = colorAt(px, py);
            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
            ++hits;
          }
        if (!hits) continue;
        // The colour is averaged over the hits alone, so samples outside the shape do not darken
        // its edge. They lower the coverage instead: 8 hits of 16 with alpha 0.9 give 0.45.
        const Color average = {sum.r / hits, sum.g / hits, sum.b / hits, sum.a / hits};
        Over(pixels[static_cast<size_t>(y) * width + x], average, average.a * hits / (kSupersample * kSupersample));
      }
  }

  // Returns true only if every row was written and the file closed without error. A failure part
  // way leaves an incomplete file behind.
  bool Save(const std::string& path) const
  {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Built before setjmp, so that a jump back out of libpng does not skip its destructor.
    std::vector<png_byte> row(static_cast<size_t>(width) * 4);
    bool written = false;
    // On an error libpng jumps back here with a nonzero value, which skips the block and goes on
    // to the clean-up. written is set after the last libpng call in the block, so it is still
    // false then.
    if (info && !setjmp(png_jmpbuf(png)))
    {
      png_init_io(png, file);
      png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                   PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
      png_write_info(png, info);
      for (int y = 0; y < height; ++y)
      {
        for (int x = 0; x < width; ++x)
        {
          // PNG stores colour unpremultiplied too, so the channels go out without dividing by
          // alpha. A channel of 0.5 becomes 127.5 and is rounded to 128.
          const Color& c = pixels[static_cast<size_t>(y) * width + x];
          const double channels[4] = {c.r, c.g, c.b, c.a};
          for (int i = 0; i < 4; ++i)
            row[static_cast<size_t>(x) * 4 + i] =
                static_cast<png_byte>(std::lround(std::clamp(channels[i], 0.0, 1.0) * 255));
        }
        png_write_row(png, row.data());
      }
      png_write_end(png, nullptr);
      written = true;
    }
    png_destroy_write_struct(&png, &info);
    // fclose comes first in the condition so the file is closed even when writing failed; it also
    // reports data that could not be flushed.
    return std::fclose(file) == 0 && written;
  }

private:
  static void Over(Color& under, const Color& color, double coverage)
  {
    // The resulting alpha also divides the weighted colours, which keeps them unpremultiplied.
    // Coverage 0.5 on a transparent pixel gives alpha 0.5 and the shape's colour unchanged. At
    // zero alpha the division is impossible, so the pixel is left alone.
    const double a = coverage + under.a * (1 - coverage);
    if (a <= 0) return;
    auto channel = [&](double u, double c) { return (c * coverage + u * under.a * (1 - coverage)) / a; };
    under = {channel(under.r, color.r), channel(under.g, color.g), channel(under.b, color.b), a};
  }

  int width;
  int height;
  // Row by row from the top: pixel (x, y) is at y * width + x.
  std::vector<Color> pixels;
};

std::function<Color(double, double)> Solid(Color c)
{
  return [c](double, double) { return c; };
}

std::function<bool(double, double)> Disc(double cx, double cy, double radius)
{
  // Captured by value, since the returned function outlives these arguments.
  return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}

std::function<bool(double, double)> RoundedBox(double left, double top, double right, double bottom, double radius)
{
  return [=](double x, double y) {
    // dx and dy tell how far the point lies beyond the box shrunk by radius, and are 0 within its
    // span. Both are above 0 only near a corner, where the circle test cuts it off. In a box from
    // (1, 1) with radius 12, the point (3, 3) gives 10 and 10: 200 is more than 144, so it is
    // outside.
    const double dx = std::max({left + radius - x, 0.0, x - (right - radius)});
    const double dy = std::max({top + radius - y, 0.0, y - (bottom - radius)});
    return x >= left && x <= right && y >= top && y <= bottom && dx * dx + dy * dy <= radius * radius;
  };
}

// A thick segment with round ends.
std::function<bool(double, double)> Stroke(double x1, double y1, double x2, double y2, double halfWidth)
{
  return [=](double x, double y) {
    const double vx = x2 - x1, vy = y2 - y1;
    // t is the nearest place on the segment, 0 at the first end and 1 at the second. Clamping it
    // makes the ends round. The two ends must differ, or the divisor is zero.
    const double t = std::clamp(((x - x1) * vx + (y - y1) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    const double dx = x - (x1 + t * vx), dy = y - (y1 + t * vy);
    return dx * dx + dy * dy <= halfWidth * halfWidth;
  };
}

// Light falling from the top left.
std::function<Color(double, double)> Shaded(Color light, Color dark, double cx, double cy, double radius)
{
  return [=](double x, double y) {
    // The centre gets 0.5. At the circle's edge on the diagonal, x and y offsets add up to about
    // 1.41 radii, which over 2.8 is about 0.5, so t spans the full range from top left to bottom
    // right.
    const double t = std::clamp(((x - cx) + (y - cy)) / (2.8 * radius) + 0.5, 0.0, 1.0);
    return Mix(light, dark, t);
  };
}

const Color kRim = {0.10, 0.11, 0.14, 1};
const Color kBodyLight = {0.86, 0.87, 0.90, 1};
const Color kBodyDark = {0.38, 0.40, 0.46, 1};
const Color kPointer = {1.00, 0.55, 0.10, 1};
const Color kTick = {0.92, 0.93, 0.96, 0.9};

Canvas Knob()
{
  constexpr int size = 44, frames = 60;
  constexpr double c = size / 2.0, radius = 16.5;
  Canvas canvas(size, size * frames);
  for (int frame = 0; frame < frames; ++frame)
  {
    const int top = frame * size;
    for (int tick = 0; tick <= 10; ++tick)
    {
      // Angles run clockwise from straight up, hence sine for x and minus cosine for y, which
      // grows downwards. Ticks stand 27 degrees apart, with tick 5 at the top.
      const double a = (-135.0 + 27.0 * tick) * kPi / 180.0;
      canvas.Paint(
          top, size,
          Stroke(c + std::sin(a) * 19.0, c - std::cos(a) * 19.0, c + std::sin(a) * 21.0, c - std::cos(a) * 21.0, 0.6),
          Solid(kTick));
    }
    // Later shapes cover earlier ones, so a rim 1.2 wide stays visible around the body. The inner
    // disc swaps light and dark, which makes it look sunken.
    canvas.Paint(top, size, Disc(c, c, radius + 1.2), Solid(kRim));
    canvas.Paint(top, size, Disc(c, c, radius), Shaded(kBodyLight, kBodyDark, c, c, radius));
    canvas.Paint(top, size, Disc(c, c, radius - 3.0), Shaded(kBodyDark, kBodyLight, c, c, radius));
    // Dividing by frames - 1 puts frame 0 at -135 and frame 59 at exactly +135, on the outer
    // ticks. No frame points straight up: frames 29 and 30 stand about 2.3 degrees to either side.
    const double angle = (-135.0 + 270.0 * frame / (frames - 1)) * kPi / 180.0;
    canvas.Paint(top, size,
                 Stroke(c + std::sin(angle) * 4.0, c - std::cos(angle) * 4.0, c + std::sin(angle) * 14.5,
                        c - std::cos(angle) * 14.5, 1.6),
                 Solid(kPointer));
  }
  return canvas;
}

Canvas FaderHandle()
{
  constexpr int width = 24, height = 20;
  Canvas canvas(width, height);
  canvas.Paint(0, height, RoundedBox(0.5, 0.5, width - 0.5, height - 0.5, 3.0), Solid(kRim));
  // Lightest at mid-height and darker towards both edges: y = 10 gives 0, y = 1.5 gives 0.85.
  canvas.Paint(0, height, RoundedBox(1.5, 1.5, width - 1.5, height - 1.5, 2.2), [](double, double y) {
    return Mix(kBodyLight, kBodyDark, std::fabs(y - height / 2.0) / (height / 2.0));
  });
  canvas.Paint(0, height, RoundedBox(3, height / 2.0 - 1.0, width - 3, height / 2.0 + 1.0, 0.8), Solid(kPointer));
  return canvas;
}

Canvas Switch()
{
  constexpr int width = 50, height = 26, frames = 2;
  const Color off = {0.30, 0.33, 0.40, 1}, on = {0.95, 0.50, 0.10, 1};
  Canvas canvas(width, height * frames);
  for (int frame = 0; frame < frames; ++frame)
  {
    const int top = frame * height;
    // Each radius is half its box's height, 12 of 24 and 10.5 of 21, so the track ends in half
    // circles.
    canvas.Paint(top, height, RoundedBox(1, 1, width - 1, height - 1, 12), Solid(kRim));
    canvas.Paint(top, height, RoundedBox(2.5, 2.5, width - 2.5, height - 2.5, 10.5), Solid(frame ? on : off));
    // The disc's centre is 13 from the left end in frame 0 and 13 from the right end, at 37, in
    // frame 1.
    const double cx = frame ? width - 13.0 : 13.0;
    canvas.Paint(top, height, Disc(cx, height / 2.0, 9.0), Shaded(kBodyLight, kBodyDark, cx, height / 2.0, 9.0));
  }
  return canvas;
}

Canvas MeterMode()
{
  constexpr int width = 60, height = 20, frames = 7;
  const Color unlit = {0.22, 0.24, 0.30, 1}, lit = {0.30, 0.85, 0.45, 1};
  Canvas canvas(width, height * frames);
  for (int frame = 0; frame < frames; ++frame)
  {
    const int top = frame * height;
    canvas.Paint(top, height, RoundedBox(0.5, 0.5, width - 0.5, height - 0.5, 3), Solid(kRim));
    // There are as many segments as frames. Frame 0 lights the first one and frame 6 all seven;
    // the last spans 49.6 to 55.2, inside the 60 wide frame.
    for (int segment = 0; segment < frames; ++segment)
    {
      const double left = 4 + segment * 7.6;
      canvas.Paint(top, height, RoundedBox(left, 5, left + 5.6, height - 5, 1.2),
                   Solid(segment <= frame ? lit : unlit));
    }
  }
  return canvas;
}
}

// Exits with 2 for wrong usage and 1 at the first image that cannot be written; images saved
// before it stay. The output folder must already exist, since opening a file does not create it.
int main(int argc, char** argv)
{
  if (argc != 2)
  {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const std::pair<const char*, Canvas> images[] = {
      {"knob.png", Knob()}, {"fader.png", FaderHandle()}, {"switch.png", Switch()}, {"metermode.png", MeterMode()}};
  for (const auto& [name, canvas] : images)
  {
    const std::string path = folder + "/" + name;
    if (!canvas.Save(path))
    {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
      return 1;
    }
    std::printf("wrote %s\n", path.c_str());
  }
  return 0;
}
