/*
 * Builds and reads the block of coded records that holds numbered texts and menus. Writing gathers
 * a record's plain bytes in Plain, and Flush codes them and empties it, so the key starts afresh
 * for the next record. The reading side walks the block once in its constructor and keeps only
 * offsets and menu names; later calls decode again from an offset, which has to be a record's
 * first byte, where the key is known. ReadItems serves both that first pass and the building of a
 * menu, so both follow nested items alike.
 */
#include "core/texts/text_table.h"

#include <algorithm>

namespace tav {
namespace {

constexpr uint16_t kEndNumber = 0xFFFF;
constexpr uint8_t kAbsentMark = 0xFF;
// Submenus nest far less deeply than this; a deeper nesting is a damaged block.
constexpr int kMaxMenuDepth = 16;

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

// Plain bytes of records before coding.
struct Plain {
  std::vector<uint8_t> bytes;
  void Byte(uint8_t b) { bytes.push_back(b); }
  void Word(uint16_t w) {
    Byte(static_cast<uint8_t>(w & 0xFF));
    Byte(static_cast<uint8_t>(w >> 8));
  }
  void Text(const ByteString& text) {
    bytes.insert(bytes.end(), text.data(), text.data() + text.size());
    Byte(0);
  }
};

void Flush(Plain& record, std::vector<uint8_t>& out) {
  EncodeTextRecord(record.bytes.data(), record.bytes.size(), out);
  record.bytes.clear();
}

// Recurses into submenus, since one item with the end flag at some depth would be read as the end
// of its list and throw off what follows. A 0 inside a text would cut the text short in the same
// way.
bool ItemsStorable(const std::vector<MenuItem>& items) {
  for (const MenuItem& item : items) {
    if (item.flags & kMenuEnd) return false;
    if (std::find(item.text.data(), item.text.data() + item.text.size(), 0) != item.text.data() + item.text.size()) return false;
    if (!ItemsStorable(item.items)) return false;
  }
  return true;
}

void WriteItems(const std::vector<MenuItem>& items, std::vector<uint8_t>& out) {
  Plain record;
  for (const MenuItem& item : items) {
    uint16_t flags = item.flags;
    // An item with children is stored as a popup even if its flag was not set; otherwise the
    // reader would take the children for items of the outer list. A popup flag without children
    // still writes a list, holding just the end record.
    if (!item.items.empty()) flags |= kMenuPopup;
    record.Byte(0);
    record.Word((flags & kMenuSeparator) ? 0 : item.command);
    record.Word(flags);
    record.Text(item.text);
    Flush(record, out);
    if (flags & kMenuPopup) WriteItems(item.items, out);
  }
  record.Byte(0);
  record.Word(0);
  record.Word(kMenuEnd);
  record.Text(ByteString());
  Flush(record, out);
}

// Reads the text bytes of a record up to its 0, keeping at most `limit` of them.
bool ReadText(RecordDecoder& at, ByteString& text, size_t limit) {
  uint8_t b = 0;
  while (at.Next(b)) {
    if (b == 0) return true;
    // Bytes past the limit are decoded and dropped, so the decoder still ends up just after the 0;
    // a limit of 0 skips a text.
    if (text.size() < limit) text.push_back(b);
  }
  return false;
}

}  // namespace

void EncodeTextRecord(const uint8_t* plain, size_t size, std::vector<uint8_t>& out) {
  uint8_t key = kTextKeySeed;
  for (size_t i = 0; i < size; ++i) {
    // Adding the stored byte turns the key into the plain byte just coded, so each later stored
    // byte is the difference from the plain byte before it. Plain 00 05 00 is stored as 59 05 FB:
    // 00 - A7 = 59, 05 - 00 = 05, 00 - 05 = FB.
    auto stored = static_cast<uint8_t>(plain[i] - key);
    out.push_back(stored);
    key = static_cast<uint8_t>(key + stored);
  }
}

bool RecordDecoder::Next16(uint16_t& value) {
  uint8_t lo = 0, hi = 0;
  if (!Next(lo) || !Next(hi)) return false;
  value = static_cast<uint16_t>(lo | (hi << 8));
  return true;
}

bool TextTableBuilder::AddText(uint16_t number, const ByteString& text) {
  if (number == kEndNumber || texts_.count(number)) return false;
  if (!text.empty() && text[0] == kAbsentMark) return false;
  if (std::find(text.data(), text.data() + text.size(), 0) != text.data() + text.size()) return false;
  texts_.emplace(number, text);
  return true;
}

bool TextTableBuilder::AddAbsentText(uint16_t number) {
  if (number == kEndNumber || texts_.count(number)) return false;
  texts_.emplace(number, std::nullopt);
  return true;
}

bool TextTableBuilder::AddMenu(std::string_view name, const Menu& menu) {
  if (name.empty() || name.size() > kMenuNameLength || name.find('\0') != std::string_view::npos) return false;
  for (const auto& [taken, unused] : menus_) {
    if (SameName(taken, name)) return false;
  }
  if (!ItemsStorable(menu.items)) return false;
  menus_.emplace_back(std::string(name), menu);
  return true;
}

std::vector<uint8_t> TextTableBuilder::Build() const {
  std::vector<uint8_t> out;
  Plain record;
  for (const auto& [number, text] : texts_) {
    record.Byte(0);
    record.Word(number);
    if (text) {
      record.Text(*text);
    } else {
      record.Byte(kAbsentMark);
    }
    Flush(record, out);
  }
  record.Byte(0);
  record.Word(kEndNumber);
  Flush(record, out);
  out.push_back(0);  // the byte between the texts and the menus
  for (const auto& [name, menu] : menus_) {
    record.Byte(0);
    record.Word(0);
    record.Word(0);
    record.Text(ByteString(name));
    Flush(record, out);
    WriteItems(menu.items, out);
  }
  record.Byte(0);
  record.Word(kEndNumber);
  record.Word(0);
  record.Text(ByteString());
  Flush(record, out);
  return out;
}

TextTable::TextTable(std::span<const uint8_t> block) : block_(block) {
  // The texts: each run of consecutive numbers becomes one range.
  size_t offset = 0;
  bool texts_ended = false;
  while (true) {
    RecordDecoder at(block_, offset);
    uint8_t unused = 0;
    uint16_t number = 0;
    if (!at.Next(unused) || !at.Next16(number)) break;
    if (number == kEndNumber) {
      offset = at.offset();
      texts_ended = true;
      break;
    }
    uint8_t first = 0;
    if (!at.Next(first)) break;
    // An empty text has its 0 as the first byte, so nothing more is read for it, and its record
    // still counts as present.
    size_t record = offset;
    if (first == kAbsentMark) {
      record = kAbsent;
    } else if (first != 0) {
      ByteString skipped;
      if (!ReadText(at, skipped, 0)) break;
    }
    offset = at.offset();
    // Numbers 5, 6, 7 and 10 give the ranges 5-7 and 10-10, and number 6 is then found at
    // records[6 - 5].
    if (ranges_.empty() || ranges_.back().last == kEndNumber - 1 || number != ranges_.back().last + 1) {
      ranges_.push_back(Range{number, number, {}});
    } else {
      ranges_.back().last = number;
    }
    ranges_.back().records.push_back(record);
  }
  // Without the end record the start of the menus is unknown, so the table keeps the texts read so
  // far and has no menus.
  if (!texts_ended) return;

  // The menus: each menu is read once to find where the next header begins.
  ++offset;  // the byte between the texts and the menus
  while (true) {
    RecordDecoder at(block_, offset);
    uint8_t unused = 0;
    uint16_t first_value = 0, second_value = 0;
    if (!at.Next(unused) || !at.Next16(first_value) || first_value == kEndNumber) break;
    ByteString name;
    if (!at.Next16(second_value) || !ReadText(at, name, kMenuNameLength)) break;
    MenuNode node{name.bytes(), at.offset()};
    std::vector<MenuItem> items;
    if (!ReadItems(at, items, 0)) break;
    offset = at.offset();
    menus_.push_back(std::move(node));
  }
}

// Fills items up to the end record of the current list and leaves at just past it, so the caller,
// also one level up, goes on from there. The top list has depth 0, so 16 levels of submenu can be
// read below it; a deeper one makes the whole menu fail.
bool TextTable::ReadItems(RecordDecoder& at, std::vector<MenuItem>& items, int depth) const {
  if (depth > kMaxMenuDepth) return false;
  while (true) {
    RecordDecoder record(block_, at.offset());
    uint8_t unused = 0;
    MenuItem item;
    if (!record.Next(unused) || !record.Next16(item.command) || !record.Next16(item.flags)) return false;
    if (!ReadText(record, item.text, block_.size())) return false;
    at = record;
    if (item.flags & kMenuEnd) return true;
    if (item.flags & kMenuSeparator) item.command = 0;
    if ((item.flags & kMenuPopup) && !ReadItems(at, item.items, depth + 1)) return false;
    items.push_back(std::move(item));
  }
}

size_t TextTable::RecordOf(uint16_t number) const {
  for (const Range& range : ranges_) {
    if (number >= range.first && number <= range.last) return range.records[number - range.first];
  }
  return kAbsent;
}

std::optional<ByteString> TextTable::Text(uint16_t number) const {
  size_t record = RecordOf(number);
  if (record == kAbsent) return std::nullopt;
  RecordDecoder at(block_, record);
  uint8_t skipped = 0;
  uint16_t unused = 0;
  // The header is decoded only to bring the key to the right value; starting at the text itself
  // would give wrong bytes.
  at.Next(skipped);
  at.Next16(unused);
  ByteString text;
  ReadText(at, text, block_.size());
  return text;
}

std::optional<size_t> TextTable::CopyText(uint16_t number, uint8_t* buffer, size_t size) const {
  std::optional<ByteString> text = Text(number);
  if (!text || size == 0) return std::nullopt;
  // With size 4, a text of six bytes yields three bytes, a 0 and the answer 3.
  size_t n = std::min(text->size(), size - 1);
  std::copy(text->data(), text->data() + n, buffer);
  buffer[n] = 0;
  return n;
}

std::vector<uint16_t> TextTable::Numbers() const {
  std::vector<uint16_t> numbers;
  for (const Range& range : ranges_) {
    for (uint32_t n = range.first; n <= range.last; ++n) numbers.push_back(static_cast<uint16_t>(n));
  }
  return numbers;
}

bool TextTable::IsAbsent(uint16_t number) const {
  // RecordOf gives kAbsent both for an absent text and for a number outside the ranges, so the
  // search is repeated here to tell them apart.
  for (const Range& range : ranges_) {
    if (number >= range.first && number <= range.last) return range.records[number - range.first] == kAbsent;
  }
  return false;
}

std::optional<Menu> TextTable::MenuNamed(std::string_view name) const {
  for (const MenuNode& node : menus_) {
    if (!SameName(node.name, name)) continue;
    Menu menu;
    RecordDecoder at(block_, node.first_item);
    if (!ReadItems(at, menu.items, 0)) return std::nullopt;
    return menu;
  }
  return std::nullopt;
}

std::vector<std::string> TextTable::MenuNames() const {
  std::vector<std::string> names;
  for (const MenuNode& node : menus_) names.push_back(node.name);
  return names;
}

}  // namespace tav
