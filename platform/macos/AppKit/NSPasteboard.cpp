/*
 * Serves a file drag from memory: the pasteboard keeps a copy of the paths and builds a fresh
 * string array on each request, while the dragging info ties a pasteboard to a drop location.
 */
#include "AppKit/NSPasteboard.h"

#include "AppKit/NSView.h"

NSPasteboard* NSPasteboard::pasteboardWithFileNames(const std::vector<std::string>& paths)
{
  auto* pasteboard = new NSPasteboard();
  pasteboard->paths = paths;
  return NSAutorelease(pasteboard);
}

NSArray* NSPasteboard::types() const
{
  return NSArray::arrayWithObject(NSFilenamesPboardType);
}

NSArray* NSPasteboard::propertyListForType(NSString* type) const
{
  if (!type || !type->isEqualToString(NSFilenamesPboardType)) return nil;
  NSMutableArray* list = NSMutableArray::array();
  // With no paths the list is empty, not nil; nil is kept for other types.
  for (const std::string& path : paths) list->addObject(NSString::stringWithUTF8String(path.c_str()));
  return list;
}

NSDraggingInfo* NSDraggingInfo::infoWithPasteboard_location(NSPasteboard* pasteboard, NSPoint location)
{
  auto* info = new NSDraggingInfo();
  // Keeps the pasteboard alive for as long as the dragging info, until dealloc releases it.
  info->pasteboard = NSRetain(pasteboard);
  info->location = location;
  return NSAutorelease(info);
}

void NSDraggingInfo::dealloc()
{
  if (pasteboard) pasteboard->release();
  NSObject::dealloc();
}
