/*
 * Formats local time with its UTC offset; the tracing hook has an empty body. CurrentTime builds
 * the text in a local buffer and copies it to the shared one only when complete, so a failed time
 * conversion returns the previous text, or an empty one at first.
 */
#include "Trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace
{
constexpr int kTimeTextSize = 32;
constexpr int kMinutesPerHour = 60;
constexpr int kMinutesPerDay = 24 * kMinutesPerHour;

char currentTimeText[kTimeTextSize];

// Minutes by which local time is ahead of UTC, from the two broken-down forms.
int UtcOffsetMinutes(int localHour, int localMinute, int localDayOfYear, const std::tm& utc)
{
  int offset = (localHour * kMinutesPerHour + localMinute) - (utc.tm_hour * kMinutesPerHour + utc.tm_min);
  // A difference beyond one day means a new year lies between the two dates. Local 31 December
  // 19:00 against UTC 1 January 00:00 gives 1140 - 1440 = -300, printed as -0500.
  const int dayDifference = localDayOfYear - utc.tm_yday;
  if (dayDifference == 1 || dayDifference == -1)
    offset += dayDifference * kMinutesPerDay;
  else if (dayDifference > 1)
    offset -= kMinutesPerDay;
  else if (dayDifference < -1)
    offset += kMinutesPerDay;
  return offset;
}
}  // namespace

void Trace(const char*, int, const char*, ...) {}

const char* CurrentTime()
{
  const std::time_t now = std::time(nullptr);
  char work[kTimeTextSize] = {};
  const std::tm* local = std::localtime(&now);
  if (!local) return currentTimeText;
  std::strftime(work, sizeof work, "%Y%m%d %H:%M ", local);
  // Saved before gmtime, which may overwrite the static tm that localtime returned.
  const int localMinute = local->tm_min;
  const int localHour = local->tm_hour;
  const int localDayOfYear = local->tm_yday;
  const std::tm* utc = std::gmtime(&now);
  if (!utc) return currentTimeText;
  const int offset = UtcOffsetMinutes(localHour, localMinute, localDayOfYear, *utc);
  const int magnitude = std::abs(offset);
  const size_t used = std::strlen(work);
  std::snprintf(work + used, sizeof work - used, "%c%02d%02d", offset >= 0 ? '+' : '-', magnitude / kMinutesPerHour,
                magnitude % kMinutesPerHour);
  std::memcpy(currentTimeText, work, sizeof currentTimeText);
  return currentTimeText;
}
