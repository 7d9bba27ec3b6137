#pragma once
// The plug-in's identity and fixed configuration, shared by the plug-in class and the
// host adapter's group (the host learns the identity from the group).
#include "fourcc.h"

#include <cstdint>

constexpr const char* kPlugName = "Quorlin";
constexpr const char* kPlugProductName = "";
constexpr const char* kPlugMfrName = "KEVO";
constexpr int32_t kPlugUniqueId = FourCC("KV04");
constexpr int32_t kPlugMfrId = FourCC("Kevo");
constexpr int32_t kPlugVersion = 0x00010003;  // 1.0.3, major * 65536 + minor * 256 + patch
constexpr const char* kPlugVersionText = "1.0.3";
constexpr int32_t kPlugHostVersion = 1;  // the version the host is given and every chunk header carries
constexpr const char* kPlugChannelIO = "2-2";
constexpr const char* kPlugCategory = "Effect";
constexpr int32_t kPlugLatency = 0;
constexpr const char* kPlugBundleId = "com.kevo.quorlin";
constexpr const char* kPlugBuildDate = "Sep 29 2019";

constexpr int32_t kPlugEditorWidth = 312;
constexpr int32_t kPlugEditorHeight = 296;
constexpr int32_t kPlugEditorFps = 60;
