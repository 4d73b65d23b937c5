#pragma once
// The text window's output as the core sees it: a sink for characters in the program's
// code page. The frame installs the text window; until then, and in tests, the default
// sink writes UTF-8 to standard output.

#include <functional>

#include "platform/byte_string.h"

namespace tav {

using TextSink = std::function<void(const ByteString&)>;

void WriteText(const ByteString& text);
void WriteAscii(std::string_view ascii);
void WriteNewLine();
// Installs a sink and answers the one it replaces.
TextSink SetTextSink(TextSink sink);

}  // namespace tav
