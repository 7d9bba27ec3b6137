#pragma once
// The built-in stereo test signal: sections in which the two channels are in phase,
// uncorrelated, in antiphase and silent, so that every reading of the meter and both
// sonification modes are heard in one run.
#include "AudioBuffer.h"

#include <cstddef>
#include <string>
#include <vector>

struct TestSignalSection
{
  std::string name;
  size_t firstFrame = 0;
  size_t frames = 0;
};

class TestSignal
{
public:
  static constexpr int kDefaultSampleRate = 44100;
  static constexpr double kDefaultSectionSeconds = 3.0;
  static constexpr float kAmplitude = 0.25f;

  explicit TestSignal(int sampleRate = kDefaultSampleRate, double sectionSeconds = kDefaultSectionSeconds);

  const AudioBuffer& audio() const { return signal; }
  const std::vector<TestSignalSection>& sections() const { return parts; }

private:
  void addSection(const std::string& name, size_t frames);

  AudioBuffer signal;
  std::vector<TestSignalSection> parts;
};
