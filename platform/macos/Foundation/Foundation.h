#pragma once
#include "Foundation/NSAutoreleasePool.h"
#include "Foundation/NSBundle.h"
#include "Foundation/NSObject.h"
#include "Foundation/NSString.h"
