// Fuzz target of the reader and the printer. The input is taken as the lines of a Logo
// file: every logical line is read, printed quoted (with and without the recorded line
// breaks, with and without a line width) and read again, which must give the same value;
// the whole input is also read as one string in every reader mode. Reader errors are
// fine; a mismatch aborts, and the sanitizers catch the rest.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/data/lists.h"
#include "core/data/values.h"
#include "core/heap/catch_point.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/syntax/line_source.h"
#include "core/syntax/printer.h"
#include "core/syntax/reader.h"
#include "tests/core/same_value.h"
#include "tests/fuzz/fuzz_heap_setup.h"

namespace tav {
namespace {

ByteString gSaved;

// Control and high bytes as \xNN, so that a report shows exactly what was read.
std::string Visible(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= ' ' && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

[[noreturn]] void Mismatch(const char* what, const std::string& input, const std::string& printed,
                           const std::string& why) {
  std::fprintf(stderr, "%s\ninput:   %s\nprinted: %s\n%s\n", what, Visible(input).c_str(),
               Visible(printed).c_str(), Visible(why).c_str());
  std::abort();
}

std::vector<ByteString> SplitLines(const std::string& text, const char* end) {
  std::vector<ByteString> lines;
  const size_t endLength = std::char_traits<char>::length(end);
  size_t start = 0;
  for (size_t at; (at = text.find(end, start)) != std::string::npos; start = at + endLength) {
    std::string line = text.substr(start, at - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(ByteString(line));
  }
  lines.push_back(ByteString(text.substr(start)));
  return lines;
}

class Lines {
 public:
  explicit Lines(std::vector<ByteString> lines)
      : lines_(std::move(lines)),
        source_([this](ByteString* line) {
          if (next_ >= lines_.size()) return false;
          *line = lines_[next_++];
          return true;
        }),
        installed_(kSourceCommandLine, &source_) {}
  bool AllRead() const { return next_ >= lines_.size(); }
  bool Ended() const { return source_.Ended(); }

 private:
  std::vector<ByteString> lines_;
  size_t next_ = 0;
  FileLineSource source_;
  ScopedLineSource installed_;
};

std::string PrintQuoted(Value v, uint8_t flags, uint16_t width) {
  gSaved.clear();
  PrintOutput.PrintFlags = kPrintToSaveFile | flags;
  PrintOutput.LineWidth = width;
  PrintValue(v, false);
  PrintOutput.PrintFlags = 0;
  return gSaved.bytes();
}

// Printed text, read back as a file: one logical line and no error.
void CheckRoundTrip(Value value, const std::string& input) {
  Root v(value);
  struct Way {
    uint8_t flags;
    uint16_t width;
  };
  for (Way way : {Way{kPrintLayoutBreaks, 0}, Way{0, 0}, Way{kPrintLayoutBreaks, kSaveFileLineWidth},
                  Way{kPrintLayoutBreaks, 3}}) {
    const std::string printed = PrintQuoted(v, way.flags, way.width);
    Lines back(SplitLines(printed, "\r\n"));
    ClearError();
    Root again(EmptyIfNil(ReadCommandLine()));
    if (ErrorState.ErrorCode) Mismatch("printed text reads with an error", input, printed, std::to_string(ErrorState.ErrorCode));
    if (!back.AllRead()) Mismatch("printed text is more than one line", input, printed, "");
    std::string why;
    const bool layouts = way.width == 0 && (way.flags & kPrintLayoutBreaks);
    if (!testing::SameValue(v, again, layouts, &why)) Mismatch("printed text reads back changed", input, printed, why);
    if (!ValuesEqual(v, again)) Mismatch("ValuesEqual disagrees", input, printed, "");
    if (way.width == 0 && PrintQuoted(again, way.flags, 0) != printed)
      Mismatch("printing the value read back differs", input, printed, "");
  }
  // A single line without breaks reads back through the string parser too.
  const std::string flat = PrintQuoted(v, 0, 0);
  if (flat.size() <= kParseLineLimit) {
    ClearError();
    Root again(ParseLine(ByteString(flat)));
    std::string why;
    if (ErrorState.ErrorCode || !testing::SameValue(v, again, false, &why))
      Mismatch("the string parser reads the printed line differently", input, flat, why);
  }
  ClearError();
  if (ValueToString(v).size() > kValueStringLimit) Mismatch("ValueToString too long", input, flat, "");
  ClearError();
}

void RunOne(const std::string& input) {
  // Every logical line of the input as a file.
  {
    Lines file(SplitLines(input, "\n"));
    for (int guard = 0; guard < 10000 && !file.Ended(); ++guard) {
      ClearError();
      Root line(EmptyIfNil(ReadCommandLine()));
      CheckRoundTrip(line, input);
    }
  }
  // The whole input as one string, in every reader mode.
  for (uint8_t mode = kReadLogo; mode <= kReadRestOfLine; ++mode) {
    LineReader.ReaderMode = mode;
    ClearError();
    Root list(ParseLine(ByteString(input)));
    if (mode == kReadLogo) CheckRoundTrip(list, input);
    LineReader.ReaderMode = mode;
    ClearError();
    ParseString(ByteString(input));
    LineReader.ReaderMode = kReadLogo;
  }
  ClearError();
  ParseText(ByteString(input));
}

}  // namespace
}  // namespace tav

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace tav;
  SetUpFuzzHeap(gSaved);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tav;
  ResetReader();
  ResetPrinter();
  RunKeepingStacks([&] { RunOne(std::string(reinterpret_cast<const char*>(data), size)); });
  ClearError();
  return 0;
}
