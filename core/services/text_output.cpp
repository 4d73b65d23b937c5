/*
 * Sends all text through one replaceable sink, which is never left empty.
 */
#include "core/services/text_output.h"

#include <cstdio>
#include <string>

#include "platform/text_codec.h"

namespace tav {
namespace {

void WriteToStandardOutput(const ByteString& text) {
  std::string utf8 = ToUtf8(text);
  // Removes every CR, not only those before an LF.
  std::erase(utf8, '\r');  // the console ends lines with LF alone
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

TextSink gSink = WriteToStandardOutput;

}  // namespace

void WriteText(const ByteString& text) { gSink(text); }
void WriteAscii(std::string_view ascii) { gSink(ByteString(std::string(ascii))); }
void WriteNewLine() { gSink(ByteString::Ascii("\r\n")); }

TextSink SetTextSink(TextSink sink) {
  // The moved-from sink has an unspecified value, so the next line must assign it before anything
  // is written.
  TextSink old = std::move(gSink);
  // Calling an empty std::function would throw, so an empty sink brings the default back.
  gSink = sink ? std::move(sink) : TextSink(WriteToStandardOutput);
  return old;
}

}  // namespace tav
