/*
 * Keeps an editor's text in one block of bytes, with lines ended by CR LF. Positions count from 1,
 * so 0 can stop a backward search; end_ is one past the last character, and a NUL is kept there,
 * which is why the moves take one byte more than the text behind them. Edits first make room, then
 * shift the tail, copy the new bytes and report the change. Line counts and lengths are cached and
 * recounted on demand, and undo works by exchanging whole blocks with an EditorUndoCopy.
 */
#include "workspace/text_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace tav {
namespace {

constexpr uint8_t kCr = 13;
constexpr uint8_t kLf = 10;

// The length of `text` up to its first NUL.
size_t TextLength(const ByteString& text) {
  const void* nul = std::memchr(text.data(), 0, text.size());
  return nul == nullptr ? text.size() : static_cast<size_t>(static_cast<const uint8_t*>(nul) - text.data());
}

std::unique_ptr<uint8_t[]> NewZeroedBlock(uint32_t size) {
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size]());
}

}  // namespace

void EditorUndoCopy::Release() {
  block_.reset();
  capacity_ = 0;
  end_ = 0;
}

std::unique_ptr<TextBuffer> TextBuffer::Create() {
  std::unique_ptr<TextBuffer> buffer(new (std::nothrow) TextBuffer());
  if (buffer == nullptr) return nullptr;
  buffer->text_ = NewZeroedBlock(kBlockStep);
  if (buffer->text_ == nullptr) return nullptr;
  buffer->capacity_ = kBlockStep;
  return buffer;
}

TextBuffer::~TextBuffer() = default;

ByteString TextBuffer::Contents() const { return Range(1, end_); }

// Rounds the size up to whole steps of kBlockStep. The test against 65536 comes first, so the
// rounding cannot overflow. If memory runs out, the old block and its text are untouched.
bool TextBuffer::GrowTo(uint32_t needed) {
  if (needed == 0) return true;
  if (needed >= 65536) return false;
  uint32_t capacity = (needed + kBlockStep - 1) / kBlockStep * kBlockStep;
  if (capacity > kMaxCapacity) return false;
  if (capacity <= capacity_) return true;
  std::unique_ptr<uint8_t[]> block = NewZeroedBlock(capacity);
  if (block == nullptr) return false;
  std::memcpy(block.get(), text_.get(), capacity_);
  text_ = std::move(block);
  capacity_ = capacity;
  return true;
}

bool TextBuffer::MakeRoom(uint32_t added) {
  // The comparison is strict to leave a byte for the NUL: with end_ 10 and 5 bytes added, the NUL
  // lands at 15 and the capacity must be at least 16.
  if (end_ + added < capacity_) return true;
  return GrowTo(end_ + added + 1);
}

// ---- Lines --------------------------------------------------------------------------

TextPos TextBuffer::LineEndAt(TextPos p) const {
  if (p >= end_) return end_;
  const uint8_t* start = text_.get() + p;
  const void* cr = std::memchr(start, kCr, end_ - p);
  return cr == nullptr ? end_ : p + static_cast<TextPos>(static_cast<const uint8_t*>(cr) - start);
}

// Gives the start of what follows the line, taking a lone CR as a line end too.
TextPos TextBuffer::BreakEndAt(TextPos p) const {
  TextPos cr = LineEndAt(p);
  if (cr >= end_) return end_;
  return cr + 1 < end_ && text_[cr + 1] == kLf ? cr + 2 : cr + 1;
}

int TextBuffer::LineLengthAt(TextPos p) const {
  if (p >= end_) return 0;
  return static_cast<int>(LineEndAt(p) - p);
}

bool TextBuffer::GetLine(TextPos p, uint8_t* dest, size_t size) const {
  size_t length = static_cast<size_t>(LineLengthAt(p));
  if (length >= size) return false;
  if (length > 0) std::memcpy(dest, text_.get() + p, length);
  dest[length] = 0;
  return true;
}

ByteString TextBuffer::LineText(TextPos p) const {
  if (p >= end_) return ByteString();
  return ByteString(text_.get() + p, static_cast<size_t>(LineLengthAt(p)));
}

