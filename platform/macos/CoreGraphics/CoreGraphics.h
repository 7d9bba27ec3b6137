#pragma once
#include "CoreGraphics/CGColorSpace.h"
#include "CoreGraphics/CGContext.h"
#include "CoreGraphics/CGDataProvider.h"
#include "CoreGraphics/CGDisplay.h"
#include "CoreGraphics/CGGeometry.h"
#include "CoreGraphics/CGImage.h"
