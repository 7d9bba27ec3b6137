#pragma once
// The modal alert. Nothing waits for a person: the answer is the scripted user's next
// prepared alert answer (none prepared: the user cancelled), and what was shown is
// recorded (macos::ScriptedUser in Scripted/ScriptedUser.h). UI thread.
#include "CoreFoundation/CFBase.h"

enum : CFOptionFlags
{
  kCFUserNotificationStopAlertLevel = 0,
  kCFUserNotificationNoteAlertLevel = 1,
  kCFUserNotificationCautionAlertLevel = 2,
  kCFUserNotificationPlainAlertLevel = 3
};

enum : CFOptionFlags
{
  kCFUserNotificationDefaultResponse = 0,
  kCFUserNotificationAlternateResponse = 1,
  kCFUserNotificationOtherResponse = 2,
  kCFUserNotificationCancelResponse = 3
};

// Null button titles: the default button gets the system's title ("OK"), the alternate and
// other buttons are left out. The result is 0, or kCFUserNotificationFailure.
SInt32 CFUserNotificationDisplayAlert(CFTimeInterval timeout, CFOptionFlags flags, CFURLRef iconURL, CFURLRef soundURL,
                                      CFURLRef localizationURL, CFStringRef alertHeader, CFStringRef alertMessage,
                                      CFStringRef defaultButtonTitle, CFStringRef alternateButtonTitle,
                                      CFStringRef otherButtonTitle, CFOptionFlags* responseFlags);