bool TextBuffer::ReplaceLine(TextPos p, const ByteString& text) {
  if (p == 0 || p > end_) return false;
  const int n = static_cast<int>(TextLength(text));
  // The unterminated last line is replaced as it stands, so the text's final NUL stays
  // where the end says; at the end itself a new terminated line is written.
  const bool atEnd = p == end_;
  // `kept` is the old line with its line end, `written` the new one. Replacing "ab" CR LF by "xyz"
  // gives kept 4 and written 5, so the tail moves one byte right and end_ grows by 1.
  const int old = atEnd ? 0 : LineLengthAt(p);
  const int kept = atEnd ? 0 : static_cast<int>(BreakEndAt(p) - p);
  const bool terminated = atEnd || kept > old;
  const int written = terminated ? n + 2 : n;
  if (written > kept && !MakeRoom(static_cast<uint32_t>(written - kept))) return false;
  longest_ = std::max(longest_, n);
  if (written != kept) {
    TextPos from = p + static_cast<TextPos>(kept);
    std::memmove(text_.get() + p + written, text_.get() + from, end_ - from + 1);
    end_ = static_cast<TextPos>(static_cast<int>(end_) + written - kept);
  }
  if (n > 0) std::memcpy(text_.get() + p, text.data(), static_cast<size_t>(n));
  if (terminated) {
    text_[p + n] = kCr;
    text_[p + n + 1] = kLf;
  }
  Changed();
  return true;
}

bool TextBuffer::InsertLine(TextPos p, const ByteString& text) {
  if (p == 0 || p > end_) return false;
  const uint32_t n = static_cast<uint32_t>(TextLength(text));
  if (!MakeRoom(n + 2)) return false;
  longest_ = std::max(longest_, static_cast<int>(n));
  std::memmove(text_.get() + p + n + 2, text_.get() + p, end_ - p + 1);
  if (n > 0) std::memcpy(text_.get() + p, text.data(), n);
  text_[p + n] = kCr;
  text_[p + n + 1] = kLf;
  end_ += n + 2;
  ++lineCount_;
  Changed();
  return true;
}

bool TextBuffer::DeleteLine(TextPos p) {
  if (p == 0 || p >= end_) return false;
  TextPos next = BreakEndAt(p);
  // For an unterminated last line `next` is end_, and only the NUL moves.
  std::memmove(text_.get() + p, text_.get() + next, end_ - next + 1);
  end_ -= next - p;
  lineCount_ = std::max(1, lineCount_ - 1);
  Changed();
  return true;
}

// Leaves p alone when it returns false. A line end at the very end of the text does not start
// another line.
bool TextBuffer::NextLine(TextPos& p) const {
  if (p == 0 || p >= end_) return false;
  TextPos cr = LineEndAt(p);
  if (cr >= end_) return false;
  TextPos next = cr + 2;
  if (next >= end_) return false;
  p = next;
  return true;
}

bool TextBuffer::PrevLine(TextPos& p) const {
  if (p == 0) return false;
  // The first search finds the CR that ends the previous line, the second the CR before that line.
  // In "ab" CR LF "cd", p = 5 finds the CR at 3, then reaches 0, and p becomes 1.
  TextPos q = std::min(p, end_) - 1;
  while (q > 0 && text_[q] != kCr) --q;
  if (q == 0) return false;
  --q;
  while (q > 0 && text_[q] != kCr) --q;
  p = q == 0 ? 1 : q + 2;
  return true;
}

void TextBuffer::Recount() {
  int count = 0;
  int longest = 0;
  TextPos p = 1;
  while (p < end_) {
    ++count;
    TextPos lineEnd = LineEndAt(p);
    longest = std::max(longest, static_cast<int>(lineEnd - p));
    p = lineEnd + 2;
  }
  lineCount_ = count;
  longest_ = longest;
  recount_ = false;
}

int TextBuffer::LineCount() {
  if (recount_) Recount();
  return std::max(1, lineCount_);
}

int TextBuffer::LongestLine() {
  if (recount_) Recount();
  return std::max(1, longest_);
}

// Lines count from 0. For an n past the last line the result can lie beyond end_, because 2 is
// added even after an unterminated line; LineLengthAt gives 0 for such a position.
TextPos TextBuffer::LineStart(int n) const {
  TextPos p = 1;
  for (int i = 0; i < n && p < end_; ++i) p = LineEndAt(p) + 2;
  return p;
}

bool TextBuffer::IsLastLine(TextPos p) const {
  TextPos q = p;
  return !NextLine(q);
}

TextPos TextBuffer::LastCharPos() const {
  if (end_ > 2 && text_[end_ - 2] == kCr && text_[end_ - 1] == kLf) return end_ - 3;
  return end_ - 1;
}

TextPos TextBuffer::LineStartOf(TextPos p) const {
  p = std::min(p, end_);
  // A CR belongs to the line it ends, so the search starts before it.
  if (p > 0 && text_[p] == kCr) --p;
  for (TextPos q = p; q > 0; --q) {
    if (text_[q] == kCr) return q + 2;
  }
  return 1;
}

