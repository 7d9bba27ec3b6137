#pragma once
// The Mac's basic types, four-character codes, rectangles and status codes, as the
// window-system stand-in and its callers use them. Every status is the platform's value.
#include <cstddef>
#include <cstdint>

typedef uint8_t UInt8;
typedef int8_t SInt8;
typedef uint16_t UInt16;
typedef int16_t SInt16;
typedef uint32_t UInt32;
typedef int32_t SInt32;
typedef uint64_t UInt64;
typedef int64_t SInt64;
typedef unsigned char Boolean;
typedef SInt32 OSStatus;
typedef SInt16 OSErr;
typedef UInt32 FourCharCode;
typedef FourCharCode OSType;
typedef FourCharCode ResType;
typedef unsigned long ItemCount;
typedef long Size;
typedef uintptr_t URefCon;
typedef UInt32 OptionBits;
typedef double EventTime;  // seconds on the event loop's clock

// A four-character code from its text: the first character is the most significant byte.
constexpr FourCharCode MacFourCC(const char (&text)[5])
{
  return static_cast<FourCharCode>(static_cast<UInt8>(text[0])) << 24 |
         static_cast<FourCharCode>(static_cast<UInt8>(text[1])) << 16 |
         static_cast<FourCharCode>(static_cast<UInt8>(text[2])) << 8 |
         static_cast<FourCharCode>(static_cast<UInt8>(text[3]));
}

// QuickDraw rectangle and point: 16-bit, top/left inclusive, bottom/right exclusive.
struct Rect
{
  SInt16 top;
  SInt16 left;
  SInt16 bottom;
  SInt16 right;
};

struct Point
{
  SInt16 v;
  SInt16 h;
};

struct RGBColor
{
  UInt16 red;
  UInt16 green;
  UInt16 blue;
};

enum : OSStatus
{
  noErr = 0,
  paramErr = -50,
  memFullErr = -108,
  userCanceledErr = -128,
  errAECoercionFail = -1700,
  gestaltUndefSelectorErr = -5551,
  eventAlreadyPostedErr = -9860,
  eventClassInvalidErr = -9862,
  eventClassIncorrectErr = -9864,
  eventHandlerAlreadyInstalledErr = -9866,
  eventInternalErr = -9868,
  eventKindIncorrectErr = -9869,
  eventParameterNotFoundErr = -9870,
  eventNotHandledErr = -9874,
  eventLoopTimedOutErr = -9875,
  eventLoopQuitErr = -9876,
  eventNotInQueueErr = -9877,
  errControlDoesntSupportFocus = -30582,
  errUnknownControl = -30584,
  errItemNotControl = -30586,
  errControlIsNotEmbedder = -30590,
  errDataNotSupported = -30591,
  errControlHiddenOrDisabled = -30592,
  errRootAlreadyExists = -30595,
  errInvalidPartCode = -30596,
  errCantEmbedIntoSelf = -30598,
  errCantEmbedRoot = -30599,
  errNoRootControl = -30600,
  errInvalidWindowRef = -5600,
  errUnrecognizedWindowClass = -5603,
  menuNotFoundErr = -5623,
  menuItemNotFoundErr = -5620,
  cmProfileNotFound = -4191,
  kCFUserNotificationFailure = -1
};
