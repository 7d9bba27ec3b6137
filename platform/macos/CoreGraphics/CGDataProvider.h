#pragma once
// A data provider over bytes the caller keeps: nothing is copied. The release callback, when
// given, runs when the provider is destroyed.
#include "CoreFoundation/CFBase.h"

struct CGDataProvider;
typedef CGDataProvider* CGDataProviderRef;
typedef void (*CGDataProviderReleaseDataCallback)(void* info, const void* data, size_t size);

CGDataProviderRef CGDataProviderCreateWithData(void* info, const void* data, size_t size,
                                               CGDataProviderReleaseDataCallback releaseData);
CGDataProviderRef CGDataProviderRetain(CGDataProviderRef provider);
void CGDataProviderRelease(CGDataProviderRef provider);
