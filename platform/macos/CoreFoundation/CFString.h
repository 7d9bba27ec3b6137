#pragma once
// Immutable CoreFoundation strings: Unicode text made from UTF-8 or Mac Roman bytes, the
// no-copy forms included, and read back in either encoding. Any thread.
#include "CoreFoundation/CFBase.h"

enum : CFStringEncoding
{
  kCFStringEncodingMacRoman = 0,
  kCFStringEncodingASCII = 0x0600,
  kCFStringEncodingUTF8 = 0x08000100
};

// Null when the bytes are not valid in the encoding.
CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, const char* text, CFStringEncoding encoding);
// The string is made over the caller's zero-terminated bytes. With kCFAllocatorNull as the
// deallocator the bytes stay the caller's; with any other, the string frees them (free)
// when it is destroyed.
CFStringRef CFStringCreateWithCStringNoCopy(CFAllocatorRef allocator, const char* text, CFStringEncoding encoding,
                                            CFAllocatorRef contentsDeallocator);
CFStringRef CFStringCreateWithBytes(CFAllocatorRef allocator, const UInt8* bytes, CFIndex length,
                                    CFStringEncoding encoding, Boolean isExternalRepresentation);
CFStringRef CFStringCreateCopy(CFAllocatorRef allocator, CFStringRef string);

// Length in UTF-16 units.
CFIndex CFStringGetLength(CFStringRef string);
// Largest byte count that `length` UTF-16 units need in the encoding (terminator not included).
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding);
// Writes the whole text, zero-terminated, into the buffer; false (buffer untouched beyond
// its size, and zero-terminated when it has room) when it does not fit or a character has
// no form in the encoding.
Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize, CFStringEncoding encoding);
UInt16 CFStringGetCharacterAtIndex(CFStringRef string, CFIndex index);

// The text as a literal CFString, made once per text and never released (like CFSTR).
CFStringRef __CFStringMakeConstantString(const char* text);
#define CFSTR(text) __CFStringMakeConstantString("" text "")
