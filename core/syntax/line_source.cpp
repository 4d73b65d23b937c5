#include "core/syntax/line_source.h"

#include <array>
#include <utility>

namespace tav {
namespace {

class StringLineSource : public LineSource {
 public:
  // A string has one line: what continues it is empty.
  void NextLine(bool continuation) override { StartStringSource(true, continuation); }
};

StringLineSource gStringSource;
std::array<LineSource*, 3> gSources = {nullptr, nullptr, &gStringSource};

}  // namespace

void SetLineSource(uint8_t kind, LineSource* source) {
  if (kind < kSourceString) gSources[kind] = source;
}

LineSource* GetLineSource(uint8_t kind) { return kind < gSources.size() ? gSources[kind] : nullptr; }

void NextLineFrom(uint8_t kind, bool continuation) {
  if (LineSource* source = GetLineSource(kind)) {
    source->NextLine(continuation);
    return;
  }
  LineBuffer.clear();
  LineFromFile = false;
  BeginLine(kind, 1, continuation);
}

void BeginLine(uint8_t kind, size_t position, bool continuation) {
  CurrentChar = ' ';
  LinePosition = position;
  InputSourceKind = kind;
  ContinuationIndent = 0;
  if (!continuation) NextToken();
}

void StartStringSource(bool clear, bool continuation) {
  if (clear) LineBuffer.clear();
  CurrentChar = ' ';
  LinePosition = 1;
  InputSourceKind = kSourceString;
  ContinuationIndent = 0;
  if (ReaderMode != kReadLogo) NextChar();
  if (!continuation) NextToken();
}

FileLineSource::FileLineSource(std::function<bool(ByteString*)> readLine)
    : readLine_(std::move(readLine)) {}

void FileLineSource::NextLine(bool continuation) {
  ByteString line;
  if (!ended_ && readLine_(&line)) {
    LineBuffer = std::move(line);
  } else {
    ended_ = true;
    LineBuffer.clear();
  }
  LineFromFile = true;
  BeginLine(kSourceCommandLine, 1, continuation);
}

ScopedLineSource::ScopedLineSource(uint8_t kind, LineSource* source)
    : kind_(kind), previous_(GetLineSource(kind)) {
  SetLineSource(kind, source);
}

ScopedLineSource::~ScopedLineSource() { SetLineSource(kind_, previous_); }

}  // namespace tav
