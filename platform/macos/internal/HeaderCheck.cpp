// Every public header compiles on its own and together with the others.
#include "AppKit/AppKit.h"
#include "ApplicationServices/ApplicationServices.h"
#include "Carbon/Carbon.h"
#include "Foundation/Foundation.h"
#include "Scripted/Screen.h"
#include "Scripted/ScriptedUser.h"
