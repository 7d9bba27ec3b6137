#pragma once
// Images for editor tests: PNG files written with libpng into a temporary folder, and
// film strips in memory.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "lice.h"

// The colour of pixel (x, y) as the word alpha | red << 8 | green << 16 | blue << 24.
using PixelSource = std::function<uint32_t(int x, int y)>;

// Writes an 8-bit RGBA PNG; false when the file cannot be written.
bool WriteTestPng(const std::string& path, int width, int height, const PixelSource& pixel);

// A strip of frames, frameWidth x frameHeight each, stacked downwards; frame i (1-based)
// is filled with red = i.
std::unique_ptr<LICE_MemBitmap> NumberedStrip(int frames, int frameWidth, int frameHeight);

// A fresh folder under the system's temporary folder; removed with everything in it when
// the object goes.
class TempFolder
{
public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path; }
  std::string File(const std::string& name) const { return path + "/" + name; }

private:
  std::string path;
};
