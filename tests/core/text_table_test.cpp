/*
 * Checks the coding of text records and the table of texts and menus built on it. The table tests
 * follow one path: fill a TextTableBuilder, call Build for a block of bytes, then open a TextTable
 * on that block and compare what it returns with what went in. Two tests work below the table, on
 * EncodeTextRecord and RecordDecoder, and one stops at the builder to check what it turns down.
 * The last test reads the block at each shorter length, so failed lookups count as much there as
 * successful ones.
 */
#include "core/texts/text_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav {
namespace {

ByteString B(const char* s) { return ByteString::Ascii(s); }

// Starts at offset 0 and reads until Next reports the end, so it suits a buffer that holds a
// single record.
std::vector<uint8_t> DecodeAll(const std::vector<uint8_t>& stored) {
  RecordDecoder at(stored, 0);
  std::vector<uint8_t> plain;
  uint8_t b = 0;
  while (at.Next(b)) plain.push_back(b);
  return plain;
}

// The second run goes down from 255 so that each byte value is also met after a different
// neighbour, under another key. An int counter is needed, as a uint8_t could never reach 256 to
// end the first loop.
TEST(TextCoding, EveryByteValueRoundTripsUnderTheRunningKey) {
  std::vector<uint8_t> plain;
  for (int b = 0; b < 256; ++b) plain.push_back(static_cast<uint8_t>(b));
  for (int b = 255; b >= 0; --b) plain.push_back(static_cast<uint8_t>(b));
  std::vector<uint8_t> stored;
  EncodeTextRecord(plain.data(), plain.size(), stored);
  ASSERT_EQ(stored.size(), plain.size());

  // The stored form follows the rule itself, not merely the inverse of our decoder.
  uint8_t key = kTextKeySeed;
  for (size_t i = 0; i < stored.size(); ++i) {
    EXPECT_EQ(static_cast<uint8_t>(stored[i] + key), plain[i]) << i;
    // Key plus stored byte is the plain byte just checked, so the key for the next byte equals
    // this plain byte. In the rising run each later stored byte is therefore 1, at the turn from
    // 255 to 255 it is 0, and in the falling run it is 255.
    key = static_cast<uint8_t>(key + stored[i]);
  }
  EXPECT_EQ(DecodeAll(stored), plain);
}

TEST(TextCoding, EveryRecordStartsFromTheSeed) {
  std::vector<uint8_t> stored;
  const std::vector<uint8_t> first = {10, 20, 30};
  const std::vector<uint8_t> second = {10, 20, 30};
  EncodeTextRecord(first.data(), first.size(), stored);
  // EncodeTextRecord appends to the buffer, so its size before the second call is the offset where
  // the second record starts.
  size_t second_at = stored.size();
  EncodeTextRecord(second.data(), second.size(), stored);
  // Equal records code equally wherever they lie, and each decodes from its own start.
  EXPECT_TRUE(std::equal(stored.begin(), stored.begin() + 3, stored.begin() + 3));
  // If the key ran on from the first record, the decoder would have to know the last byte before
  // second_at. Starting here without it shows that the offset is enough.
  RecordDecoder at(stored, second_at);
  uint8_t b = 0;
  for (uint8_t expected : second) {
    ASSERT_TRUE(at.Next(b));
    EXPECT_EQ(b, expected);
  }
  EXPECT_FALSE(at.Next(b));
}

TEST(TextTable, TextsRoundTrip) {
  ByteString every_byte;
  // Starts at 1 because a text holding a zero byte is refused by AddText.
  for (int b = 1; b < 256; ++b) every_byte.push_back(static_cast<uint8_t>(b));
  struct Row {
    uint16_t number;
    ByteString text;
  };
  const std::vector<Row> rows = {
      {0, B("zero")},   {1, B("")},       {2, every_byte}, {3, B("#p negali dirbti su #H")},
      {10, B("gap")},   {11, B("run")},   {400, B("TAVPAINT")},
      {65533, B("y")},  {65534, B("last")},
  };
  TextTableBuilder builder;
  for (const Row& row : rows) ASSERT_TRUE(builder.AddText(row.number, row.text));
  // Number 12 directly follows the texts 10 and 11, so the absent entry lies inside a run of used
  // numbers.
  ASSERT_TRUE(builder.AddAbsentText(12));
  std::vector<uint8_t> block = builder.Build();
  TextTable table(block);

  for (const Row& row : rows) {
    std::optional<ByteString> text = table.Text(row.number);
    ASSERT_TRUE(text) << row.number;
    EXPECT_EQ(*text, row.text) << row.number;
  }
  EXPECT_FALSE(table.Text(12)) << "an absent text";
  EXPECT_TRUE(table.IsAbsent(12));
  // These numbers were never added. They lie at the edges of the gaps, such as 4 and 9 between 3
  // and 10, where a search off by one would return a neighbour's text.
  for (uint16_t missing : {4, 9, 13, 399, 401, 65532}) EXPECT_FALSE(table.Text(missing)) << missing;
  // An absent text has no content but still counts as a number in the table, so 12 is listed.
  // Number 1, whose text is empty, is present and differs from an absent one.
  EXPECT_EQ(table.Numbers(), (std::vector<uint16_t>{0, 1, 2, 3, 10, 11, 12, 400, 65533, 65534}));
}

TEST(TextTable, CopyTextCutsToTheBuffer) {
  TextTableBuilder builder;
  builder.AddText(7, B("abcdef"));
  std::vector<uint8_t> block = builder.Build();
  TextTable table(block);
  struct Row {
    size_t size;
    const char* expected;
  };
  // The size counts the closing zero: size 4 leaves room for "abc", and size 1 for the zero alone.
  // The returned length leaves the zero out, so these rows give 3 and 0.
  for (const Row& row : {Row{1, ""}, Row{4, "abc"}, Row{7, "abcdef"}, Row{100, "abcdef"}}) {
    uint8_t buffer[100];
    // The filler is not zero, so the string read back below ends in the right place only if
    // CopyText wrote the closing zero itself.
    std::fill(std::begin(buffer), std::end(buffer), 0xEE);
    std::optional<size_t> length = table.CopyText(7, buffer, row.size);
    ASSERT_TRUE(length);
    EXPECT_EQ(*length, std::string(row.expected).size());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), row.expected);
  }
  uint8_t buffer[4] = {1, 2, 3, 4};
  EXPECT_FALSE(table.CopyText(8, buffer, sizeof buffer));
  EXPECT_EQ(buffer[0], 1) << "left untouched";
}

