/*
 * Checks the lookup of texts by number in two groups. The first group runs on small tables made in
 * each test: the fixture codes a map into a byte block, reads that block as a TextTable and hands
 * it to a NumberedTexts, so buffers, number offsets, error records and hooks are tested with known
 * wording. The second group reads the built-in table through ProgramTexts() and the global
 * functions, and holds its contents to what the code using them needs, such as lengths, letter
 * case, format arguments and menu commands.
 */
#include "core/texts/numbered_texts.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/data/char_case.h"
#include "core/texts/text_table_data.h"
#include "platform/text_codec.h"

namespace tav {
namespace {

ByteString B(const char* s) { return ByteString::Ascii(s); }
// Reads up to the first 0 and copies, so the result keeps its characters when the buffer behind
// the pointer is used again.
std::string S(const uint8_t* text) { return reinterpret_cast<const char*>(text); }

// A table of our own, so that the rules are tested apart from the program's wording.
struct Fixture {
  explicit Fixture(const std::map<uint16_t, std::string>& texts) {
    TextTableBuilder builder;
    for (const auto& [number, text] : texts) builder.AddText(number, ByteString(text));
    // Every fixture also holds this one menu: a popup with command 7 below it, which gives the
    // menu test one nested level to look into.
    builder.AddMenu("TEST_MENU", Menu{{MenuItem{0, kMenuPopup, B("&Pop"), {MenuItem{7, 0, B("Seven"), {}}}}}});
    block = builder.Build();
    // The table is made from the member block and not from a local, so the bytes it was given last
    // as long as the fixture.
    texts_ = std::make_unique<NumberedTexts>(TextTable(block));
  }
  NumberedTexts& operator*() { return *texts_; }
  NumberedTexts* operator->() { return texts_.get(); }
  std::vector<uint8_t> block;
  // Declared after block and therefore destroyed before it; keep this order, so that the texts
  // never outlive their bytes.
  std::unique_ptr<NumberedTexts> texts_;
};

TEST(NumberedTexts, GetTextUsesThreeBuffersInTurn) {
  Fixture texts({{1, "one"}, {2, "two"}, {3, "three"}, {4, "four"}});
  const uint8_t* first = texts->GetText(1);
  const uint8_t* second = texts->GetText(2);
  const uint8_t* third = texts->GetText(3);
  EXPECT_NE(first, second);
  EXPECT_NE(second, third);
  // Needed besides the two checks above: two buffers used alternately would pass those, but would
  // give the third call the first buffer again.
  EXPECT_NE(first, third);
  EXPECT_EQ(S(first), "one");
  const uint8_t* fourth = texts->GetText(4);
  EXPECT_EQ(fourth, first) << "the fourth call reuses the first buffer";
  // A pointer from GetText thus keeps its text through the next two calls, and the third one
  // overwrites it.
  EXPECT_EQ(S(first), "four");
  EXPECT_EQ(S(second), "two");
  EXPECT_EQ(S(third), "three");
}

TEST(NumberedTexts, NumbersWithoutTextGiveTheEmptyText) {
  Fixture texts({{1, "one"}, {3, "three"}});
  // Number 2 is a gap between two entries and 65534 lies beyond the last one; both kinds of miss
  // must give the same answer.
  EXPECT_EQ(S(texts->GetText(2)), "");
  EXPECT_EQ(S(texts->GetText(65534)), "");
  EXPECT_EQ(texts->Text(2), B(""));
  // Filled with "x" beforehand, so the 0 found at the start shows that a missing text still writes
  // its terminator.
  uint8_t buffer[8] = {'x', 'x'};
  EXPECT_EQ(texts->LoadBlobString(2, buffer, sizeof buffer), 0u);
  EXPECT_EQ(buffer[0], 0);
  // With room for 4, the five characters of "three" are cut to 3 and a 0; the result counts the
  // characters without the 0.
  EXPECT_EQ(texts->LoadBlobString(3, buffer, 4), 3u);
  EXPECT_EQ(S(buffer), "thr") << "at most size - 1 characters and a 0";
}

TEST(NumberedTexts, TextsAreCutToTheirBuffers) {
  // Text 401 is message 1, since message texts start at 400. The 300 characters pass the limit of
  // 255, and the 60 of text 2 pass the window text's limit of 50.
  Fixture texts({{1, std::string(300, 'a')}, {401, std::string(300, 'b')}, {2, std::string(60, 'c')}});
  EXPECT_EQ(S(texts->GetText(1)).size(), 255u);
  EXPECT_EQ(texts->CopyMessageText(1).size(), 255u);
  EXPECT_EQ(texts->WindowTextFromId(2), ByteString(std::string(50, 'c')));
}

TEST(NumberedTexts, MessageTextsTakeTheirNumberAsAByte) {
  std::map<uint16_t, std::string> table;
  // All 256 byte values get a text of their own, 400 + 0 to 400 + 255, so a number mapped wrongly
  // shows up as another text instead of an empty one.
  for (int n = 400; n <= 655; ++n) table[static_cast<uint16_t>(n)] = "t" + std::to_string(n);
  Fixture texts(table);
  struct Row {
    int n;
    const char* expected;
  };
  // The number is taken modulo 256 and added to 400: 300 becomes 44 and gives text 444, -127
  // becomes 129 and gives 529, and 256 becomes 0 and gives 400.
  for (const Row& row : {Row{0, "t400"}, Row{44, "t444"}, Row{300, "t444"}, Row{-127, "t529"}, Row{255, "t655"},
                         Row{256, "t400"}}) {
    EXPECT_EQ(S(texts->GetMessageText(row.n)), row.expected) << row.n;
    EXPECT_EQ(texts->CopyMessageText(row.n), B(row.expected)) << row.n;
  }
}

// Records: 603 class 1 (a detail), 606 class 2 (none), 608 class 3 (empty), 609 class 4 (two
// details, closed by "@x"); the count in 600 covers the texts from 603 on.
std::map<uint16_t, std::string> ErrorTexts(const std::string& count) {
  // A record is its message, then its details in order, then a closing text that begins with "@".
  // The texts 603 to 612 make ten, hence the count "10" the tests pass in; 601 is the fallback
  // message.
  return {{600, count},   {601, "fallback #N"}, {602, "@"},       {603, "one #h"},   {604, "one, detail 0"},
          {605, "@"},     {606, "two"},         {607, "@"},       {608, "@"},        {609, "four"},
          {610, "four 0"}, {611, "four 1"},     {612, "@x"}};
}

TEST(NumberedTexts, ErrorRecordsAreFoundByClassAndDetail) {
  Fixture texts(ErrorTexts("10"));
  ASSERT_EQ(texts->ErrorRecordCount(), 10);
  struct Row {
    // The low byte is the class, counted from 1, and the high byte the detail, counted from 0.
    // 0x0104 is class 4 with detail 1: the message is text 609, its details start at 610, so
    // detail 1 is text 611.
    uint16_t code;
    const char* message;
    const char* detail;  // nullptr: none
  };
  const Row rows[] = {
      {0x0001, "one #h", "one, detail 0"},
      {0x0101, "one #h", nullptr},        // beyond the record's details: its closing "@"
      {0x0002, "two", nullptr},
      {0x0003, "fallback #N", nullptr},   // an empty record
      {0x0703, "fallback #N", nullptr},   // ... whatever the detail
      {0x0004, "four", "four 0"},
      {0x0104, "four", "four 1"},
      {0x0204, "four", "@x"},             // only a lone at-sign stands for none
      {0x0005, "fallback #N", nullptr},   // beyond the last record
      {0x0030, "fallback #N", nullptr},
      {0xFFFF, "fallback #N", nullptr},
  };
  for (const Row& row : rows) {
    ErrorRecord record = texts->GetErrorRecord(row.code);
    EXPECT_EQ(record.message, B(row.message)) << row.code;
    if (row.detail) {
      EXPECT_EQ(record.detail, B(row.detail)) << row.code;
    } else {
      EXPECT_FALSE(record.detail) << row.code;
    }
  }
}

TEST(NumberedTexts, ErrorRecordCountMustBeANumber) {
  // The whole text must be a number that is not negative: "1O" ends in a letter, not a zero, and
  // is refused entirely instead of being read as 1.
  for (const char* count : {"", "x", "1O", "-3"}) {
    Fixture texts(ErrorTexts(count));
    EXPECT_EQ(texts->ErrorRecordCount(), 0) << count;
    // With no count, only the first record is found before the fallback.
    EXPECT_EQ(texts->GetErrorRecord(1).message, B("one #h")) << count;
    EXPECT_EQ(texts->GetErrorRecord(2).message, B("fallback #N")) << count;
  }
}

TEST(NumberedTexts, ErrorTitlesAreTexts800On) {
  // The title's number is 800 plus the kind, so 1055 belongs to kind 255, the largest a byte
  // holds. Kind 2 has no text 802 and gets the empty text.
  Fixture texts({{801, "stop in #P"}, {804, "Error: "}, {1055, "last"}});
  EXPECT_EQ(texts->GetErrorTitle(1), B("stop in #P"));
  EXPECT_EQ(texts->GetErrorTitle(4), B("Error: "));
  EXPECT_EQ(texts->GetErrorTitle(255), B("last"));
  EXPECT_EQ(texts->GetErrorTitle(2), B(""));
}

TEST(NumberedTexts, LibrariesAnswerFirst) {
  Fixture texts(ErrorTexts("10"));
  // A hook that returns true has filled its second argument and its answer stands; one that
  // returns false leaves the question to the table.
  texts->SetLibraryHooks(
      [](uint8_t kind, ByteString& title) {
        if (kind != 3) return false;
        title = ByteString::Ascii("library title");
        return true;
      },
      [](uint16_t code, ErrorRecord& record) {
        if (code != 0x0104) return false;
        record = ErrorRecord{ByteString::Ascii("library message"), std::nullopt};
        return true;
      });
  EXPECT_EQ(texts->GetErrorTitle(3), B("library title"));
  EXPECT_EQ(texts->GetErrorTitle(2), B(""));
  // The table has "four" with detail "four 1" for this code. The empty detail shows that the
  // hook's record replaces the table's whole and is not completed from it.
  EXPECT_EQ(texts->GetErrorRecord(0x0104), (ErrorRecord{B("library message"), std::nullopt}));
  EXPECT_EQ(texts->GetErrorRecord(0x0004), (ErrorRecord{B("four"), B("four 0")}));
}

TEST(NumberedTexts, InputKindTextsBeginningWithAtGiveNone) {
  // The label's number is 900 plus the kind. Here the first character decides, so "@ unused" gives
  // none too, unlike an error detail, where "@x" is still a text.
  Fixture texts({{900, "@"}, {901, "Name"}, {902, "@ unused"}, {903, ""}, {916, "Last"}});
  EXPECT_FALSE(texts->InputKindText(0));
  EXPECT_EQ(texts->InputKindText(1), B("Name"));
  EXPECT_FALSE(texts->InputKindText(2));
  EXPECT_EQ(texts->InputKindText(3), B(""));
  EXPECT_EQ(texts->InputKindText(4), B("")) << "a missing text is the empty text";
  EXPECT_EQ(texts->InputKindText(16), B("Last"));
}

TEST(NumberedTexts, MenusComeFromTheTable) {
  Fixture texts({{1, "one"}});
  // The menu was added as "TEST_MENU"; finding it by this spelling shows that the case of a menu's
  // name does not matter.
  std::optional<Menu> menu = texts->LoadBlobMenu("test_menu");
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->items.size(), 1u);
  ASSERT_TRUE(menu->items[0].IsPopup());
  EXPECT_EQ(menu->items[0].items.at(0).command, 7);
  EXPECT_FALSE(texts->LoadBlobMenu("NOMENU")) << "no such menu: no menu, and the caller fails";
}

// ---- The program's own table ----

TEST(ProgramTexts, EveryEntryDecodesAndCodesBackToTheSameBytes) {
  std::span<const uint8_t> block(kBuiltInTextTable, kBuiltInTextTableSize);
  TextTable table(block);
  TextTableBuilder builder;
  std::vector<uint16_t> numbers = table.Numbers();
  // Guards against a decoder that finds nothing: an almost empty list of numbers would let the
  // loop below pass without testing much.
  ASSERT_GT(numbers.size(), 500u);
  for (uint16_t number : numbers) {
    // An absent number is an entry of its own kind, not an empty text, and must be added again as
    // absent for the bytes to agree.
    if (table.IsAbsent(number)) {
      ASSERT_TRUE(builder.AddAbsentText(number));
    } else {
      ASSERT_TRUE(builder.AddText(number, *table.Text(number))) << number;
    }
  }
  for (const std::string& name : table.MenuNames()) ASSERT_TRUE(builder.AddMenu(name, *table.MenuNamed(name))) << name;
  std::vector<uint8_t> again = builder.Build();
  // Given both ends of both ranges, std::equal compares the lengths too, so a rebuilt block that
  // is merely the beginning of the other fails.
  EXPECT_TRUE(std::equal(again.begin(), again.end(), block.begin(), block.end()));
}

TEST(ProgramTexts, TextsFitTheirBuffers) {
  NumberedTexts& texts = ProgramTexts();
  TextTable table(std::span<const uint8_t>(kBuiltInTextTable, kBuiltInTextTableSize));
  // The records proper run from 603; the count in text 600 ends at the last closing text.
  int last_record = kFirstErrorRecordText + 1 + texts.ErrorRecordCount();
  for (uint16_t number : table.Numbers()) {
    size_t size = table.Text(number).value_or(ByteString()).size();
    // GetText and CopyMessageText cut at 255 characters, so a longer text would lose its end.
    EXPECT_LE(size, 255u) << number;
    // The error reporter copies templates, details and titles into 141 characters.
    bool is_template = (number >= kFirstErrorRecordText && number <= last_record) ||
                       (number >= kErrorTitleBase && number <= kErrorTitleBase + 255);
    if (is_template) {
      EXPECT_LE(size, 141u) << number;
    }
  }
  EXPECT_EQ(texts.Text(static_cast<uint16_t>(last_record)), B("@")) << "the last record is closed";
}

TEST(ProgramTexts, EveryRaisedErrorHasItsRecord) {
  NumberedTexts& texts = ProgramTexts();
  // Class 255 lies beyond the last record, so this yields the general message that the comparisons
  // below rely on.
  const ByteString fallback = texts.GetErrorRecord(0x00FF).message;
  // Error numbers the program raises; each must find its own record, and a detail above
  // 0 its own detail text.
  const uint16_t codes[] = {1,    2,    258,  514,  770,  1026, 1282, 1538, 1794, 2050, 2306, 2562, 2818, 3074,
                            3330, 3586, 3842, 4098, 4354, 4610, 4866, 5122, 5378, 5634, 5890, 6146, 3,    4,
                            261,  517,  773,  1029, 1285, 1541, 1797, 2053, 2309, 6,    7,    263,  8,    9,
                            10,   11,   267,  12,   13,   14,   15,   16,   272,  528,  784,  1040, 1296, 1552,
                            1808, 2064, 17,   18,   19,   20,   21,   22,   23,   24,   25,   282,  538,  794,
                            1050, 1306, 27,   28,   29,   797,  1053, 1309, 1565, 2077, 30,   31,   32,   34,
                            35,   36,   37,   38,   39,   40,   41,   809,  1321, 42,   43,   299,  555,  811,
                            44,   46,   47,   48};
  for (uint16_t code : codes) {
    ErrorRecord record = texts.GetErrorRecord(code);
    EXPECT_NE(record.message, fallback) << code;
    EXPECT_FALSE(record.message.empty()) << code;
    // Detail 0 is not checked, because a class without details is raised with a high byte of 0 and
    // rightly has none.
    if (code >> 8) {
      ASSERT_TRUE(record.detail) << code;
      EXPECT_NE(record.detail->size(), 0u) << code;
    }
  }
  // Classes the program never raises fall back to the general record, without detail.
  for (uint16_t code : {33, 45, 49, 99, 200, 0x0521}) {
    // 0x0521 is class 33 with detail 5: asking for a detail must not bring one when the class
    // itself has no record.
    ErrorRecord record = texts.GetErrorRecord(code);
    EXPECT_EQ(record.message, fallback) << code;
    EXPECT_FALSE(record.detail) << code;
  }
  EXPECT_NE(fallback.view().find("#N"), std::string_view::npos) << "the general record names the number";
}

TEST(ProgramTexts, DetailsOfOneClassDiffer) {
  NumberedTexts& texts = ProgramTexts();
  std::vector<ByteString> details;
  // Class 2 has the details 0 to 24; a missing closing text or a shifted line among them would
  // show as an absent or repeated detail.
  for (int detail = 0; detail <= 24; ++detail) {
    std::optional<ByteString> text = texts.GetErrorRecord(static_cast<uint16_t>(2 + 256 * detail)).detail;
    ASSERT_TRUE(text) << detail;
    details.push_back(*text);
  }
  for (size_t a = 0; a < details.size(); ++a) {
    for (size_t b = a + 1; b < details.size(); ++b) EXPECT_NE(details[a], details[b]) << a << " " << b;
  }
}

TEST(ProgramTexts, TheProgramSpeaksLithuanian) {
  struct Row {
    uint16_t number;
    const char* utf8;
  };
  const Row rows[] = {{1, "Gerai"},          {2, "Atšaukti"},        {6, "Taip"},      {7, "Ne"},
                      {300, "sausis"},       {330, "šeštadienis"},   {530, "IŠKARPINĖ"},
                      {544, "Tavrelius Logo"}, {464, "„Tavrelius Logo“ jau veikia."}};
  // The stored bytes are converted first, so that letters such as "š" compare equal to the UTF-8
  // literals above.
  for (const Row& row : rows) EXPECT_EQ(ToUtf8(ProgramTexts().Text(row.number)), row.utf8) << row.number;
}

TEST(ProgramTexts, FormatsCarryTheirArguments) {
  struct Row {
    uint16_t number;
    const char* format;
    int count;
  };
  const Row rows[] = {{462, "%d", 1}, {440, "%s", 1}, {441, "%s", 1}, {442, "%s", 1}, {448, "%s", 1},
                      {98, "%s", 1},  {99, "%s", 1},  {32513, "%s", 2}, {402, "%", 1}};
  for (const Row& row : rows) {
    std::string text = ProgramTexts().Text(row.number).bytes();
    int found = 0;
    // Counts every percent sign, so a translation that drops or adds an argument fails; a doubled
    // sign would count as two.
    for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) ++found;
    EXPECT_EQ(found, row.count) << row.number;
    EXPECT_NE(text.find(row.format), std::string::npos) << row.number;
  }
  EXPECT_LE(ProgramTexts().Text(32513).size(), 41u);
  for (uint16_t n = 32514; n <= 32518; ++n) EXPECT_LE(ProgramTexts().Text(n).size(), 41u) << n;
}

