#pragma once
// The coded text table: one block of bytes that holds the program's numbered texts and
// its menu templates. Every record of the block is coded on its own with a running key
// that starts at kTextKeySeed at the record's first byte: a stored byte b reads as
// (b + key) mod 256, after which key := (key + b) mod 256. A TextTable indexes a block
// once and decodes a record each time one is asked for; it never reads outside the block,
// so a damaged block only loses the records it cannot reach.
//
// The decoded block, record by record:
//   texts, ascending by number: an unused byte, the number (16-bit, low byte first), the
//     text's bytes and a 0. A text whose first byte is 255 is absent: nothing follows it.
//     The text numbered 65535 ends the texts and carries no bytes.
//   one byte that is passed over.
//   menus: a header (an unused byte, two 16-bit values, the menu's name and a 0); a
//     header whose first value is 65535 ends the menus. The menu's items follow their
//     header, each an unused byte, the command (16-bit), the flags (16-bit, the system's
//     menu-item flags) and the item's text with a 0. A popup (flag 0x10) is followed by
//     the items of its submenu; a record with flag 0x80 ends the current (sub)menu and is
//     no item itself; a separator (flag 0x800) always has command 0.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_string.h"

namespace tav {

// The key every record starts from. The same value codes and decodes.
inline constexpr uint8_t kTextKeySeed = 0xA7;

// Codes plain bytes the way one record is stored, the key starting at the seed.
void EncodeTextRecord(const uint8_t* plain, size_t size, std::vector<uint8_t>& out);

// Reads one record: every call decodes the next stored byte and moves the key on.
class RecordDecoder {
 public:
  RecordDecoder(std::span<const uint8_t> block, size_t offset) : block_(block), offset_(offset) {}
  // False when the block ends before the byte. In line: the table's index reads every
  // byte of its texts once at start.
  bool Next(uint8_t& byte) {
    if (offset_ >= block_.size()) return false;
    const uint8_t stored = block_[offset_++];
    byte = static_cast<uint8_t>(stored + key_);
    key_ = static_cast<uint8_t>(key_ + stored);
    return true;
  }
  bool Next16(uint16_t& value);
  size_t offset() const { return offset_; }

 private:
  std::span<const uint8_t> block_;
  size_t offset_;
  uint8_t key_ = kTextKeySeed;
};

// Menu-item flags as the templates store them.
inline constexpr uint16_t kMenuGrayed = 0x0001;
inline constexpr uint16_t kMenuDisabled = 0x0002;
inline constexpr uint16_t kMenuChecked = 0x0008;
inline constexpr uint16_t kMenuPopup = 0x0010;
inline constexpr uint16_t kMenuEnd = 0x0080;
inline constexpr uint16_t kMenuSeparator = 0x0800;

// A menu as plain data; the frame turns it into the window system's menus.
struct MenuItem {
  uint16_t command = 0;
  uint16_t flags = 0;
  ByteString text;
  std::vector<MenuItem> items;  // the submenu of a popup

  bool IsPopup() const { return (flags & kMenuPopup) != 0; }
  bool IsSeparator() const { return (flags & kMenuSeparator) != 0; }
  friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

struct Menu {
  std::vector<MenuItem> items;
  friend bool operator==(const Menu&, const Menu&) = default;
};

// Menu names are looked up without regard to case and only up to this length.
inline constexpr size_t kMenuNameLength = 30;

// Makes a coded block from texts and menus.
class TextTableBuilder {
 public:
  // False when the number is taken or 65535, or the text cannot be stored: it holds a 0,
  // or it begins with 255, which would read as an absent text.
  bool AddText(uint16_t number, const ByteString& text);
  bool AddAbsentText(uint16_t number);
  // False when the name is empty, longer than kMenuNameLength, holds a 0 or is taken, or
  // when an item text holds a 0 or an item carries the end flag.
  bool AddMenu(std::string_view name, const Menu& menu);
  std::vector<uint8_t> Build() const;

 private:
  std::map<uint16_t, std::optional<ByteString>> texts_;
  std::vector<std::pair<std::string, Menu>> menus_;
};

// The index over one coded block. The block must outlive the table.
class TextTable {
 public:
  TextTable() = default;
  explicit TextTable(std::span<const uint8_t> block);

  // The text held under the number; none for a number the table does not hold or whose
  // text is absent.
  std::optional<ByteString> Text(uint16_t number) const;
  // Decodes at most size - 1 bytes of the text and a terminating 0 into the buffer and
  // gives the length; none (and the buffer untouched) when the table holds no such text.
  std::optional<size_t> CopyText(uint16_t number, uint8_t* buffer, size_t size) const;
  // The numbers of all text records in block order, absent texts included.
  std::vector<uint16_t> Numbers() const;
  bool IsAbsent(uint16_t number) const;

  // The menu of that name, built from its item records; none when there is none.
  std::optional<Menu> MenuNamed(std::string_view name) const;
  std::vector<std::string> MenuNames() const;

 private:
  static constexpr size_t kAbsent = static_cast<size_t>(-1);
  struct Range {
    uint16_t first = 0;
    uint16_t last = 0;
    std::vector<size_t> records;  // offset of each number's record, kAbsent for none
  };
  struct MenuNode {
    std::string name;
    size_t first_item = 0;
  };

  size_t RecordOf(uint16_t number) const;
  bool ReadItems(RecordDecoder& at, std::vector<MenuItem>& items, int depth) const;

  std::span<const uint8_t> block_;
  std::vector<Range> ranges_;
  std::vector<MenuNode> menus_;
};

}  // namespace tav
