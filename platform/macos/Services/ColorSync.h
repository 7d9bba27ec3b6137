#pragma once
// ColorSync profiles. CMGetSystemProfile opens the system profile (a new profile that
// CMCloseProfile closes), or fails with cmProfileNotFound when a test made it unavailable
// (macos::SetSystemProfileAvailable). Open profiles are counted (macos::OpenProfileCount).
// Any thread.
#include "MacTypes.h"

struct OpaqueCMProfileRef;
typedef OpaqueCMProfileRef* CMProfileRef;
typedef OSStatus CMError;

CMError CMGetSystemProfile(CMProfileRef* profile);
CMError CMCloseProfile(CMProfileRef profile);
