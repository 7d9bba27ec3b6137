/*
 * Notes the cursor set last and counts the calls, including those that set the same cursor again.
 */
#include "Carbon/Appearance.h"

#include "internal/Objects.h"
#include "internal/Records.h"

OSStatus SetThemeCursor(ThemeCursor cursor)
{
  macos::internal::CheckUIThread("SetThemeCursor");
  macos::internal::Records& records = macos::internal::GetRecords();
  records.cursor = cursor;
  ++records.cursorCalls;
  return noErr;
}
