/*
 * Packs the lines from byte 1 up to `end_`, the first free position, which is 1 when nothing is
 * stored. `Store` appends there, dropping lines from the front when room runs out; `Back` and
 * `Forward` move `recall_` from one line start to another.
 */
#include "frame/command_history.h"

#include <algorithm>
#include <cstring>

namespace tav {

CommandHistory::CommandHistory() : bytes_(kSize + 1, 0) {}

void CommandHistory::Clear() { end_ = last_ = recall_ = 1; }

ByteString CommandHistory::LineAt(int position) const {
  int p = position;
  while (p < end_ && bytes_[p] != 0) ++p;
  return ByteString(&bytes_[position], static_cast<size_t>(p - position));
}

void CommandHistory::DropOldest() {
  int p = 1;
  while (p < end_ && bytes_[p] != 0) ++p;
  int size = std::min(p + 1, end_) - 1;  // the line and its NUL
  // With AB and C stored, `end_` is 6 and `size` is 3: two bytes move from 4 to 1 and `end_`
  // becomes 3.
  std::memmove(&bytes_[1], &bytes_[1 + size], static_cast<size_t>(end_ - 1 - size));
  end_ -= size;
  last_ = std::max(1, last_ - size);
  recall_ = std::max(1, recall_ - size);
}

bool CommandHistory::Store(const ByteString& line) {
  int n = static_cast<int>(line.size());
  // A line of 9998 characters or more is refused before anything is dropped for it.
  if (n == 0 || n + 2 >= kSize - 1) return false;
  if (end_ > 1 && LineAt(last_) == line) return false;
  while (end_ + n + 1 >= kSize - 1 && end_ > 1) DropOldest();
  std::memcpy(&bytes_[end_], line.data(), static_cast<size_t>(n));
  bytes_[end_ + n] = 0;
  last_ = end_;
  end_ += n + 1;
  return true;
}

std::vector<ByteString> CommandHistory::Lines() const {
  std::vector<ByteString> lines;
  for (int p = 1; p < end_;) {
    ByteString line = LineAt(p);
    p += static_cast<int>(line.size()) + 1;
    lines.push_back(std::move(line));
  }
  return lines;
}

std::optional<ByteString> CommandHistory::Back() {
  if (end_ == 1) return std::nullopt;
  if (recall_ > 1) {
    // The start of the line whose NUL is at recall - 1.
    int p = recall_ - 2;
    while (p >= 1 && bytes_[p] != 0) --p;
    recall_ = p + 1;
  }
  return LineAt(recall_);
}

std::optional<ByteString> CommandHistory::Forward() {
  if (recall_ >= end_) return std::nullopt;
  recall_ += static_cast<int>(LineAt(recall_).size()) + 1;
  // Past the newest line the recall rests at the end, so the next `Back` gives that line again.
  if (recall_ >= end_) {
    recall_ = end_;
    return std::nullopt;
  }
  return LineAt(recall_);
}

}  // namespace tav
