/*
 * Turns help-tag calls into entries of the shared Records: displaying a tag copies its content
 * there and raises the shown flag, while hiding only lowers that flag, so the last tag's content
 * stays in the record.
 */
#include "Carbon/MacHelp.h"

#include "internal/Objects.h"
#include "internal/Records.h"
#include "internal/StringObject.h"

using macos::internal::CheckUIThread;

namespace
{

bool IsStringContent(HMContentType type)
{
  return type == kHMCFStringContent || type == kHMCFStringLocalizedContent;
}

}  // namespace

OSStatus HMDisplayTag(const HMHelpContentRec* content)
{
  CheckUIThread("HMDisplayTag");
  if (!content) return paramErr;
  macos::internal::Records& records = macos::internal::GetRecords();
  macos::ScriptedUser::HelpTagRecord tag;
  tag.version = content->version;
  tag.hotRect = content->absHotRect;
  tag.side = content->tagSide;
  for (int i = 0; i < 2; ++i)
  {
    tag.contentType[i] = content->content[i].contentType;
    // The union holds a CFStringRef only for these types, so for others tagCFString is not read.
    if (IsStringContent(tag.contentType[i]))
      tag.text[i] = macos::internal::StringUTF8(content->content[i].u.tagCFString);
  }
  records.tag = tag;
  records.tagShown = true;
  ++records.tagDisplays;
  return noErr;
}

OSStatus HMHideTag()
{
  CheckUIThread("HMHideTag");
  macos::internal::GetRecords().tagShown = false;
  return noErr;
}
