#pragma once
// The reader: Logo source text to Logo lists. Three layers: a character fetch that joins
// lines continued with "~" (NextChar), a tokenizer that cuts characters into words,
// brackets and the end of the line (NextToken), and a list reader that builds the nested
// list of one logical line (ParseList).
//
// Where lines come from is the business of the line sources (core/syntax/line_source.h). The
// interpreter has one reader, so its state is global; a line source fills `LineBuffer`,
// the reader begins the line and makes its first token current, and the list reader
// takes tokens from there.
//
// Invariants:
// - The reader makes only list cells, joined words and text words. Every word token
//   becomes a joined word: its leading character is a quote, a colon or 0, its total
//   length counts that character, its rest is the text word of the other characters.
//   Numbers stay text words.
// - The layout byte of a list cell is written only here: the `ContinuationIndent` in
//   force when the cell's item was read, 1 + the leading blanks of the continued line on
//   which the item begins, else 0. The printer turns it back into the line break.
// - Nesting costs no native depth: the lists still open wait on the operand stack, so
//   the only bound on brackets is memory (out of memory jumps to the catch point).
// - Bad input never fails beyond error 44 (a close bracket without its open bracket),
//   and the list read before it is kept.

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/codes/error_numbers.h"
#include "core/heap/value.h"
#include "core/syntax/line_source.h"
#include "platform/byte_string.h"

namespace tav {

// Buffer sizes: 10000 characters and the end mark.
constexpr size_t kLineBufferSize = 10001;
// ParseLine takes at most this many characters of its text.
constexpr size_t kParseLineLimit = 9999;
// ParseString takes at most this many.
constexpr size_t kParseStringLimit = 255;
// A word keeps at most this many characters; further ones overwrite the last.
constexpr uint16_t kTokenLimit = 10000;
// The largest `ContinuationIndent`.
constexpr uint8_t kMaxContinuationIndent = 255;

// The control values of `CurrentChar` besides ordinary characters.
enum ReaderChar : uint8_t {
  kCharEndOfLine = 0,
  kCharTextBreak = 1,     // a line break inside a box text
  kCharContinuation = 2,  // "~" at the end of a line
};

enum ReaderModeCode : uint8_t {
  kReadLogo = 0,
  kReadBlankWords = 1,      // words separated by blanks
  kReadBlankWordsKeep = 2,  // the same, extra blanks kept in the words
  kReadRestOfLine = 3,      // the rest of the line as one word
};

enum TokenKindCode : uint8_t { kTokenEnd = 0, kTokenOpen = 1, kTokenClose = 2, kTokenWord = 3 };

// The reader's state, one record: the line sources fill the line, the reader takes it
// apart, and a test sets it back whole (`LineReader = LineReaderState{}`).
struct LineReaderState {
  // The current line. A NUL byte or the end of the string ends it, unless `LineFromFile`.
  ByteString LineBuffer;
  // Set while the line is read straight from the input file: characters below 32 read as
  // blanks, and only the end of the string ends the line.
  bool LineFromFile = false;
  // 1-based index in `LineBuffer` of the next character to fetch.
  size_t LinePosition = 1;
  uint8_t CurrentChar = ' ';
  uint8_t InputSourceKind = kSourceCommandLine;  // the kind a continuation fetches its next line from
  uint8_t ReaderMode = kReadLogo;  // set only around one parse; ParseLine sets it back to 0
  uint8_t TokenKind = kTokenEnd;
  // The characters of the last word: positions 1 .. `TokenLength` are TokenBuffer[0 ..];
  // `TokenStart` is the 0-based start of the word proper (past a split leading character).
  std::array<uint8_t, kLineBufferSize> TokenBuffer{};
  size_t TokenStart = 0;
  uint16_t TokenLength = 0;
  // Set when the last token was a bracket: a sign after it begins a signed number.
  bool AfterDelimiter = false;
  uint8_t ContinuationIndent = 0;
};
extern LineReaderState LineReader;

// Fetches the next character into `CurrentChar`.
void NextChar();
// Reads the next token: sets `TokenKind` and, for a word, `TokenStart` and `TokenLength`.
// On entry `CurrentChar` is the first character the last token did not use. May fetch a
// continued line from the line source, which can allocate.
void NextToken();
// Reads tokens until the logical line ends; null for an empty line. The caller has made
// the first token current. Allocates.
Value ParseList();

// A fresh line from the source of the kind, read into a list (null when empty). Allocates.
Value ReadSourceLine(uint8_t kind);
// The same from the command-line source. Allocates.
Value ReadCommandLine();

// Text read into a list, the empty list for an empty one. Each puts `LineBuffer` and
// `LineFromFile` back afterwards (not `LinePosition` or `CurrentChar`: the line they
// belong to has been read to its end by then).
// At most 255 characters. Allocates.
Value ParseString(const ByteString& text);
// The text up to its first NUL or carriage return, at most 9999 characters. Allocates.
Value ParseLine(const ByteString& text);
// As ParseLine, with the error state cleared first; the empty list when the parse set an
// error (the error stays set). Allocates.
Value ParseText(const ByteString& text);

// Called at the end of every ParseList; the readlist source clears its pending readword
// line there. None by default.
void SetParseListEndHook(void (*hook)());

// Start-up and tests: an empty line, mode 0, no pending token.
void ResetReader();

}  // namespace tav
