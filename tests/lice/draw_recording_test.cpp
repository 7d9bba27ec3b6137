// The kit's blending, byte for byte, against a recording made once from a known good build
// (recordings/draw_recording.txt): blits of a noisy image whose alpha has clear, opaque and
// partly covered runs onto a noisy background, in every mode at several weights and widths
// (so every row length and offset of the wide paths is reached), fills, and text at several
// colours and opacities. Each case is summed up by one hash of the destination.
//
// To record again (only when the pixels are meant to change), run the test program with
// QUORLIN_RECORD_TO=<file>.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "CaseNames.h"
#include "Recording.h"
#include "lice_draw.h"
#include "lice_text.h"

namespace
{
// The pixels' bytes, hashed.
class Hash
{
public:
  void Add(LICE_IBitmap& bitmap)
  {
    hash.AddBytes(bitmap.getBits(), sizeof(LICE_pixel) * bitmap.getRowSpan() * bitmap.getHeight());
  }
  std::string Hex() const { return hash.Hex(); }

private:
  RecordingHash hash;
};

// Noise pixels' bits.
class Noise
{
public:
  uint32_t Next() { return static_cast<uint32_t>(bits.NextBits() >> 32); }

private:
  RecordingNoise bits;
};

// Noise pixels; the alpha of each row runs through clear, opaque and random stretches of
// lengths that change from row to row.
void Paint(LICE_IBitmap& bitmap, Noise& noise, bool alphaRuns)
{
  for (int y = 0; y < bitmap.getHeight(); ++y)
  {
    LICE_pixel* row = bitmap.getBits() + y * bitmap.getRowSpan();
    int kind = y % 3, left = 1 + y % 7;
    for (int x = 0; x < bitmap.getRowSpan(); ++x)
    {
      LICE_pixel p = noise.Next();
      if (alphaRuns)
      {
        if (--left == 0)
        {
          kind = static_cast<int>(noise.Next() % 3);
          left = 1 + static_cast<int>(noise.Next() % 13);
        }
        if (kind == 0) p &= 0xffffff00u;
        if (kind == 1) p |= 0xffu;
      }
      row[x] = p;
    }
  }
}

void Check(const std::string& name, const Hash& hash)
{
  static const Recording recording(QUORLIN_DRAW_RECORDING);
  recording.Check(name + " " + hash.Hex());
}

struct Mode
{
  const char* name;
  int mode;
};

void PrintTo(const Mode& mode, std::ostream* os)
{
  *os << mode.name;
}

const Mode kModes[] = {
    {"copy", LICE_BLIT_MODE_COPY},
    {"add", LICE_BLIT_MODE_ADD},
    {"dodge", LICE_BLIT_MODE_DODGE},
    {"alphacopy", LICE_BLIT_USE_ALPHA | LICE_BLIT_MODE_COPY},
    {"alphaadd", LICE_BLIT_USE_ALPHA | LICE_BLIT_MODE_ADD},
    {"alphadodge", LICE_BLIT_USE_ALPHA | LICE_BLIT_MODE_DODGE},
};
const float kWeights[] = {1.0f, 0.999f, 0.5f, 0.25f, 0.004f};
const int kWidths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 44, 61};

class BlendRecording : public ::testing::TestWithParam<Mode>
{};

TEST_P(BlendRecording, BlitsMatchTheRecording)
{
  const Mode& m = GetParam();
  for (float weight : kWeights)
  {
    Hash hash;
    Noise noise;
    LICE_MemBitmap src(64, 24), dest(70, 30);
    Paint(src, noise, true);
    for (int width : kWidths)
      for (int offset = 0; offset < 4; ++offset)
      {
        Paint(dest, noise, false);
        LICE_Blit(&dest, &src, offset + 1, 2, offset, 1, width, 20, weight, m.mode);
        hash.Add(dest);
      }
    Check(std::string("blit/") + m.name + "/" + std::to_string(weight), hash);
  }
}

TEST_P(BlendRecording, FillsMatchTheRecording)
{
  const Mode& m = GetParam();
  const LICE_pixel colors[] = {0x80402010u, 0xffc0e0f0u, 0x00ffffffu, 0x7f7f7f01u, 0xfe3399ccu};
  for (float weight : kWeights)
  {
    Hash hash;
    Noise noise;
    LICE_MemBitmap dest(70, 30);
    for (LICE_pixel color : colors)
      for (int width : kWidths)
      {
        Paint(dest, noise, false);
        LICE_FillRect(&dest, 3, 1, width, 27, color, weight, m.mode);
        hash.Add(dest);
      }
    Check(std::string("fill/") + m.name + "/" + std::to_string(weight), hash);
  }
}

// Fills as wide as the rows, or nearly, which the kit may store in long runs.
TEST_P(BlendRecording, WideFillsMatchTheRecording)
{
  const Mode& m = GetParam();
  const LICE_pixel colors[] = {0x80402010u, 0xffc0e0f0u, 0xfe3399ccu};
  const int areas[][4] = {{0, 0, 100, 12}, {0, 3, 100, 5}, {-4, -2, 120, 20}, {1, 2, 99, 7}, {10, 1, 70, 9}};
  for (float weight : kWeights)
  {
    Hash hash;
    Noise noise;
    LICE_MemBitmap dest(100, 12);
    for (LICE_pixel color : colors)
      for (const auto& a : areas)
      {
        Paint(dest, noise, false);
        LICE_FillRect(&dest, a[0], a[1], a[2], a[3], color, weight, m.mode);
        hash.Add(dest);
      }
    Check(std::string("widefill/") + m.name + "/" + std::to_string(weight), hash);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, BlendRecording, ::testing::ValuesIn(kModes), CaseName());

// Text over noise, in opaque and translucent colours, drawn with and without the colour's
// alpha, clipped at the bitmap's edges. The text comes from the machine's fonts.
TEST(TextRecording, TextMatchesTheRecording)
{
  HFONT native = CreateFont(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, DEFAULT_QUALITY, 0, "Verdana");
  ASSERT_NE(native, nullptr);
  LICE_CachedFont font;
  font.SetFromHFont(native, LICE_FONT_FLAG_OWNS_HFONT | LICE_FONT_FLAG_FORCE_NATIVE);
  const LICE_pixel colors[] = {LICE_RGBA(0, 0, 0, 255), LICE_RGBA(255, 255, 255, 255), LICE_RGBA(200, 30, 90, 128),
                               LICE_RGBA(10, 250, 120, 1), LICE_RGBA(90, 90, 255, 254)};
  const int flagSets[] = {LICE_DT_NOCLIP, LICE_DT_NOCLIP | LICE_DT_USEFGALPHA, LICE_DT_USEFGALPHA | LICE_DT_CENTER};
  Hash hash;
  Noise noise;
  LICE_MemBitmap dest(90, 40);
  for (LICE_pixel color : colors)
    for (int flags : flagSets)
      for (int x : {-5, 0, 3, 60})
      {
        Paint(dest, noise, false);
        font.SetTextColor(color);
        RECT r = {x, -3 + x % 7, x + 80, 30};
        font.DrawText(&dest, "Quorlin 0.25 dB -inf Wg", -1, &r, flags);
        hash.Add(dest);
      }
  Check("text", hash);
}
}
