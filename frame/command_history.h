#pragma once
// CommandHistory: the earlier command lines, each stored as its characters and a NUL,
// oldest first, in 10001 bytes counted from position 1. A new line that would reach
// position 10000 first pushes the oldest lines out, so the stored lines never take more
// than 9998 bytes and the newest line always fits. Empty lines and a line equal to the
// most recently stored one are never stored.
//
// The recall position walks the stored lines for Up and Down; a new line starts it at
// the end.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/byte_string.h"

namespace tav {

class CommandHistory {
 public:
  static constexpr int kSize = 10001;

  CommandHistory();
  void Clear();

  // False when the line was not stored (empty, or equal to the newest line).
  bool Store(const ByteString& line);
  std::vector<ByteString> Lines() const;
  int End() const { return end_; }
  int Last() const { return last_; }

  // The recall position: End() at the start of a line.
  void StartRecall() { recall_ = end_; }
  int Recall() const { return recall_; }
  // Up: the line before the recall position, or the oldest line again when the recall
  // is at the oldest; none when the history is empty.
  std::optional<ByteString> Back();
  // Down: the line after the recalled one; none past the newest line.
  std::optional<ByteString> Forward();

 private:
  ByteString LineAt(int position) const;
  void DropOldest();

  std::vector<uint8_t> bytes_;  // position p is bytes_[p]
  int end_ = 1;
  int last_ = 1;
  int recall_ = 1;
};

}  // namespace tav
