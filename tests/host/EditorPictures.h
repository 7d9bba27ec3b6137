#pragma once
// Pictures of the editor as the host writes them (PNG files read back with libpng) and the
// same editor drawn on the editor's test surface, compared pixel for pixel.
#include "EditorLayout.h"
#include "IParam.h"
#include "lice_bitmap.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace editorpictures
{

struct Picture
{
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows top first, 4 bytes a pixel

  const uint8_t* pixel(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

inline bool readPicture(const std::string& path, Picture& picture)
{
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str()))
  {
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
  {
    png_image_free(&image);
    return false;
  }
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgba = std::move(pixels);
  return true;
}

// The plug-in's editor laid out on the test surface with the mode and the meter reading
// the host's instance had, and drawn whole.
inline std::unique_ptr<EditorLayout> drawnOnTestSurface(int sonificationType, double meterReading)
{
  auto layout = std::make_unique<EditorLayout>(QUORLIN_SOURCE_DIR "/plugin");
  layout->plug->GetParam(EditorLayout::kSonificationType)->value = sonificationType;
  layout->surface->SetParameterFromPlug(EditorLayout::kSonificationType, sonificationType, false);
  layout->surface->SetControlFromPlug(layout->meterIdx, meterReading);
  layout->surface->DrawAll();
  return layout;
}

// Whether the picture shows the surface's back buffer, each of its pixels as a
// scale x scale block with the same red, green and blue.
inline ::testing::AssertionResult showsSurface(const Picture& picture, TestGraphics& surface, int scale)
{
  const int width = surface.Width() * scale;
  const int height = surface.Height() * scale;
  if (picture.width != width || picture.height != height)
  {
    return ::testing::AssertionFailure() << "a picture of " << picture.width << " x " << picture.height << ", not "
                                         << width << " x " << height;
  }
  long wrong = 0;
  std::string first;
  for (int y = 0; y < height; ++y)
  {
    for (int x = 0; x < width; ++x)
    {
      const LICE_pixel expected = surface.PixelAt(x / scale, y / scale);
      const uint8_t* shown = picture.pixel(x, y);
      if (shown[0] != LICE_GETR(expected) || shown[1] != LICE_GETG(expected) || shown[2] != LICE_GETB(expected))
      {
        if (wrong++ == 0)
        {
          first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
      }
    }
  }
  if (wrong > 0)
  {
    return ::testing::AssertionFailure() << wrong << " pixels differ, the first at " << first;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace editorpictures
