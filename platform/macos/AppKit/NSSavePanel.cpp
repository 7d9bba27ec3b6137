/*
 * Runs save and open panels without showing any, and records opened URLs instead of launching
 * them. Both kinds of panel go through Run, which notes the panel's settings, takes the next
 * prepared answer and stores the outcome in chosen and path. The filename getters read these two,
 * so they reflect the latest run.
 */
#include "AppKit/NSSavePanel.h"

#include "internal/Objects.h"
#include "internal/Records.h"

namespace
{

std::string TextOf(NSString* string)
{
  return string ? string->utf8() : std::string();
}

// A nil array gives an empty list, and entries that are not strings are skipped.
std::vector<std::string> TypesOf(NSArray* types)
{
  std::vector<std::string> texts;
  for (NSUInteger i = 0; types && i < types->count(); ++i)
    if (auto* type = dynamic_cast<NSString*>(types->objectAtIndex(i))) texts.push_back(type->utf8());
  return texts;
}

}  // namespace

NSSavePanel* NSSavePanel::savePanel()
{
  return NSAutorelease(new NSSavePanel());
}

void NSSavePanel::setAllowedFileTypes(NSArray* types)
{
  NSArray* old = allowed;
  // The new array is retained before the old one is released, so passing the same array again is
  // harmless.
  allowed = NSRetain(types);
  if (old) old->release();
}

NSInteger NSSavePanel::runModalForDirectory_file(NSString* directory, NSString* file)
{
  return Run(true, directory, file, allowed);
}

NSInteger NSSavePanel::Run(bool save, NSString* directory, NSString* file, NSArray* types)
{
  macos::internal::CheckUIThread(save ? "NSSavePanel runModal" : "NSOpenPanel runModal");
  auto& records = macos::internal::GetRecords();
  macos::ScriptedUser::PanelRecord shown;
  shown.save = save;
  shown.directory = TextOf(directory);
  shown.fileName = TextOf(file);
  shown.allowedTypes = TypesOf(types);
  shown.allowsOtherTypes = allowsOther;
  shown.canChooseFiles = chooseFiles;
  shown.canChooseDirectories = chooseDirectories;
  shown.resolvesAliases = resolveAliases;
  macos::internal::PreparedFileAnswer answer;
  // Answers are used in order, one per run. With none left, the default-made answer stands.
  if (!records.fileAnswers.empty())
  {
    answer = records.fileAnswers.front();
    records.fileAnswers.pop_front();
  }
  // Overwritten on every run, so a cancelled run also hides the path of an earlier confirmed one.
  chosen = answer.confirm;
  path = answer.path;
  shown.answer = chosen ? NSOKButton : NSCancelButton;
  records.panels.push_back(shown);
  return shown.answer;
}

NSString* NSSavePanel::filename() const
{
  return chosen ? NSString::stringWithUTF8String(path.c_str()) : nil;
}

void NSSavePanel::dealloc()
{
  // Passing nil releases the held array through the setter.
  setAllowedFileTypes(nil);
  NSObject::dealloc();
}

NSOpenPanel* NSOpenPanel::openPanel()
{
  auto* panel = new NSOpenPanel();
  // Differs from the save panel's default of false, and shows up in the record as
  // allowsOtherTypes.
  panel->allowsOther = true;
  return NSAutorelease(panel);
}

NSInteger NSOpenPanel::runModalForDirectory_file_types(NSString* directory, NSString* file, NSArray* types)
{
  return Run(false, directory, file, types);
}

NSArray* NSOpenPanel::filenames() const
{
  // Checking chosen first keeps a nil filename out of the array; a cancelled panel gives an empty
  // one.
  return chosen ? NSArray::arrayWithObject(filename()) : NSArray::array();
}

NSWorkspace* NSWorkspace::sharedWorkspace()
{
  static NSWorkspace* workspace = [] {
    auto* made = new NSWorkspace();
    // Takes this object, which is never released, back out of the Foundation object count. The
    // static's initialiser runs once, so this happens once.
    macos::internal::CountObject(macos::ObjectKind::Foundation, -1);
    return made;
  }();
  return workspace;
}

BOOL NSWorkspace::openURL(NSURL* url)
{
  macos::internal::CheckUIThread("NSWorkspace openURL:");
  if (!url) return NO;
  macos::internal::GetRecords().openedURLs.push_back(url->absoluteString()->utf8());
  return YES;
}
