#pragma once
// The text window's queue of input codes: at most 64 16-bit entries, oldest first. A key
// or mouse event adds one, two or three entries together, or, when they do not all fit,
// none of them (the caller beeps); entries already queued stay.
//
// Entries: a plain character is its code, plus 256 with Shift. An extended key is 0 and
// then its code (plus 256 with Shift). A mouse event is 0, the mouse code and the cell as
// row * 256 + column.

#include <array>
#include <cstdint>
#include <initializer_list>

#include "platform/key_translation.h"

namespace tav {

// The codes of the queue that are no key's scan code (those are in platform/virtual_keys.h).
// After a 0: the clipboard keys, the mouse events and the demonstrations' key.
inline constexpr uint8_t kQueueShiftDelete = 130;  // cut
inline constexpr uint8_t kQueueCtrlInsert = 131;   // copy
inline constexpr uint8_t kQueueMouseClick = 129;   // Shift adds 256, Ctrl 4
inline constexpr uint8_t kQueueMouseDoubleClick = 132;
inline constexpr uint8_t kQueueMouseCtrlClick = 133;
inline constexpr uint8_t kQueueMouseWordDrag = 134;  // a drag after a double click
inline constexpr uint8_t kQueueDemos = 135;          // beeps and opens the demonstrations
inline constexpr uint16_t kQueueMouseDrag = 256 + kQueueMouseClick;  // a drag to another cell
// Characters: the editing keys' control codes (Backspace, Enter and Escape those that
// platform/key_translation.h names), and those with which other windows steer the line
// editor.
using platform::kCharBackspace;
inline constexpr uint8_t kCharCtrlK = 11;  // deletes to the end of the line
using platform::kCharEnter;
inline constexpr uint8_t kCharCtrlT = 20;  // deletes the word at the cursor
inline constexpr uint8_t kCharCtrlV = 22;  // pastes
inline constexpr uint8_t kCharAbandonLine = 26;  // prompts again below
using platform::kCharEscape;                     // erases the line
inline constexpr uint8_t kCharRestartLine = 28;  // erases the line and prompts again in place
inline constexpr uint8_t kCharEmptyLine = 29;    // answers an empty line at once
inline constexpr uint8_t kCharPendingInstruction = 31;  // enters the instruction set aside

class KeyQueue {
 public:
  static constexpr int kCapacity = 64;

  // False, adding nothing, when the entries do not fit.
  bool Add(std::initializer_list<uint16_t> entries);
  // The oldest entry; the queue must not be empty.
  uint16_t Take();
  int Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  void Clear() { count_ = 0; }

 private:
  std::array<uint16_t, kCapacity> entries_{};
  int count_ = 0;
};

}  // namespace tav
