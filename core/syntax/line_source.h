#pragma once
// Line sources: where the reader takes its lines from. There are three kinds: the
// command line (typed, or the lines of a file being loaded), the readlist source, and a
// string. A line that ends with "~" continues on the next line of the same kind of
// source, so the reader asks the source registered for the kind of the line it reads.
//
// A source only gives lines: the reader hands it its own line and where it stands in it,
// and the source fills the line, says whether it comes straight from a file, and answers
// the position at which reading begins (1 for a fresh line). A typed line that goes on
// after its "~" keeps its rest: the source leaves the line as it is and answers where the
// reader stood. The reader then begins the line itself: its current character, position,
// kind and continuation indent, and, unless the line continues another, its first token.
// A source touches no state of the reader's but what it is handed.
//
// The string source is the reader's own. A kind with no source registered gives empty
// lines.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/byte_string.h"

namespace tav {

enum InputSourceCode : uint8_t { kSourceCommandLine = 0, kSourceReadList = 1, kSourceString = 2 };

class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line, for a fresh logical line or for one that continues the current one.
  // `line` is the reader's line as it stands and `position` the 1-based place of the
  // reader in it; the source fills `line` and `fromFile` and answers the 1-based position
  // in the line at which reading begins: 1, or `position` for a line it leaves as it is.
  virtual size_t NextLine(bool continuation, size_t position, ByteString& line, bool& fromFile) = 0;
};

// The source of a kind other than the string; null unregisters.
void SetLineSource(uint8_t kind, LineSource* source);
LineSource* GetLineSource(uint8_t kind);

// Command-line lines from a file being loaded, read straight from the file. At its end
// the source gives empty lines and `Ended` is true; the loader decides what an open
// definition gets.
class FileLineSource : public LineSource {
 public:
  // `readLine` gives the file's next line without its end, false at the end of the file.
  explicit FileLineSource(std::function<bool(ByteString*)> readLine);
  size_t NextLine(bool continuation, size_t position, ByteString& line, bool& fromFile) override;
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
