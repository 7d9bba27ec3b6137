#include "PhaseMeter.h"

#include "BatchLanes.h"

namespace
{
constexpr double kMeanSquareSeconds = 0.1;
}  // namespace

double TenthDecayCoefficient(double seconds, double sampleRate)
{
  return std::pow(10.0, -1.0 / (seconds * sampleRate));
}

void PhaseMeter::SetUp(double sampleRate, int32_t windowLength)
{
  window = windowLength;
  msL = msR = 0.0;
  coefL = coefR = TenthDecayCoefficient(kMeanSquareSeconds, sampleRate);
  phaseOut = balanceOut = 0.0;
  zeroThreshold = kZeroThreshold;
  balanceSum = signSum = 0.0;
  count = 0;
}

void PhaseMeter::Process(double left, double right)
{
  Run run(*this);
  run.Step(left, right, 0);
  run.Finish(*this, 1);
}

void PhaseMeter::Run::Finish(PhaseMeter& meter, int frames)
{
  alignas(64) double balances[kRunFrames];
  Balances(kBatchForm, frameMsL, frameMsR, balances, PadToBatches(frames, frameMsL, frameMsR));
  for (int i = 0; i < frames; ++i)
  {
    balanceSum += balances[i];
    if (frameEndCount[i] == 0.0) continue;
    balanceOut = balanceSum / frameEndCount[i];
    balanceSum = 0.0;
  }
  meter.phaseOut = phaseOut;
  meter.balanceSum = balanceSum;
  meter.signSum = static_cast<double>(signSum);
  meter.msL = ms[0];
  meter.msR = ms[1];
  meter.balanceOut = balanceOut;
  meter.count = count;
}

namespace
{
constexpr double kBalanceFloor = 1e-07;

// Frame by frame: 1 - rmsL / rmsR when the right channel is at least as loud, rmsR / rmsL - 1
// otherwise, 0 when both are below the floor. The quotient is the smaller over the larger RMS
// value; where the right channel is quieter it is below 1, so that q - 1 is exactly 1 - q
// negated. A frame that is not a number takes neither comparison and keeps the quotient's NaN.
// Branch-free, so that both loops run lane by lane (the louder channel changes often on
// uncorrelated signals); the smaller and larger values are chosen in a loop of their own, so
// that each quotient is one division.
BATCH_LOOP_BODY void BalancesOfBatches(const double* __restrict msL, const double* __restrict msR,
                                       double* __restrict balances, int frames)
{
  alignas(64) double rmsL[PhaseMeter::kRunFrames], rmsR[PhaseMeter::kRunFrames], smaller[PhaseMeter::kRunFrames],
      larger[PhaseMeter::kRunFrames];
  for (int batch = 0; batch < frames; batch += kBatchLanes)
  {
    for (int i = batch; i < batch + kBatchLanes; ++i)
    {
      rmsL[i] = std::sqrt(msL[i]);
      rmsR[i] = std::sqrt(msR[i]);
      smaller[i] = rmsR[i] < rmsL[i] ? rmsR[i] : rmsL[i];
      larger[i] = rmsL[i] > rmsR[i] ? rmsL[i] : rmsR[i];
    }
  }
  for (int batch = 0; batch < frames; batch += kBatchLanes)
  {
    for (int i = batch; i < batch + kBatchLanes; ++i)
    {
      const double q = smaller[i] / larger[i];
      const double balance = rmsR[i] < rmsL[i] ? -(1.0 - q) : 1.0 - q;
      balances[i] = rmsL[i] < kBalanceFloor && rmsR[i] < kBalanceFloor ? 0.0 : balance;
    }
  }
}

VECTOR_FORM_AVX512 void BalancesAvx512(const double* msL, const double* msR, double* balances, int frames)
{
  BalancesOfBatches(msL, msR, balances, frames);
}

VECTOR_FORM_AVX2 void BalancesAvx2(const double* msL, const double* msR, double* balances, int frames)
{
  BalancesOfBatches(msL, msR, balances, frames);
}

void BalancesBaseline(const double* msL, const double* msR, double* balances, int frames)
{
  BalancesOfBatches(msL, msR, balances, frames);
}

using BalancesForm = void (*)(const double* msL, const double* msR, double* balances, int frames);
const BalancesForm kBalancesForms[kVectorForms] = {BalancesAvx512, BalancesAvx2, BalancesBaseline};
}  // namespace

void PhaseMeter::Balances(VectorForm form, const double* msL, const double* msR, double* balances, int frames)
{
  kBalancesForms[form](msL, msR, balances, frames);
}
