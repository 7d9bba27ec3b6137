#include "XmlInput.h"

#include <tinyxml.h>

#include <cstdio>
#include <memory>
#include <vector>

#include <sys/stat.h>

namespace
{
// TinyXML's longest step over one character is a 4-byte UTF-8 sequence, taken from the
// lead byte; the next byte it reads may then lie 4 bytes further. Twice that leaves room.
constexpr size_t kZeroPadding = 8;
constexpr size_t kReadBlock = 64 * 1024;

struct FileCloser
{
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The whole content, or false on a read error.
bool ReadWhole(std::FILE* file, std::vector<char>* content)
{
  char block[kReadBlock];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) content->insert(content->end(), block, block + got);
  return !std::ferror(file);
}

// CR LF and lone CR become LF, as TinyXML's LoadFile has them.
void NormaliseLineEnds(std::vector<char>* text)
{
  constexpr char kCr = '\r';
  constexpr char kLf = '\n';
  size_t to = 0;
  for (size_t from = 0; from < text->size(); ++from)
  {
    const char c = (*text)[from];
    if (c == kCr)
    {
      (*text)[to++] = kLf;
      if (from + 1 < text->size() && (*text)[from + 1] == kLf) ++from;
    }
    else
      (*text)[to++] = c;
  }
  text->resize(to);
}
}  // namespace

bool ParseXmlText(TiXmlDocument* doc, const char* text, size_t length)
{
  std::vector<char> padded(text, text + length);
  padded.resize(length + kZeroPadding, 0);
  doc->Parse(padded.data(), nullptr, TIXML_DEFAULT_ENCODING);
  return !doc->Error();
}

// Only a regular file is read: a folder or a device has no whole content to read.
bool LoadXmlFile(TiXmlDocument* doc, const char* path)
{
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
  struct stat status;
  if (!file || fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  std::vector<char> text;
  if (!ReadWhole(file.get(), &text) || text.empty()) return false;
  NormaliseLineEnds(&text);
  return ParseXmlText(doc, text.data(), text.size());
}
