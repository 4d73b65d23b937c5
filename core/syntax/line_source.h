#pragma once
// Line sources: where the reader takes its lines from. There are three kinds: the
// command line (typed, or the lines of a file being loaded), the readlist source, and a
// string. A line that ends with "~" continues on the next line of the same kind of
// source, so the reader asks the source registered for `InputSourceKind`.
//
// Every source, when asked for a line, fills `LineBuffer` (and `LineFromFile`), and then
// leaves `CurrentChar` a blank, `LinePosition` set, `ContinuationIndent` 0 and
// `InputSourceKind` its kind; unless the line continues another, it also makes the first
// token current. BeginLine does that common part.
//
// The string source is built in. A kind with no source registered gives empty lines.

#include <cstdint>
#include <functional>

#include "core/syntax/reader.h"
#include "platform/byte_string.h"

namespace tav {

class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line, for a fresh logical line or for one that continues the current one.
  virtual void NextLine(bool continuation) = 0;
};

// The source a continuation of that kind fetches from; null unregisters. The string
// source cannot be replaced.
void SetLineSource(uint8_t kind, LineSource* source);
LineSource* GetLineSource(uint8_t kind);
// Asks the source of the kind for a line; an empty line when none is registered.
void NextLineFrom(uint8_t kind, bool continuation);

// The common end of every source: `LineBuffer` already holds the line.
void BeginLine(uint8_t kind, size_t position, bool continuation);

// The string source: the parsers have put the text into `LineBuffer`. `clear` empties
// it first (a continued string has no further line). In the blank-separated reader
// modes the first character is fetched at once, so that no artificial blank begins the
// first word.
void StartStringSource(bool clear, bool continuation = false);

// Command-line lines from a file being loaded, read straight from the file. At its end
// the source gives empty lines and `Ended` is true; the loader decides what an open
// definition gets.
class FileLineSource : public LineSource {
 public:
  // `readLine` gives the file's next line without its end, false at the end of the file.
  explicit FileLineSource(std::function<bool(ByteString*)> readLine);
  void NextLine(bool continuation) override;
  bool Ended() const { return ended_; }

 private:
  std::function<bool(ByteString*)> readLine_;
  bool ended_ = false;
};

// Registers a source for its kind for the lifetime of the object, and puts the one it
// replaced back afterwards.
class ScopedLineSource {
 public:
  ScopedLineSource(uint8_t kind, LineSource* source);
  ~ScopedLineSource();
  ScopedLineSource(const ScopedLineSource&) = delete;
  ScopedLineSource& operator=(const ScopedLineSource&) = delete;

 private:
  uint8_t kind_;
  LineSource* previous_;
};

}  // namespace tav