int TextBuffer::LineIndexOf(TextPos p) const {
  int count = 0;
  TextPos s = 1;
  while (s < end_ && s < p) {
    ++count;
    s = LineEndAt(s) + 2;
  }
  // If p is inside a line, the loop has counted that line too and run past p, so one is taken off.
  // At a line's start s equals p and the count is already the index.
  if (s != p) --count;
  return std::max(0, count);
}

int TextBuffer::LineLength(int index) {
  // Remembers the last line asked for, so repeated questions about it need no scan from the top.
  // Negative indices are not answered from the cache.
  if (index < 0 || index != cachedLine_) {
    cachedLength_ = LineLengthAt(LineStart(index));
    cachedLine_ = index;
  }
  return cachedLength_;
}

// ---- Ranges -------------------------------------------------------------------------

void TextBuffer::CopyRange(uint8_t* dest, TextPos from, TextPos to) const {
  from = std::max<TextPos>(from, 1);
  to = std::min(to, end_);
  if (from < to) std::memcpy(dest, text_.get() + from, to - from);
}

ByteString TextBuffer::Range(TextPos from, TextPos to) const {
  from = std::max<TextPos>(from, 1);
  to = std::min(to, end_);
  if (from >= to) return ByteString();
  return ByteString(text_.get() + from, to - from);
}

bool TextBuffer::InsertText(TextPos p, const ByteString& text) {
  if (p == 0 || p > end_) return false;
  const uint32_t n = static_cast<uint32_t>(TextLength(text));
  if (n == 0) return true;
  if (!MakeRoom(n)) return false;
  std::memmove(text_.get() + p + n, text_.get() + p, end_ - p + 1);
  std::memcpy(text_.get() + p, text.data(), n);
  end_ += n;
  // The inserted text may itself contain line ends, so lineCount_ is not adjusted here as it is in
  // InsertLine.
  RawChanged();
  return true;
}

bool TextBuffer::EnsureFinalNewline(bool addBlankLine) {
  if (end_ < 3 || text_[end_ - 2] != kCr || text_[end_ - 1] != kLf) {
    if (!InsertText(end_, ByteString::Ascii("\r\n"))) return false;
  }
  // Only a text of exactly three lines gets the extra line, a single blank placed after the first
  // line.
  if (addBlankLine && LineCount() == 3) {
    if (!InsertLine(LineStart(1), ByteString::Ascii(" "))) return false;
  }
  return true;
}

void TextBuffer::DeleteRange(TextPos from, TextPos to) {
  from = std::max<TextPos>(from, 1);
  to = std::min(to, end_);
  if (from >= to) return;
  std::memmove(text_.get() + from, text_.get() + to, end_ - to + 1);
  end_ -= to - from;
  RawChanged();
}

// Exchanges the neighbouring blocks a to b and b + 1 to c, ends included, in place. Reversing each
// and then both together turns "ABcde" into "BAedc" and then "cdeAB".
void TextBuffer::SwapBlocks(TextPos a, TextPos b, TextPos c) {
  if (a == 0 || a > b || b >= c || c >= end_) return;
  uint8_t* t = text_.get();
  std::reverse(t + a, t + b + 1);
  std::reverse(t + b + 1, t + c + 1);
  std::reverse(t + a, t + c + 1);
  RawChanged();
}

// ---- Undo ---------------------------------------------------------------------------

bool TextBuffer::SaveCopy(EditorUndoCopy& copy) const {
  copy.Release();
  // The whole capacity is copied, not just the text, since the block becomes the buffer's own in
  // SwapWithCopy.
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[capacity_]);
  if (block == nullptr) return false;
  std::memcpy(block.get(), text_.get(), capacity_);
  copy.block_ = std::move(block);
  copy.capacity_ = capacity_;
  copy.end_ = end_;
  return true;
}

bool TextBuffer::SwapWithCopy(EditorUndoCopy& copy) {
  if (!copy.Exists()) return false;
  // Text, capacity and end change places together, so a second call brings the undone state back.
  std::swap(text_, copy.block_);
  std::swap(capacity_, copy.capacity_);
  std::swap(end_, copy.end_);
  RawChanged();
  return true;
}

// ---- Line ends ----------------------------------------------------------------------

ByteString NormalizeLineEnds(const ByteString& text) {
  const size_t n = TextLength(text);
  ByteString out;
  out.reserve(n + n / 16);
  for (size_t i = 0; i < n; ++i) {
    uint8_t c = text[i];
    if (c == kCr) {
      out.appendAscii("\r\n");
      if (i + 1 < n && text[i + 1] == kLf) ++i;
    } else if (c == kLf) {
      out.appendAscii("\r\n");
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace tav
