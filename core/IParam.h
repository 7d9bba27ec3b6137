#pragma once
// One plug-in parameter: kind, value in its own units, range, step and curve, texts for
// the host and the editor, and display texts that replace particular values by words.
// No lock of its own: writers hold the plug-in's mutex; `value` is atomic because the
// editor's controls read it for drawing without the mutex.
#include "heapbuf.h"

#include <atomic>

enum EParamKind : int
{
  kTypeNone = 0,
  kTypeBool = 1,
  kTypeInt = 2,
  kTypeEnum = 3,
  kTypeDouble = 4
};

class IParam
{
public:
  static constexpr int kTextSize = 32;
  static constexpr int kMaxDisplayPrecision = 6;

  struct DisplayText
  {
    int value;
    char text[kTextSize];
  };

  IParam() = default;
  IParam(const IParam&) = delete;
  IParam& operator=(const IParam&) = delete;
  ~IParam() = default;

  // Set-up, from the plug-in's constructor (host main thread). Texts are copied bounded
  // into their 32-byte fields, cut where they do not fit.
  void InitEnum(const char* name, int defaultVal, int nEnums, const char* label, const char* group);
  void InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step, const char* label,
                  const char* group, double shape);
  void SetDisplayText(int value, const char* text);

  // Conversions between normalised 0..1 values and values in the parameter's units.
  double Value(double normalizedValue) const;
  void SetNormalized(double normalizedValue);
  double GetNormalized() const;
  double GetNormalized(double value) const;

  // Writes the display string of value into str, which must hold kTextSize bytes; the
  // text is cut to kTextSize - 1 characters.
  void GetDisplayForHost(double value, bool normalized, char* str, bool withDisplayText) const;
  const char* GetDisplayText(int value) const;
  const char* GetNameForHost() const { return name; }
  const char* GetLabelForHost() const;
  int GetNDisplayTexts() const { return displayTexts.GetSize(); }
  // idx must lie in 0 .. GetNDisplayTexts() - 1.
  const char* GetDisplayTextAtIdx(int idx, int* value) const;
  bool MapDisplayText(const char* str, int* value) const;

  EParamKind type = kTypeNone;
  std::atomic<double> value{0.0};
  double min = 0.0;
  double max = 1.0;
  double step = 1.0;
  double shape = 1.0;
  double defaultValue = 0.0;
  int displayPrecision = 0;
  char name[kTextSize] = {};
  char label[kTextSize] = {};
  char group[kTextSize] = {};
  bool negateDisplay = false;
  bool canAutomate = true;
  bool inFlaggedState = true;
  WDL_TypedBuf<DisplayText> displayTexts{kDisplayTextGranularity};

private:
  static constexpr int kDisplayTextGranularity = 8 * static_cast<int>(sizeof(DisplayText));

  void SetTexts(const char* newName, const char* newLabel, const char* newGroup);
  const DisplayText* FindDisplayText(int value) const;
};
