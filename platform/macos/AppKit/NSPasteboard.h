#pragma once
// The pasteboard of a drag, and what a drag destination is told of the drag. A file drag's
// pasteboard holds NSFilenamesPboardType with the paths as an array of strings. UI thread.
#include "AppKit/NSGeometry.h"
#include "Foundation/NSArray.h"
#include "Foundation/NSString.h"

#include <string>
#include <vector>

class NSPasteboard : public NSObject
{
public:
  // Autoreleased; holds the paths under NSFilenamesPboardType.
  static NSPasteboard* pasteboardWithFileNames(const std::vector<std::string>& paths);
  // Autoreleased arrays.
  NSArray* types() const;
  // The array of path strings for NSFilenamesPboardType, nil for any other type.
  NSArray* propertyListForType(NSString* type) const;

private:
  NSPasteboard() = default;
  std::vector<std::string> paths;
};

class NSDraggingInfo : public NSObject
{
public:
  // Autoreleased; retains the pasteboard.
  static NSDraggingInfo* infoWithPasteboard_location(NSPasteboard* pasteboard, NSPoint location);
  NSPasteboard* draggingPasteboard() const { return pasteboard; }
  // Window base coordinates.
  NSPoint draggingLocation() const { return location; }

protected:
  void dealloc() override;

private:
  NSDraggingInfo() = default;
  NSPasteboard* pasteboard = nil;
  NSPoint location{0, 0};
};