// Option names are compared with the user's word lower-cased, the image operations' words
// and the clipboard's name with the word upper-cased, so they are stored that way.
ByteString Mapped(const ByteString& text, uint8_t (*map)(uint8_t)) {
  ByteString out;
  for (size_t i = 0; i < text.size(); ++i) out.push_back(map(text[i]));
  return out;
}

TEST(ProgramTexts, NamesAreStoredInTheCaseTheyAreComparedIn) {
  std::vector<uint16_t> lower = {190, 191, 192, 193, 194, 195, 196, 3008, 3009, 3010, 3011, 3012, 3013, 466, 469};
  for (uint16_t n = 502; n <= 517; ++n) lower.push_back(n);
  for (uint16_t n : lower) {
    ByteString text = ProgramTexts().Text(n);
    EXPECT_FALSE(text.empty()) << n;
    // A text equals its own lower-cased form only if it has no capital left; a capital here would
    // keep the name from ever matching.
    EXPECT_EQ(text, Mapped(text, AnsiLowerChar)) << n;
    EXPECT_EQ(text.view().find(' '), std::string_view::npos) << n;
  }
  std::vector<uint16_t> upper = {530};
  for (uint16_t n = 270; n <= 299; ++n) upper.push_back(n);
  for (uint16_t n : upper) {
    ByteString text = ProgramTexts().Text(n);
    EXPECT_FALSE(text.empty()) << n;
    // Text 530 is "IŠKARPINĖ", so the mapping has to handle letters beyond ASCII as well.
    EXPECT_EQ(text, Mapped(text, AnsiUpperChar)) << n;
  }
  for (uint16_t n = 523; n <= 528; ++n) EXPECT_EQ(ProgramTexts().Text(n)[0], '\\') << n;
}

