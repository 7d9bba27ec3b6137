// Parameter state: the raw body of one double per parameter, its restore and compare.
#include "IPlugBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// An absolute difference, whatever the parameter's range: 0.5 matches 0.500005 but not 0.50002.
constexpr double kCompareTolerance = 1e-5;

double ClampIntoRange(const IParam& param, double v)
{
  if (v < param.min) return param.min;
  if (v > param.max) return param.max;
  return v;
}
}  // namespace

bool IPlugBase::SerializeState(ByteChunk* chunk)
{
  return SerializeParams(chunk);
}

int IPlugBase::UnserializeState(ByteChunk* chunk, int startPos)
{
  return UnserializeParams(chunk, startPos, false);
}

int IPlugBase::UnserializeState_New(ByteChunk* chunk, int startPos, bool onlyFlagged)
{
  return UnserializeParams(chunk, startPos, onlyFlagged);
}

bool IPlugBase::SerializeParams(ByteChunk* chunk)
{
  // Held over the whole loop, so an edit through SetParameterFromGUI cannot fall between two
  // values.
  WDL_MutexLock lock(&mutex);
  if (xmlParamState) return SerializeParams2XMLString(chunk);
  bool ok = true;
  for (int i = 0; i < NParams() && ok; ++i)
  {
    const IParam* param = GetParam(i);
    const double v = param->value;
    Trace("SerializeParams", __LINE__, "%d %s %f", i, param->GetNameForHost(), v);
    // The first failed write ends the loop; doubles already written stay in the chunk.
    ok = chunk->Put(&v) > 0;
  }
  return ok;
}

int IPlugBase::UnserializeParams(ByteChunk* chunk, int startPos, bool onlyFlagged)
{
  WDL_MutexLock lock(&mutex);
  // The XML form reports failure as 0, the raw form as a negative position.
  if (xmlParamState) return UnSerializeXMLString2Params(chunk, startPos, onlyFlagged);
  int pos = startPos;
  if (pos >= 0)
  {
    for (int i = 0; i < NParams() && pos >= 0; ++i)
    {
      IParam* param = GetParam(i);
      Trace("UnserializeParams", __LINE__, "%d %s %f", i, param->GetNameForHost(), param->value.load());
      double v = 0.0;
      // The double is read even for a parameter that will be skipped, so that the next one starts
      // at its own place. If the body ends early, the values already restored stay.
      pos = chunk->Get(&v, pos);
      // NaN would pass the clamp and stay in the parameter; it and the infinities come
      // only from a damaged body, so the parameter keeps its value.
      if (pos >= 0 && std::isfinite(v) && (!onlyFlagged || param->inFlaggedState))
        param->value = ClampIntoRange(*param, v);
    }
  }
  for (int i = 0; i < NParams(); ++i) OnParamChange(i);
  return pos;
}

// The length of data is not passed: it must hold NParams() doubles from startPos on. startPos
// counts doubles, not bytes, so 3 means byte 24.
bool IPlugBase::CompareState(const unsigned char* data, int startPos)
{
  if (xmlParamState) return false;
  if (NParams() == 0) return true;
  if (!data || startPos < 0) return false;
  const unsigned char* stored = data + static_cast<size_t>(startPos) * sizeof(double);
  bool allMatch = true;
  for (int i = 0; i < NParams(); ++i)
  {
    double storedValue;
    // Copied bytewise because the stored doubles need not be aligned.
    std::memcpy(&storedValue, stored + static_cast<size_t>(i) * sizeof(double), sizeof(double));
    const float a = static_cast<float>(GetParam(i)->value.load());
    const float b = static_cast<float>(storedValue);
    const float d = std::fabs(a - b);
    // A stored NaN makes this comparison false and so counts as a mismatch.
    allMatch = allMatch && static_cast<double>(d) < kCompareTolerance;
  }
  return allMatch;
}
