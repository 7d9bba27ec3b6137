/*
 * Builds the whole signal in the constructor: each section is first recorded by addSection() and
 * then filled by a loop that moves one running frame index on. The two noise generators keep their
 * state from section to section, so the noise runs on instead of repeating.
 */
#include "TestSignal.h"

#include <cstdint>

namespace
{

constexpr int kSectionCount = 4;
// Seeds must not be zero, because xorshift maps zero to itself.
constexpr uint32_t kLeftSeed = 0x2545F491u;
constexpr uint32_t kRightSeed = 0x9E3779B9u;
// A gentle one-pole low-pass, so the noise is less harsh to listen to.
constexpr float kSmoothing = 0.5f;

// Deterministic white noise in -1..1 (xorshift), the same on every machine.
class Noise
{
public:
  explicit Noise(uint32_t seed) : state(seed) {}
  float next()
  {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Scales the 32-bit state to -1..1: 3221225472 / 2147483648 - 1 is 0.5.
    const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
    smoothed += (white - smoothed) * kSmoothing;
    return smoothed;
  }

private:
  uint32_t state;
  float smoothed = 0.0f;
};

}  // namespace

TestSignal::TestSignal(int sampleRate, double sectionSeconds)
{
  const size_t sectionFrames = static_cast<size_t>(sectionSeconds * sampleRate);
  signal = AudioBuffer(2, sectionFrames * kSectionCount, sampleRate);
  Noise left(kLeftSeed);
  Noise right(kRightSeed);
  float* l = signal.channel(0);
  float* r = signal.channel(1);
  size_t frame = 0;
  addSection("in phase", sectionFrames);
  for (size_t end = frame + sectionFrames; frame < end; ++frame)
  {
    l[frame] = r[frame] = kAmplitude * left.next();
  }
  addSection("uncorrelated", sectionFrames);
  for (size_t end = frame + sectionFrames; frame < end; ++frame)
  {
    l[frame] = kAmplitude * left.next();
    r[frame] = kAmplitude * right.next();
  }
  addSection("antiphase", sectionFrames);
  for (size_t end = frame + sectionFrames; frame < end; ++frame)
  {
    l[frame] = kAmplitude * left.next();
    r[frame] = -l[frame];
  }
  addSection("silence", sectionFrames);
}

void TestSignal::addSection(const std::string& name, size_t frames)
{
  // Sections lie end to end: with 132300 frames each they start at 0, 132300, 264600 and 396900.
  const size_t first = parts.empty() ? 0 : parts.back().firstFrame + parts.back().frames;
  parts.push_back({name, first, frames});
}
