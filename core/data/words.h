#pragma once
// Words: every shape of word (text, number, joined, name record) seen as one sequence of
// characters. Characters are single bytes of Windows-1257.
//
// The characters of a word: a name record has those of its name word; a joined word its
// leading character, if any, then as many of its rest's as its length counts (the rule:
// core/data/word_runs.h); a text word its stored bytes; a number word those of its
// unformatted text; an image none.
//
// Pieces share: a piece of a word that keeps its leading quote or colon (`butfirst`,
// `butlast`, `item` and their kin) is a joined word round the text word the characters
// lie in (a view, core/data/word_runs.h), not a copy, when it has at least 16 bytes
// there and covers at least half of that text word's capacity; so a piece never keeps
// more than twice its own bytes alive. Smaller pieces are copied.

#include <cstdint>
#include <cstring>

#include "core/data/word_runs.h"
#include "core/heap/cell_layout.h"
#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

// One walk over a word's characters. Start with the piece set to the word.
struct WordCursor {
  explicit WordCursor(Value word) : piece(word) {}
  Value piece;          // null inside the number text or at the end
  uint16_t index = 0;   // inside the current piece or the number text
  uint16_t end = 65535; // past the last byte of a text piece that a joined word covers
  uint16_t skip = 0;    // characters still to pass over: of a rest its joined word does not count
  ByteString numberText;
  bool inNumber = false;
};

// The next character, false at the end. Does not allocate.
bool GetChar(WordCursor& cursor, uint8_t* ch);
// The first 255 characters.
ByteString GetString(Value word);
// Every character.
ByteString WordText(Value word);
uint8_t FirstChar(Value word);
uint16_t WordLength(Value word);
// Phases of an image, characters of another word, cells of a list. 32-bit: a list may
// hold more than 65,535 items, and a count that wrapped would be a wrong answer.
uint32_t CountOf(Value v);

// A new text word of the bytes. Allocates.
Value MakeWord(const uint8_t* bytes, uint16_t n);
Value MakeWord(const ByteString& text);

// Upper case while `DataOptions.CaseFolding` is 1, else the character itself.
uint8_t FoldChar(uint8_t c);

// Ordering comparisons: -1, 0 or 1.
int CompareWords(Value a, Value b);          // all characters, folded
int CompareWordsExact(Value a, Value b);     // all characters, exact
int CompareWordTexts(Value a, Value b);      // first 255 characters, folded
int CompareTextWithWord(const ByteString& text, Value word);
int CompareWordWithText(Value word, const ByteString& text);
int CompareBuffers(const uint8_t* a, size_t na, const uint8_t* b, size_t nb);
int CompareFolded(const ByteString& a, const ByteString& b);

// One word held to be matched against many: whether each has its characters, folded
// while `DataOptions.CaseFolding` is 1 (what CompareWords answers with 0). Reads the word once; a
// match does not allocate. Valid while nothing is allocated.
class WordMatcher {
 public:
  explicit WordMatcher(Value word);
  // Inline for the shapes of nearly every key a list is searched for (a text word, or a
  // joined word of at most one leading character round one); the rest are compared in
  // full.
  bool Matches(Value word) const {
    if (word == word_) return true;
    const uint8_t* p = CellPtr(word);
    uint8_t lead = 0;
    TextRun run;
    if (p[0] == kTagJoinedWord) {
      lead = p[joined_word::kLead];
      if (!JoinedTextRun(word, run)) return MatchesInFull(word);
    } else if (IsTextCell(p)) {
      std::memcpy(&run.size, p + word_node::kLength, sizeof run.size);
      run.data = p + word_node::kData;
    } else {
      return MatchesInFull(word);
    }
    const uint16_t n = run.size;
    if (n + (lead ? 1u : 0u) != text_.size()) return false;
    const uint8_t* want = text_.data();
    if (lead) {
      if (fold_[lead] != *want) return false;
      ++want;
    }
    const uint8_t* have = run.data;
    for (uint16_t i = 0; i < n; ++i)
      if (fold_[have[i]] != want[i]) return false;
    return true;
  }

 private:
  bool MatchesInFull(Value word) const;

  Value word_;
  const uint8_t* fold_;  // each byte's upper case while `DataOptions.CaseFolding` is 1, else the byte
  ByteString text_;      // the word's characters, folded so
};

// A word's characters as at most one leading character before one run of bytes: the
// shape of nearly every word (a text word, a joined word round one, a number word, a
// name record's name). `data` lies in a cell, valid until the next allocation, or in
// `number` (a number word's text, or the second of two leading characters).
struct FlatWord {
  uint8_t lead = 0;
  bool hasLead = false;
  const uint8_t* data = nullptr;
  size_t size = 0;
  ByteString number;

  size_t Length() const { return size + (hasLead ? 1 : 0); }
  // The character at a 0-based index below Length().
  uint8_t At(size_t i) const { return hasLead ? (i == 0 ? lead : data[i - 1]) : data[i]; }
};
// Reads the word as a FlatWord; false for the rarer shapes (more leading characters
// before a run, or three), which a cursor reads. Does not allocate.
bool FlattenAnyShape(Value word, FlatWord& out);
// FlattenAnyShape, with the shapes that `word`, the reader and most primitives make read
// inline: a text word, alone or round a joined word with no leading character.
inline bool Flatten(Value word, FlatWord& out) {
  if (word) {
    const uint8_t* p = CellPtr(word);
    if (p[0] == kTagJoinedWord && p[joined_word::kLead] == 0) {
      if (TextRun run; JoinedTextRun(word, run)) {
        out.data = run.data;
        out.size = run.size;
        return true;
      }
    } else if (IsTextCell(p)) {
      uint16_t n;
      std::memcpy(&n, p + word_node::kLength, sizeof n);
      out.data = p + word_node::kData;
      out.size = n;
      return true;
    }
  }
  return FlattenAnyShape(word, out);
}

// The fold of every byte that comparisons of words use: each byte's upper case while
// `DataOptions.CaseFolding` is 1, else the byte itself.
const uint8_t* FoldTable();

constexpr uint16_t kToTheEnd = 65535;

// count characters from the 0-based start. Past the end: error 3586 (datum the word) and
// a null result. With keepLead a selected leading quote or colon stays a leading
// character. Allocates.
Value Substring(Value word, uint16_t start, uint16_t count, bool keepLead);
// Skips `skip` characters, copies up to `count` to dest; answers the characters read.
uint16_t CopyWordChars(Value word, uint16_t skip, uint8_t* dest, uint16_t count);
Value WordButFirst(Value word);  // Allocates.
Value WordHead(Value word, uint16_t n);  // Allocates.

}  // namespace tav
