#pragma once
// Hands outside texts and files to TinyXML. TinyXML steps over a UTF-8 lead byte's whole
// sequence length before it looks at the next byte, even where the text ends inside the
// sequence, so it may read past a text's terminating zero. It therefore parses only from
// a copy that ends in enough zero bytes to hold every such step.
// Threads: any; no shared state.
#include <cstddef>

class TiXmlDocument;

// Parses the text (length bytes, or up to its first zero byte) with TinyXML's default
// encoding detection. False when the document holds an error.
bool ParseXmlText(TiXmlDocument* doc, const char* text, size_t length);

// Reads a regular file whole and parses it as TinyXML's LoadFile does: CR LF and lone CR
// line ends become LF, then the encoding is detected (a UTF-8 byte-order mark, the
// declaration). False when the file cannot be opened or read, is empty or does not parse.
bool LoadXmlFile(TiXmlDocument* doc, const char* path);
