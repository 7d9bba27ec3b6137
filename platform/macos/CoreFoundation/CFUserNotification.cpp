/*
 * Records an alert and answers it at once from a queue of prepared answers. The answer is taken
 * before the record is stored, so the record also holds the response the caller receives.
 */
#include "CoreFoundation/CFUserNotification.h"

#include "internal/Records.h"
#include "internal/StringObject.h"

namespace
{

constexpr const char* kDefaultButtonTitle = "OK";

}  // namespace

SInt32 CFUserNotificationDisplayAlert(CFTimeInterval timeout, CFOptionFlags flags, CFURLRef, CFURLRef, CFURLRef,
                                      CFStringRef alertHeader, CFStringRef alertMessage, CFStringRef defaultButtonTitle,
                                      CFStringRef alternateButtonTitle, CFStringRef otherButtonTitle,
                                      CFOptionFlags* responseFlags)
{
  using macos::internal::StringUTF8;
  macos::internal::Records& records = macos::internal::GetRecords();
  macos::ScriptedUser::AlertRecord alert;
  alert.flags = flags;
  alert.timeout = timeout;
  alert.header = StringUTF8(alertHeader);
  alert.message = StringUTF8(alertMessage);
  // Only a null title gets the default; an empty one stays empty.
  alert.defaultButton = defaultButtonTitle ? StringUTF8(defaultButtonTitle) : kDefaultButtonTitle;
  // Kept apart from the title, since StringUTF8 turns a null title into empty text.
  alert.hasAlternateButton = alternateButtonTitle != nullptr;
  alert.alternateButton = StringUTF8(alternateButtonTitle);
  alert.hasOtherButton = otherButtonTitle != nullptr;
  alert.otherButton = StringUTF8(otherButtonTitle);
  alert.response = kCFUserNotificationCancelResponse;
  if (!records.alertAnswers.empty())
  {
    // Each answer serves one alert, oldest first; with the queue empty the cancel response above
    // stands.
    alert.response = records.alertAnswers.front();
    records.alertAnswers.pop_front();
  }
  records.alerts.push_back(alert);
  if (responseFlags) *responseFlags = alert.response;
  return 0;
}
