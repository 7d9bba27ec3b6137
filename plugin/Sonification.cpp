/*
 * Gives both voices their start state and converts the fade, attack and release times for the
 * host's rate.
 */
#include "Sonification.h"

namespace
{
constexpr double kFadeSeconds = 0.2;
constexpr double kAttackSeconds = 0.01;
constexpr double kReleaseSeconds = 0.2;
constexpr double kAlarmLevel = 1.0;
}  // namespace

Sonification::Sonification() : hostRate(stk::Stk::sampleRate())
{
  reset();
}

void Sonification::reset()
{
  for (int i = 0; i < kVoices; ++i)
  {
    sine[i].reset();
    voiceOn[i] = true;
    env[i].setValue(1.0);
    held[i] = 0.0;
    // This also overwrites the sustain level, so setSustainLevel has to come after it.
    adsr[i].setValue(0.0);
    applyTimes(i);
    adsr[i].setSustainLevel(kAlarmLevel);
  }
}

void Sonification::setSampleRate(double sampleRate)
{
  hostRate = sampleRate;
  frequencyScale = stk::Stk::sampleRate() / sampleRate;
  timeScale = sampleRate / stk::Stk::sampleRate();
  for (int i = 0; i < kVoices; ++i) applyTimes(i);
}

void Sonification::applyTimes(int voice)
{
  env[voice].setRate(1.0 / (kFadeSeconds * hostRate));
  // With STK at 44100 Hz and the host at 88200, 0.2 s is handed over as 0.4 s, which is 17640
  // frames.
  adsr[voice].setReleaseTime(kReleaseSeconds * timeScale);
  adsr[voice].setAttackTime(kAttackSeconds * timeScale);
}