TEST(TextTableBuilder, RefusesWhatCannotBeStored) {
  TextTableBuilder builder;
  ASSERT_TRUE(builder.AddText(5, B("x")));
  // A number can be used once, whether for a text or as absent, and a refused call leaves the
  // builder fit for further use.
  EXPECT_FALSE(builder.AddText(5, B("again")));
  EXPECT_FALSE(builder.AddAbsentText(5));
  EXPECT_FALSE(builder.AddText(65535, B("end mark")));
  // The explicit length 3 is needed, since a string made from the bare literal would end at its
  // zero byte.
  EXPECT_FALSE(builder.AddText(6, ByteString(std::string("a\0b", 3))));
  ByteString starts_absent;
  starts_absent.push_back(0xFF);
  starts_absent.push_back('a');
  // The byte 255 is refused at the start of a text, while the next case accepts it at the end.
  EXPECT_FALSE(builder.AddText(7, starts_absent));
  ByteString ends_ff = B("a");
  ends_ff.push_back(0xFF);
  EXPECT_TRUE(builder.AddText(8, ends_ff)) << "255 inside a text is an ordinary byte";

  Menu menu{{MenuItem{1, 0, B("Item"), {}}}};
  EXPECT_TRUE(builder.AddMenu("MAIN_MENU", menu));
  EXPECT_FALSE(builder.AddMenu("main_menu", menu)) << "names compare without case";
  EXPECT_FALSE(builder.AddMenu("", menu));
  // The longest name accepted has 30 characters; 31 is one too many.
  EXPECT_FALSE(builder.AddMenu(std::string(31, 'M'), menu));
  EXPECT_TRUE(builder.AddMenu(std::string(30, 'M'), menu));
  // The name is acceptable here. The item is what gets refused, for carrying kMenuEnd in its
  // flags, and in the next line for a zero byte in its text.
  EXPECT_FALSE(builder.AddMenu("END", Menu{{MenuItem{1, kMenuEnd, B("x"), {}}}}));
  EXPECT_FALSE(builder.AddMenu("ZERO", Menu{{MenuItem{1, 0, ByteString(std::string("a\0", 2)), {}}}}));
}

MenuItem Item(uint16_t command, const char* text, uint16_t flags = 0) { return MenuItem{command, flags, B(text), {}}; }
MenuItem Popup(const char* text, std::vector<MenuItem> items) { return MenuItem{0, kMenuPopup, B(text), std::move(items)}; }
// Command 0 matters for the comparison of whole menus, because a separator reads back with command
// 0 whatever it was given.
MenuItem Separator() { return MenuItem{0, kMenuSeparator, B(""), {}}; }

