#pragma once
// Open and save panels and the workspace. The panels are modal: they take the scripted
// user's next file answer (Scripted/ScriptedUser.h; none prepared: cancelled) and record
// what they showed (ShownPanels). openURL: records the address (OpenedURLs) and launches
// nothing. Class factories give autoreleased objects. UI thread.
#include "Foundation/NSArray.h"
#include "Foundation/NSString.h"
#include "Foundation/NSURL.h"

#include <string>

enum : NSInteger
{
  NSCancelButton = 0,
  NSOKButton = 1
};

class NSSavePanel : public NSObject
{
public:
  static NSSavePanel* savePanel();
  void setAllowedFileTypes(NSArray* types);
  void setAllowsOtherFileTypes(BOOL allows) { allowsOther = allows; }
  // NSOKButton or NSCancelButton.
  NSInteger runModalForDirectory_file(NSString* directory, NSString* file);
  // The chosen file's full path, nil before a confirmed run.
  NSString* filename() const;

protected:
  NSSavePanel() = default;
  void dealloc() override;
  NSInteger Run(bool save, NSString* directory, NSString* file, NSArray* types);

  NSArray* allowed = nil;
  bool allowsOther = false;
  bool chooseFiles = true;
  bool chooseDirectories = false;
  bool resolveAliases = true;
  bool chosen = false;
  std::string path;
};

class NSOpenPanel : public NSSavePanel
{
public:
  static NSOpenPanel* openPanel();
  void setCanChooseFiles(BOOL can) { chooseFiles = can; }
  void setCanChooseDirectories(BOOL can) { chooseDirectories = can; }
  void setResolvesAliases(BOOL resolves) { resolveAliases = resolves; }
  NSInteger runModalForDirectory_file_types(NSString* directory, NSString* file, NSArray* types);
  // The chosen paths (one here); autoreleased.
  NSArray* filenames() const;

private:
  NSOpenPanel() = default;
};

class NSWorkspace : public NSObject
{
public:
  // Lives as long as the process.
  static NSWorkspace* sharedWorkspace();
  // YES for a URL (recorded), NO for nil.
  BOOL openURL(NSURL* url);

private:
  NSWorkspace() = default;
};
