#pragma once
// Host controls: each holds a signed 32-bit control value spanning its range, from
// -2147483648 at the bottom to 2147483647 at the top. The value and the touch count are
// atomic: the host's threads and the editor's thread reach a control without a common lock.
#include "FicTypes.h"

#include <atomic>
#include <string>
#include <vector>

class CPluginControl
{
public:
  static constexpr double kControlBottom = -2147483648.0;
  static constexpr double kControlSpan = 4294967295.0;

  CPluginControl(int32_t id, const char* name, bool automatable);
  virtual ~CPluginControl() = default;
  CPluginControl(const CPluginControl&) = delete;
  CPluginControl& operator=(const CPluginControl&) = delete;

  int32_t GetID() const { return id; }
  const char* GetName() const { return name.c_str(); }
  bool IsAutomatable() const { return automatable; }

  int32_t GetValue() const { return value.load(std::memory_order_acquire); }
  void SetValue(int32_t newValue) { value.store(newValue, std::memory_order_release); }
  virtual int32_t GetDefaultValue() const = 0;

  // The host's automation touch, counted: touches minus releases.
  void Touch() { touches.fetch_add(1, std::memory_order_relaxed); }
  void Release() { touches.fetch_sub(1, std::memory_order_relaxed); }
  int32_t GetTouchCount() const { return touches.load(std::memory_order_relaxed); }

  // What the host shows: kind (DIGI_CONTROL_...), range, step and texts.
  virtual int32_t GetKind() const = 0;
  virtual double GetMinimum() const = 0;
  virtual double GetMaximum() const = 0;
  virtual double GetStep() const { return 1.0; }
  virtual int32_t GetNumListTexts() const { return 0; }
  // Null outside 0 .. GetNumListTexts() - 1.
  virtual const char* GetListText(int32_t) const { return nullptr; }

  // A number in the control's own range to a control value and back.
  virtual int32_t ControlFromNumber(double number) const = 0;
  virtual double NumberFromControl(int32_t control) const = 0;

private:
  int32_t id;
  std::string name;
  bool automatable;
  std::atomic<int32_t> value{0};
  std::atomic<int32_t> touches{0};
};

// Whole numbers lo .. hi.
class CPluginControl_Discrete : public CPluginControl
{
public:
  CPluginControl_Discrete(int32_t id, const char* name, int32_t lo, int32_t hi, int32_t defaultValue, bool automatable);

  // n clamped into lo .. hi, then spread over the control range (truncated toward zero).
  int32_t ConvertDiscreteToControl(int32_t n) const;
  // The current value as a whole number of the range, rounded to the nearest.
  int32_t GetDiscrete() const { return DiscreteFromControl(GetValue()); }
  int32_t DiscreteFromControl(int32_t control) const;

  int32_t GetDefaultValue() const override { return ConvertDiscreteToControl(defaultNumber); }
  int32_t GetKind() const override { return DIGI_CONTROL_DISCRETE; }
  double GetMinimum() const override { return lo; }
  double GetMaximum() const override { return hi; }
  // number truncated toward zero and clamped into lo .. hi (NaN counts as lo), converted.
  int32_t ControlFromNumber(double number) const override;
  double NumberFromControl(int32_t control) const override { return DiscreteFromControl(control); }

private:
  int32_t lo;
  int32_t hi;
  int32_t defaultNumber;
};

// Two states, off (0) and on (1), with their texts.
class CPluginControl_OnOff : public CPluginControl_Discrete
{
public:
  static constexpr const char* kDefaultOffText = "Off";
  static constexpr const char* kDefaultOnText = "On";

  CPluginControl_OnOff(int32_t id, const char* name, bool defaultOn, bool automatable,
                       const char* onText = kDefaultOnText, const char* offText = kDefaultOffText);

  int32_t GetKind() const override { return DIGI_CONTROL_ON_OFF; }
  int32_t GetNumListTexts() const override { return 2; }
  const char* GetListText(int32_t index) const override;

private:
  std::string offText;
  std::string onText;
};

// Positions 0 .. N - 1 of a list of texts.
class CPluginControl_List : public CPluginControl_Discrete
{
public:
  CPluginControl_List(int32_t id, const char* name, std::vector<std::string> texts, int32_t defaultIndex,
                      bool automatable);

  int32_t GetKind() const override { return DIGI_CONTROL_LIST; }
  int32_t GetNumListTexts() const override { return static_cast<int32_t>(texts.size()); }
  const char* GetListText(int32_t index) const override;

private:
  std::vector<std::string> texts;
};

// A unit prefix of the library's standard prefix table.
struct UnitPrefix
{
  const char* text;
  double factor;
};

// "", k, M, G, T, P, E: factors 10^0 to 10^18.
extern const UnitPrefix kStandardPrefixes[7];
constexpr int kPrefixNone = 0;
constexpr int kPrefixExa = 6;

// Real numbers minimum .. maximum in steps, shown with the unit prefixes of
// [firstPrefix, endPrefix).
class CPluginControl_Linear : public CPluginControl
{
public:
  CPluginControl_Linear(int32_t id, const char* name, double minimum, double maximum, double step, double defaultNumber,
                        bool automatable, const UnitPrefix* firstPrefix, const UnitPrefix* endPrefix);

  // x clamped into the range, spread over the control range, rounded to the nearest;
  // NaN gives the bottom.
  int32_t ConvertContinuousToControl(double x) const;
  double GetContinuous() const { return ContinuousFromControl(GetValue()); }
  double ContinuousFromControl(int32_t control) const;
  int GetNumPrefixes() const { return static_cast<int>(endPrefix - firstPrefix); }

  int32_t GetDefaultValue() const override { return ConvertContinuousToControl(defaultNumber); }
  int32_t GetKind() const override { return DIGI_CONTROL_LINEAR; }
  double GetMinimum() const override { return minimum; }
  double GetMaximum() const override { return maximum; }
  double GetStep() const override { return step; }
  int32_t ControlFromNumber(double number) const override { return ConvertContinuousToControl(number); }
  double NumberFromControl(int32_t control) const override { return ContinuousFromControl(control); }

private:
  double minimum;
  double maximum;
  double step;
  double defaultNumber;
  const UnitPrefix* firstPrefix;
  const UnitPrefix* endPrefix;
};