TEST(TextTable, MenusAreBuiltFromTheirTemplates) {
  // Popups stand here first, last and in the middle among their neighbours, nested up to three
  // deep, and one has no items. A reader that loses track of where a level ends would hang an item
  // on the wrong parent.
  const Menu main{{
      Popup("&File", {Item(210, "&New"), Separator(), Item(211, "&Open...\tF3", kMenuGrayed),
                      Popup("&More", {Item(5, "Deep", kMenuChecked), Popup("Deeper", {Item(6, "Six")})})}),
      Popup("&Empty", {}),
      Item(800, "E&xit"),
  }};
  const Menu blank{{Item(0, " ", kMenuGrayed)}};
  const Menu empty{};
  TextTableBuilder builder;
  builder.AddText(1, B("one"));
  ASSERT_TRUE(builder.AddMenu("MAIN_MENU", main));
  ASSERT_TRUE(builder.AddMenu("EMPTY_MENU", empty));
  ASSERT_TRUE(builder.AddMenu("NOMENU", blank));
  std::vector<uint8_t> block = builder.Build();
  TextTable table(block);

  struct Row {
    const char* name;
    const Menu* expected;
  };
  // Lookup ignores case, so "main_Menu" finds the menu added as "MAIN_MENU".
  for (const Row& row : {Row{"MAIN_MENU", &main}, Row{"main_Menu", &main}, Row{"EMPTY_MENU", &empty},
                         Row{"nomenu", &blank}}) {
    std::optional<Menu> menu = table.MenuNamed(row.name);
    ASSERT_TRUE(menu) << row.name;
    EXPECT_EQ(*menu, *row.expected) << row.name;
  }
  EXPECT_FALSE(table.MenuNamed("GRMENU"));
  // A stored name that is merely the beginning of the name asked for does not match.
  EXPECT_FALSE(table.MenuNamed("MAIN_MENU1"));
  // Names come back in the order they were added and with the spelling given then, not sorted.
  EXPECT_EQ(table.MenuNames(), (std::vector<std::string>{"MAIN_MENU", "EMPTY_MENU", "NOMENU"}));
  EXPECT_EQ(table.Text(1), B("one")) << "the texts are untouched by the menus";
}

TEST(TextTable, SeparatorsCarryNoCommand) {
  TextTableBuilder builder;
  ASSERT_TRUE(builder.AddMenu("M", Menu{{MenuItem{77, kMenuSeparator, B(""), {}}, Item(3, "x")}}));
  std::vector<uint8_t> block = builder.Build();
  // The table is a temporary that ends with this statement, so the menu read below has to stand
  // without it.
  std::optional<Menu> menu = TextTable(block).MenuNamed("M");
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->items.size(), 2u);
  EXPECT_TRUE(menu->items[0].IsSeparator());
  EXPECT_EQ(menu->items[0].command, 0);
  EXPECT_EQ(menu->items[1].command, 3);
}

// A damaged block loses what it cannot reach and never reads past its end.
TEST(TextTable, CutBlocksAreReadSafely) {
  TextTableBuilder builder;
  const std::vector<std::pair<uint16_t, ByteString>> texts = {{1, B("first")}, {2, B("second")}, {9, B("ninth")}};
  for (const auto& [n, text] : texts) builder.AddText(n, text);
  const Menu menu{{Popup("P", {Item(1, "a"), Item(2, "b")})}};
  builder.AddMenu("M", menu);
  std::vector<uint8_t> block = builder.Build();
  // Runs from an empty block up to and including the whole one, so the cut falls once at each byte
  // boundary.
  for (size_t size = 0; size <= block.size(); ++size) {
    std::vector<uint8_t> cut(block.begin(), block.begin() + size);
    TextTable table(cut);
    for (const auto& [n, text] : texts) {
      std::optional<ByteString> found = table.Text(n);
      // Either outcome is accepted, a missing text or the full one. What fails the test is a text
      // that comes back shortened or altered.
      if (found) {
        EXPECT_EQ(*found, text) << size;
      }
    }
    std::optional<Menu> found = table.MenuNamed("M");
    if (found) {
      EXPECT_EQ(*found, menu) << size;
    }
    if (size == block.size()) {
      EXPECT_TRUE(found);
    }
  }
  // The loop accepts a missing text even at full size, so the last text is asked for once more
  // here, where it must be found.
  TextTable whole(block);
  EXPECT_EQ(whole.Text(9), B("ninth"));
}

}  // namespace
}  // namespace tav