TEST(ProgramTexts, InputKindsAreLabelled) {
  NumberedTexts& texts = ProgramTexts();
  EXPECT_FALSE(texts.InputKindText(0)) << "kind 0 has no label";
  for (int kind = 1; kind <= 13; ++kind) {
    ASSERT_TRUE(texts.InputKindText(kind)) << kind;
    EXPECT_FALSE(texts.InputKindText(kind)->empty()) << kind;
  }
}

// Searches depth first through all popups. The command field of a popup or a separator is passed
// over, so only an item that can be chosen counts as a match.
bool HasCommand(const std::vector<MenuItem>& items, uint16_t command) {
  for (const MenuItem& item : items) {
    if (!item.IsPopup() && !item.IsSeparator() && item.command == command) return true;
    if (HasCommand(item.items, command)) return true;
  }
  return false;
}

TEST(ProgramTexts, MenusAreBuiltFromTheirTemplates) {
  struct Row {
    const char* name;
    std::vector<uint16_t> commands;
  };
  const Row rows[] = {
      {"MAIN_MENU", {210, 211, 2110, 212, 213, 998, 995, 301, 302, 303, 304, 306, 406, 407, 408, 409, 410, 411, 412,
                     500, 503, 600, 650, 800}},
      {"RUN_TIME", {500, 800}},
      {"GRMENU", {350, 301, 201, 215}},
      {"GRMENU1", {350, 351, 352, 301, 215}},
      {"EDIT_MENU31", {24329, 24330, 24333, 24334, 24340, 24325, 24320, 24321, 24322, 24326, 24327, 24328, 409, 410,
                       996, 504, 610, 1000}},
      {"EDIT_MENUD31", {907, 911, 24325, 24320, 24328, 409, 410, 996, 504, 610}},
      {"MEM_MENU31", {900, 901, 902, 903, 904, 905, 906, 907, 908, 909, 910, 912, 930, 931, 24329, 24330, 24334, 207}},
  };
  for (const Row& row : rows) {
    std::optional<Menu> menu = LoadBlobMenu(row.name);
    ASSERT_TRUE(menu) << row.name;
    for (const MenuItem& top : menu->items) EXPECT_TRUE(top.IsPopup()) << row.name;
    // Only the presence of each command is required; a menu may hold further items without
    // failing.
    for (uint16_t command : row.commands) EXPECT_TRUE(HasCommand(menu->items, command)) << row.name << " " << command;
  }
  // A menu without items is still a menu, unlike the unknown name at the end, which gives none.
  // "NOMENU" exists in this table, with a single item that reads as a blank.
  std::optional<Menu> empty = LoadBlobMenu("empty_menu");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->items.empty());
  std::optional<Menu> blank = LoadBlobMenu("NOMENU");
  ASSERT_TRUE(blank);
  ASSERT_EQ(blank->items.size(), 1u);
  EXPECT_EQ(blank->items[0].text, B(" "));
  EXPECT_FALSE(LoadBlobMenu("NO_SUCH_MENU"));
}

TEST(ProgramTexts, TheGlobalTextsRotateLikeAnyOther) {
  InitStringBlob();
  InitMessageTexts();
  const uint8_t* first = GetText(1);
  // Takes its turn in the same three buffers as GetText: with it, the calls for 1, 144 and 2 use
  // all three, and the one for 6 gets the first again. Only pointers from this test are compared,
  // so it does not matter which buffer was next at the start.
  GetMessageText(144);
  GetText(2);
  EXPECT_EQ(GetText(6), first);
  EXPECT_EQ(ToUtf8(ByteString(first, std::string(S(first)).size())), "Taip");
  EXPECT_EQ(CopyMessageText(144), ProgramTexts().Text(544));
}

}  // namespace
}  // namespace tav
