#pragma once
// TextBuffer: the line store behind every editor window. The whole text of one editor
// lives in one block of bytes as lines that end with CR LF, addressed by byte positions.
//
// Invariants, after every operation:
//   - position 0 holds NUL (backward scans stop there); the text occupies positions
//     1 .. End() - 1 and position End() holds NUL; an empty buffer has End() == 1;
//   - 1 <= End() < Capacity() <= kMaxCapacity, and Capacity() is a multiple of
//     kBlockStep (so there is always room for the final NUL);
//   - bytes from End() + 1 up to Capacity() are never read as text;
//   - the text holds no NUL.
// A line runs from its start up to (not including) the first CR or NUL; every line ends
// with CR LF, except that the last one may lack it. A position is a line start when it
// is 1 or follows an LF; a line exists there only while the position is below End(), so
// a text that ends with CR LF has no empty line after it. Text handed in should end its
// lines only with CR LF pairs (NormalizeLineEnds): a lone LF is a character of its line,
// and a lone CR ends a line that the line walk then steps over by two bytes.
//
// Only growth and the undo snapshot can fail: for lack of memory, or because the block
// would pass kMaxCapacity bytes. A failing operation answers false and leaves the text,
// the block and its capacity as they were. Every operation that changes bytes forgets the
// cached line length; those that insert or remove raw bytes (InsertText, DeleteRange,
// SwapBlocks, the undo exchange) mark the line count and the longest length for a
// recount on the next request; the line operations keep them up to date (ReplaceLine and
// InsertLine raise the longest length, nothing but Recount lowers it).

#include <cstdint>
#include <memory>

#include "platform/byte_string.h"

namespace tav {

// A byte position in a text buffer.
using TextPos = uint32_t;

// The one-level snapshot of a whole buffer that undo exchanges with the text. The editor
// keeps it; the buffer fills and uses it.
class EditorUndoCopy {
 public:
  bool Exists() const { return block_ != nullptr; }
  void Release();

 private:
  friend class TextBuffer;
  std::unique_ptr<uint8_t[]> block_;
  uint32_t capacity_ = 0;
  TextPos end_ = 0;
};

class TextBuffer {
 public:
  static constexpr uint32_t kBlockStep = 512;
  // The largest multiple of kBlockStep that 16-bit positions can address.
  static constexpr uint32_t kMaxCapacity = 65024;

  // An empty buffer of kBlockStep zeroed bytes; null when memory is short.
  static std::unique_ptr<TextBuffer> Create();
  ~TextBuffer();
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;

  const uint8_t* Text() const { return text_.get(); }
  TextPos End() const { return end_; }
  uint32_t Capacity() const { return capacity_; }
  uint8_t At(TextPos p) const { return p <= end_ ? text_[p] : 0; }
  // The whole text (positions 1 .. End() - 1).
  ByteString Contents() const;

  // Makes the block hold at least `needed` bytes (rounded up to kBlockStep); the new
  // bytes are zero.
  bool GrowTo(uint32_t needed);

  // ---- Lines ----
  // The line at `p` and a NUL into `dest`; false (nothing copied) unless its length is
  // below `size`.
  bool GetLine(TextPos p, uint8_t* dest, size_t size) const;
  // The whole line at `p`.
  ByteString LineText(TextPos p) const;
  // The line at `p` becomes `text` followed by CR LF; at the end of the text (p holds the
  // final NUL) a new terminated line is written there. The last line of a text that has
  // no final CR LF stays without one. The text is taken up to its first NUL.
  bool ReplaceLine(TextPos p, const ByteString& text);
  // Inserts `text` and CR LF at `p`; line count + 1. At a CR this breaks the line there.
  bool InsertLine(TextPos p, const ByteString& text);
  // Removes the line at `p` with its CR LF; line count - 1. At the CR that ends a line
  // this joins the line with the next. False when `p` is at or past the end.
  bool DeleteLine(TextPos p);
  // To the start of the following line: false (p unchanged) when the line at `p` has no
  // CR LF or no line starts after it below End().
  bool NextLine(TextPos& p) const;
  // To the start of the preceding line: false when `p` is 0 or on the first line.
  bool PrevLine(TextPos& p) const;
  void Recount();
  // At least 1: an empty buffer has one empty line.
  int LineCount();
  // At least 1.
  int LongestLine();
  // The start of line `n` (from 0); for `n` at or past the last line, a position at or
  // past End().
  TextPos LineStart(int n) const;
  // True when no line starts after the line at `p` (also at or past End()).
  bool IsLastLine(TextPos p) const;
  // The position of the last character, a final CR LF not counted; so also the text's
  // length when positions are counted from 0.
  TextPos LastCharPos() const;
  TextPos LineStartOf(TextPos p) const;
  // From 0; the position End() of a text that ends with CR LF gives the line after it.
  int LineIndexOf(TextPos p) const;
  // Served from a one-line cache when the same line is asked again.
  int LineLength(int index);
  int LineLengthAt(TextPos p) const;

  // ---- Ranges ----
  // The bytes of positions from .. to - 1 (clipped to the text); no NUL is added.
  void CopyRange(uint8_t* dest, TextPos from, TextPos to) const;
  ByteString Range(TextPos from, TextPos to) const;
  // Inserts the bytes of `text` up to its first NUL at `p` (1 .. End()).
  bool InsertText(TextPos p, const ByteString& text);
  // Appends CR LF unless the text ends with one (an empty buffer becomes one empty
  // terminated line); then, with `addBlankLine`, a text of exactly three lines gets a line
  // of one blank before its second line.
  bool EnsureFinalNewline(bool addBlankLine);
  void DeleteRange(TextPos from, TextPos to);
  // Exchanges the ranges a .. b and b + 1 .. c (inclusive, a <= b < c) in place.
  void SwapBlocks(TextPos a, TextPos b, TextPos c);

  // ---- Undo ----
  // Replaces the copy with a copy of the whole block; false, and no copy kept, when
  // memory is short.
  bool SaveCopy(EditorUndoCopy& copy) const;
  // Exchanges the text with the copy's, so a second call restores it; false when there is
  // no copy.
  bool SwapWithCopy(EditorUndoCopy& copy);

 private:
  TextBuffer() = default;
  // Room for `added` more bytes and the final NUL.
  bool MakeRoom(uint32_t added);
  // Position of the CR or NUL that ends the line at `p` (at most End()).
  TextPos LineEndAt(TextPos p) const;
  // Position after the line's CR LF (after a lone CR; End() for the unterminated line).
  TextPos BreakEndAt(TextPos p) const;
  void Changed() { cachedLine_ = -1; }
  void RawChanged() {
    cachedLine_ = -1;
    recount_ = true;
  }

  std::unique_ptr<uint8_t[]> text_;
  uint32_t capacity_ = 0;
  TextPos end_ = 1;
  int lineCount_ = 1;
  int longest_ = 0;
  bool recount_ = false;
  int cachedLine_ = -1;
  int cachedLength_ = 0;
};

// Every line end of `text` (CR LF, a lone CR, a lone LF) as CR LF, the text cut at its
// first NUL: the form text has when it enters a buffer from outside.
ByteString NormalizeLineEnds(const ByteString& text);

}  // namespace tav
