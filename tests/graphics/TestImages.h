#pragma once
// PNG files for editor tests, written with libpng into a temporary folder.
#include <cstdint>
#include <functional>
#include <string>

// The colour of pixel (x, y) as the word alpha | red << 8 | green << 16 | blue << 24.
using PixelSource = std::function<uint32_t(int x, int y)>;

// Writes an 8-bit RGBA PNG; false when the file cannot be written.
bool WriteTestPng(const std::string& path, int width, int height, const PixelSource& pixel);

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
