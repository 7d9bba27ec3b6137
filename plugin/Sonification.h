#pragma once
// The tone voices of the sonification: a sine with an on/off fade for the Continuous mode
// and a sine with an attack/release envelope for the Clipping alarm. Only voice 0 sounds;
// voice 1 is set up alongside it.
//
// STK converts frequencies and times at its own process-wide rate, which nothing here
// changes (another instance may be rendering); the voices instead scale every frequency
// and time they hand to STK by the ratio between that rate and the host's.
// The fade is given as a rate (full level to 0 in 0.2 s): STK's Envelope::setTime derives
// its rate from the distance to the target at the time of the call, which is 0 at reset.
#include <stk/ADSR.h>
#include <stk/Envelope.h>
#include <stk/SineWave.h>

#include <cstdint>

class Sonification
{
public:
  enum Mode : int32_t
  {
    kContinuous = 0,
    kClipping = 1
  };
  static constexpr int kVoices = 2;

  Sonification();

  // Under the instance mutex (construction, mode change): oscillators to phase 0, fades on
  // at full level, alarm envelopes silent, held steps 0.
  void reset();
  // Under the instance mutex (construction, reset): the host's sample rate, for which every
  // later frequency and time is converted. Re-applies the fade and envelope times; levels
  // and states are kept.
  void setSampleRate(double sampleRate);
  // Audio thread: the oscillator frequency of a voice, in Hz at the host's rate.
  void setFrequency(int voice, double hz) { sine[voice].setFrequency(hz * frequencyScale); }

  int32_t mode = kClipping;
  stk::SineWave sine[kVoices];
  stk::Envelope env[kVoices];
  bool voiceOn[kVoices] = {true, true};
  double held[kVoices] = {0.0, 0.0};
  stk::ADSR adsr[kVoices];

private:
  void applyTimes(int voice);

  double hostRate;
  double frequencyScale = 1.0;  // STK's rate / the host's rate
  double timeScale = 1.0;       // the host's rate / STK's rate
};
