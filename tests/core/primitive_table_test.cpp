/*
 * Holds the primitives' descriptors, names, token classes and handler groups against the rows they
 * come from, then tests how names are loaded, chosen and turned into handler calls. The row file
 * is expanded into kRows, and the table tests compare the lookups with it. The loading tests run
 * the name loaders against FakeSink, which records what it is handed, while hooks stand in for
 * questions, libraries and the debugger. Keyword texts, group dispatchers and the text sink are
 * global state, so the fixtures bring them to a start state before a test and let go of them
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/data/values.h"
#include "core/data/words.h"
#include "core/eval/primitive_handlers.h"
#include "core/heap/cell_heap.h"
#include "core/heap/internal_error.h"
#include "core/heap/stacks.h"
#include "core/heap/value.h"
#include "core/names/primitive_names.h"
#include "core/names/primitive_table.h"
#include "core/services/text_output.h"
#include "platform/text_codec.h"
#include "tests/core/heap_fixture.h"

namespace tav {
namespace {

// Takes the bytes up to the first zero byte, because it goes through a C string. Entries that
// contain a zero byte, such as those with two-byte codes, are built from a std::string with an
// explicit length instead.
ByteString B(const char* bytes) { return ByteString(std::string(bytes)); }

// Keeps the order of the names, so index 0 stays the full name and the later ones follow as the
// table has them.
std::vector<std::string> Utf8Names(uint16_t code, NameLanguage language) {
  std::vector<std::string> out;
  for (const ByteString& name : BuiltInPrimitiveNames(code, language)) out.push_back(ToUtf8(name));
  return out;
}

// ---------------------------------------------------------------------------------
// The rows of core/codes/primitive_rows.inc as they stand, read here with macros of the
// test's own, so that the table is held against its rows whole instead of against a copy
// of some of them.

// A row's chooser labels: the kinds of the first two inputs, or none (kNoChooser).
struct RowLabels {
  // The two constructors let one macro argument take two shapes: a Labels(...) pair arrives as two
  // input kinds, a bare kNoChooser as one byte. Overload choice then sets `chooser`.
  constexpr RowLabels(InputKind firstKind, InputKind secondKind) : chooser(true), first(firstKind), second(secondKind) {}
  constexpr RowLabels(uint8_t noChooser) : chooser(false), none(noChooser) {}
  // Decides which fields count: `first` and `second` when true, `none` when false.
  bool chooser;
  InputKind first = kInputNone;
  InputKind second = kInputNone;
  uint8_t none = 0;
};

// An aggregate that the row macros fill by position, so the order of the fields here has to match
// the order of the values in both macros below.
struct Row {
  uint16_t code;
  bool primitive;  // a TAV_PRIMITIVE row; a TAV_CODE row has no descriptor and no names
  // For a TAV_CODE row this and `kind` are mere fillers (0 and Fixed), so the tests look at
  // `primitive` before comparing them.
  uint8_t inputs;
  PrimitiveKind kind;
  RowLabels labels;
  PrimitiveGroup group;
  TokenClass tokenClass;
  const char* english;     // the names separated by blanks, as the row writes them
  const char* lithuanian;  // in UTF-8; the table holds them as Windows-1257 bytes
};

// The macros must be defined before the include, which expands to one initializer per row, and are
// undefined after it so that they don't reach the rest of the file. Labels pastes its arguments
// onto kInput, so the row file can write the short kind names. The array keeps the order of the
// row file, which the order test below depends on.
const Row kRows[] = {
#define Labels(first, second) RowLabels(kInput##first, kInput##second)
#define TAV_PRIMITIVE(name, code, inputs, kind, labels, group, cls, english, lithuanian) \
  {code, true, inputs, PrimitiveKind::kind, RowLabels(labels), PrimitiveGroup::group, kClass##cls, english, lithuanian},
#define TAV_CODE(name, code, group, cls) \
  {code, false, 0, PrimitiveKind::Fixed, RowLabels(kNoChooser), PrimitiveGroup::group, kClass##cls, "", ""},
#include "core/codes/primitive_rows.inc"
#undef TAV_PRIMITIVE
#undef TAV_CODE
#undef Labels
};

// The names of a code as the row writes them: UTF-8, separated by blanks.
std::string JoinedUtf8Names(uint16_t code, NameLanguage language) {
  // A blank goes in front of a name only when something is already there, so a code without names
  // gives an empty string, equal to the "" a row has for such a language.
  std::string joined;
  for (const std::string& name : Utf8Names(code, language)) joined += (joined.empty() ? "" : " ") + name;
  return joined;
}

// ---------------------------------------------------------------------------------
// The descriptors

TEST(PrimitiveTable, EveryPrimitiveRowIsOneDescriptorInCodeOrder) {
  // Collected in row order and compared as a vector, so a descriptor that is lost, added or out of
  // place shows up, not just a wrong set of codes.
  std::vector<uint16_t> rowCodes;
  for (const Row& row : kRows) {
    if (row.primitive) rowCodes.push_back(row.code);
  }
  std::vector<uint16_t> tableCodes;
  for (const PrimitiveDescriptor& d : PrimitiveTable()) {
    EXPECT_GE(d.code, kFirstPrimitiveCode);
    EXPECT_LE(d.code, kLastBuiltInCode);
    tableCodes.push_back(d.code);
  }
  EXPECT_EQ(tableCodes, rowCodes);
  // The comparison above would still pass if a code stood twice in both the rows and the table. A
  // set drops repeats, so a smaller set reveals them.
  EXPECT_EQ(std::set<uint16_t>(tableCodes.begin(), tableCodes.end()).size(), tableCodes.size()) << "a code twice";
  // Every code of the interpreter's range has a row of one kind or the other.
  std::set<uint16_t> allCodes;
  // insert() reports false for a code already present, which covers a clash between a primitive
  // row and a plain code row as well as two rows of one kind.
  for (const Row& row : kRows) EXPECT_TRUE(allCodes.insert(row.code).second) << "two rows of " << row.code;
  for (uint16_t code = 0; code < kCodeTableSize; ++code) EXPECT_EQ(allCodes.count(code), 1u) << code;
}

TEST(PrimitiveTable, EachDescriptorIsItsRow) {
  for (const Row& row : kRows) {
    if (!row.primitive) continue;
    const PrimitiveDescriptor* d = FindPrimitiveDescriptor(row.code);
    // ASSERT leaves the test here, since the lines below read through the pointer.
    ASSERT_NE(d, nullptr) << row.code;
    EXPECT_EQ(d->code, row.code);
    EXPECT_EQ(d->defaultInputs, row.inputs) << row.code;
    EXPECT_EQ(d->kind, row.kind) << row.code;
    // The first input's kind in the high nibble, the second's in the low one.
    uint8_t labels = row.labels.chooser ? static_cast<uint8_t>(row.labels.first << 4 | row.labels.second)
                                        : row.labels.none;
    // The packed byte has to agree with the row, for example kinds 1 and 1 give 1 << 4 | 1 = 0x11.
    // The next check asks the lookup by code, which must give the same byte as the descriptor.
    EXPECT_EQ(d->inputKinds, labels) << row.code;
    EXPECT_EQ(GetPrimitiveInputKinds(row.code), labels) << row.code;
  }
}

// A code without a descriptor must be harmless to look up: a null pointer, input kinds 0 and empty
// name lists, also for 65535, the largest code a uint16_t holds.
TEST(PrimitiveTable, CodesWithoutDescriptor) {
  // The evaluator's own codes (the unary signs, its frames, the libraries' handling) and
  // the libraries' codes from kFirstLibraryCode up.
  std::vector<uint16_t> codes = {kFirstLibraryCode, kFirstLibraryCode + 1, 400, 65535};
  for (const Row& row : kRows) {
    if (!row.primitive) codes.push_back(row.code);
  }
  for (uint16_t code : codes) {
    EXPECT_EQ(FindPrimitiveDescriptor(code), nullptr) << code;
    EXPECT_EQ(GetPrimitiveInputKinds(code), 0) << code;
    EXPECT_TRUE(BuiltInPrimitiveNames(code, NameLanguage::English).empty()) << code;
    EXPECT_TRUE(BuiltInPrimitiveNames(code, NameLanguage::Lithuanian).empty()) << code;
  }
}

TEST(PrimitiveTable, KindsAndInputsInRange) {
  for (const PrimitiveDescriptor& d : PrimitiveTable()) {
    EXPECT_TRUE(d.kind == PrimitiveKind::Keyword || d.kind == PrimitiveKind::Fixed ||
                d.kind == PrimitiveKind::Variable)
        << d.code;
    // A primitive takes a few inputs, or every value up to the end of its line.
    EXPECT_TRUE(d.defaultInputs <= 3 || d.defaultInputs == kOptionalInputs) << d.code;
    // kNoChooser is not a pair of kinds, so it is left out before the byte is split into its two
    // nibbles. In any other value both nibbles must be valid kinds, up to kInputProperty.
    if (d.inputKinds != kNoChooser) {
      EXPECT_LE(d.inputKinds >> 4, kInputProperty) << d.code;
      EXPECT_LE(d.inputKinds & 0x0F, kInputProperty) << d.code;
    }
  }
}

TEST(PrimitiveTable, OnlyTheFourKeywordsAreKeywords) {
  std::vector<uint16_t> keywords;
  for (const PrimitiveDescriptor& d : PrimitiveTable()) {
    if (d.kind == PrimitiveKind::Keyword) keywords.push_back(d.code);
  }
  // Compared as a vector, so the four must also stand in this order in the table. Their codes are
  // the ones that have slots in the keyword table used by the loading tests.
  EXPECT_EQ(keywords, (std::vector<uint16_t>{kCodeFalse, kCodeTrue, kCodeTopLevel, kCodeCodeArea}));
}

TEST(PrimitiveTable, OptionalInputsAreTheFourSavingAndPrintingPrimitives) {
  std::vector<uint16_t> optional;
  for (const PrimitiveDescriptor& d : PrimitiveTable()) {
    if (d.defaultInputs == kOptionalInputs) {
      optional.push_back(d.code);
      // Checked in one direction: optional inputs require the Variable kind, but a Variable
      // primitive may have an ordinary count, like 401 with 2 inputs in kLibraryTable below.
      EXPECT_EQ(d.kind, PrimitiveKind::Variable) << d.code;
    }
  }
  EXPECT_EQ(optional, (std::vector<uint16_t>{kCodeSave, kCodeAppend, kCodeSaveLibrary, kCodePrintMemory}));
}

TEST(PrimitiveTable, NamesAreTheRowsNamesInTheirOrder) {
  // Back in UTF-8 and joined by blanks, a code's names are its row's text: none lost or
  // split wrongly, the full name first, a language without names empty.
  for (const Row& row : kRows) {
    if (!row.primitive) continue;
    EXPECT_EQ(JoinedUtf8Names(row.code, NameLanguage::English), row.english) << row.code;
    EXPECT_EQ(JoinedUtf8Names(row.code, NameLanguage::Lithuanian), row.lithuanian) << row.code;
  }
}

TEST(PrimitiveTable, EveryNameStandsForOneCodeInItsLanguage) {
  for (auto language : {NameLanguage::English, NameLanguage::Lithuanian}) {
    // A fresh map for each language, because the same name may mean different codes in the two:
    // "pr" is 69 in English and 151 in Lithuanian.
    std::map<ByteString, uint16_t> codeOfName;
    for (const PrimitiveDescriptor& d : PrimitiveTable()) {
      for (const ByteString& name : BuiltInPrimitiveNames(d.code, language)) {
        // emplace() leaves an existing entry alone, so on a clash `at->second` is the code that
        // had the name first and the message can give both.
        auto [at, added] = codeOfName.emplace(name, d.code);
        EXPECT_TRUE(added) << ToUtf8(name) << " names " << at->second << " and " << d.code;
      }
    }
  }
}

// Tests one direction only; a primitive with English names and no Lithuanian ones passes.
TEST(PrimitiveTable, APrimitiveNamedInLithuanianIsNamedInEnglish) {
  for (const PrimitiveDescriptor& d : PrimitiveTable()) {
    if (!BuiltInPrimitiveNames(d.code, NameLanguage::Lithuanian).empty()) {
      EXPECT_FALSE(BuiltInPrimitiveNames(d.code, NameLanguage::English).empty()) << d.code;
    }
  }
}

// Compares raw bytes, because a mistake made alike in encoding and decoding would cancel out in
// the UTF-8 comparison above.
TEST(PrimitiveTable, LithuanianNamesAreWindows1257Bytes) {
  // Hides the outer Row within this test. `index` picks one name of the code: 0 is the full name,
  // 1 the next one.
  struct Row {
    uint16_t code;
    size_t index;
    const char* bytes;
  };
  // The literals are split after an escape where a hex digit would follow: in "\xF0" "alink" the
  // `a` would otherwise be read as part of the escape.
  const Row rows[] = {
      {12, 0, "\xF0" "alink.savyb\xE6"},                      // šalink.savybę
      {46, 0, "\xE1" "kelk.keli\xE0"},                        // įkelk.kelią
      {46, 1, "\xE1" "klkl"},                                 // įklkl
      {154, 0, "valyk.v\xEB\xFEliuko.lauk\xE0"},              // valyk.vėžliuko.lauką
      {89, 0, "spausdink.komand\xF8.lauk\xE0"},               // spausdink.komandų.lauką
      {263, 0, "\xE8iupk"},                                   // čiupk
      {269, 0, "gr\xE1\xFEk"},                                // grįžk
      {318, 0, "atvirk\xF0\xE8iai"},                          // atvirkščiai
      {105, 0, "s\xE0ra\xF0" "as?"},                          // sąrašas?
      {148, 1, "l\xFE"},                                      // lž
      {174, 0, "pasirink.pie\xF0tuko.stor\xE1"},              // pasirink.pieštuko.storį
      {22, 0, "proced\xFBros"},                               // procedūros
  };
  for (const Row& row : rows) {
    const auto& names = BuiltInPrimitiveNames(row.code, NameLanguage::Lithuanian);
    // Stops before names[row.index] could reach past the end of a list that is too short.
    ASSERT_GT(names.size(), row.index) << row.code;
    EXPECT_EQ(names[row.index], B(row.bytes)) << row.code;
  }
}

TEST(PrimitiveTable, EveryNameIsPlainBytesWithoutBlanks) {
  for (const PrimitiveDescriptor& d : PrimitiveTable()) {
    for (auto language : {NameLanguage::English, NameLanguage::Lithuanian}) {
      for (const ByteString& name : BuiltInPrimitiveNames(d.code, language)) {
        ASSERT_FALSE(name.empty()) << d.code;
        for (size_t i = 0; i < name.size(); ++i) {
          // A blank closes a name in the packed entries and separates names in the rows, so a
          // blank inside a name would cut it in two. Control bytes are ruled out by the same
          // comparison.
          EXPECT_GT(name[i], ' ') << d.code;
          // Predicates end in "?"; anywhere else it would be a letter lost in conversion.
          if (i + 1 < name.size()) {
            EXPECT_NE(name[i], '?') << d.code << " " << ToUtf8(name);
          }
        }
      }
    }
  }
}

TEST(PrimitiveTable, ClassOfCode) {
  for (const Row& row : kRows) EXPECT_EQ(ClassOfCode(row.code), row.tokenClass) << row.code;
  // The libraries' codes beyond the table are calls.
  for (uint16_t code : {kFirstLibraryCode + 1, 1000, 65535}) EXPECT_EQ(ClassOfCode(code), kClassCall) << code;
}

// ---------------------------------------------------------------------------------
// The name tables

TEST(PrimitiveNameTables, RecordShape) {
  const NameTables& tables = BuiltInNameTables();
  EXPECT_EQ(tables.tag, 'v');
  // 255 is the largest length that one byte can hold.
  EXPECT_LE(tables.greeting.size(), 255u);
  for (const auto* entries : {&tables.english, &tables.lithuanian}) {
    ASSERT_FALSE(entries->empty());
    for (size_t i = 0; i < entries->size(); ++i) {
      const ByteString& entry = (*entries)[i];
      EXPECT_FALSE(entry.empty());
      EXPECT_LE(entry.size(), kNameEntryCapacity);
      // Each entry holds as many whole names as fit: the next entry's first name did not.
      if (i + 1 < entries->size()) {
        const ByteString& next = (*entries)[i + 1];
        std::vector<NameTableName> names = ParseNameEntry(next);
        ASSERT_FALSE(names.empty());
        // The room the next name would have needed: one code byte, or two from 256 up, then the
        // name and its closing blank. For "repcount" with code 257 that is 2 + 8 + 1 = 11 bytes,
        // for "fd" with code 151 it is 1 + 2 + 1 = 4.
        size_t firstName = (names.front().code >= 256 ? 2 : 1) + names.front().name.size() + 1;
        // Strictly greater, because a name that filled the entry exactly to its capacity would
        // still have fitted. The last entry has no successor and may be as short as it likes.
        EXPECT_GT(entry.size() + firstName, kNameEntryCapacity) << i;
      }
    }
  }
}

// In Windows-1257 the bytes 0x84 and 0x93 are the opening and closing quotation marks and 0xFB is
// ū. Both lines end in CR LF.
TEST(PrimitiveNameTables, GreetingBytes) {
  EXPECT_EQ(GetWelcomeText(),
            B("\x84" "Tavrelius Logo\x93 sistemos versija @\r\n"
              "Sveiki! J\xFBs pradedate dirbti su \x84" "Tavrelius Logo\x93 sistema\r\n"));
}

TEST(PrimitiveNameTables, EntriesCarryEveryNameInTableOrder) {
  const NameTables& tables = BuiltInNameTables();
  for (auto language : {NameLanguage::English, NameLanguage::Lithuanian}) {
    const auto& entries = language == NameLanguage::English ? tables.english : tables.lithuanian;
    // The entries are parsed one after another into a single list, so where one entry ends and the
    // next begins has no influence on the comparison.
    std::vector<NameTableName> parsed;
    for (const ByteString& entry : entries) {
      for (auto& name : ParseNameEntry(entry)) parsed.push_back(name);
    }
    // Built in the order of the descriptors and, within a code, in the order of its names. The
    // loader depends on names of one code standing together, since it marks a name as an
    // abbreviation when the one before it had the same code.
    std::vector<NameTableName> expected;
    for (const PrimitiveDescriptor& d : PrimitiveTable()) {
      for (const ByteString& name : BuiltInPrimitiveNames(d.code, language)) {
        expected.push_back({d.code, name});
      }
    }
    EXPECT_EQ(parsed, expected);
  }
}

TEST(PrimitiveNameTables, CodesFrom256TakeTwoBytes) {
  struct Row {
    const char* name;
    uint8_t first;
    uint8_t second;
  };
  // The first byte is 0 and the second is the code less 256: repeat is 256 and gives 0, repcount
  // is 257 and gives 1, getbox is 327 and gives 71. The closing blank in the search text keeps a
  // longer name that merely begins alike from matching.
  const Row rows[] = {{"repeat ", 0, 0}, {"repcount ", 0, 1}, {"getbox ", 0, 71}};
  for (const Row& row : rows) {
    int found = 0;
    for (const ByteString& entry : BuiltInNameTables().english) {
      const std::string& bytes = entry.bytes();
      for (size_t at = bytes.find(row.name); at != std::string::npos; at = bytes.find(row.name, at + 1)) {
        ++found;
        // The two bytes before the name are read next; with `at` below 2 the unsigned subtraction
        // would wrap round.
        ASSERT_GE(at, 2u) << row.name;
        EXPECT_EQ(static_cast<uint8_t>(bytes[at - 2]), row.first) << row.name;
        EXPECT_EQ(static_cast<uint8_t>(bytes[at - 1]), row.second) << row.name;
      }
    }
    // Exactly one hit over all entries shows that the bytes checked belong to this name and not to
    // the tail of another.
    EXPECT_EQ(found, 1) << row.name;
  }
}

TEST(PrimitiveNameTables, ParseNameEntryEdges) {
  struct Row {
    // A std::string and not a C string, because some entries contain zero bytes and need their
    // length given.
    std::string entry;
    std::vector<NameTableName> names;
  };
  // The parser has to read the code before it looks for the closing blank, otherwise the code byte
  // 32 of `save` would be taken for the end of a name. An empty name still gives a record, an
  // unclosed name runs to the end of the entry, and a code cut off after its 0 byte gives nothing.
  const std::vector<Row> rows = {
      {"", {}},
      {std::string("\x45" "forward \x45" "fd "), {{69, B("forward")}, {69, B("fd")}}},
      // The code byte of `save` is a blank itself.
      {std::string(" save "), {{32, B("save")}}},
      {std::string("\0\x01" "repcount ", 11), {{257, B("repcount")}}},
      {std::string("\x03 "), {{3, ByteString()}}},          // an empty name
      {std::string("\x03" "make"), {{3, B("make")}}},       // no closing blank
      {std::string("\x03" "make \0", 7), {{3, B("make")}}},  // code cut after its 0 byte
  };
  for (const Row& row : rows) EXPECT_EQ(ParseNameEntry(ByteString(row.entry)), row.names) << row.entry;
}

// ---------------------------------------------------------------------------------
// Entering names, through a sink that keeps records the way the name tree does.

struct FakeRecord {
  // 0 means that the name stands for no primitive, either because none was entered or because the
  // codes were forgotten.
  uint16_t code = 0;
  uint8_t inputs = 0;
  uint8_t flags = 0;
  bool procedure = false;
  // Kept across a forget, since `code` is 0 by the time names are entered again and could no
  // longer tell whether a name returns to the same primitive.
  uint16_t codeBeforeForget = 0;
};

// Keeps the result in `records`, the order of the calls in `log` and the arguments of the
// primitive path in `updates`. Keyword names reach the first two only, which is how the tests tell
// the two paths apart.
class FakeSink : public PrimitiveNameSink {
 public:
  std::map<std::string, FakeRecord> records;  // by UTF-8 name
  std::vector<std::string> log;
  std::vector<std::pair<std::string, PrimitiveNameUpdate>> updates;
  int refreshes = 0;

  Value EnterKeywordName(const ByteString& name) override {
    std::string key = ToUtf8(name);
    // Creates an empty record if there is none and changes nothing in an existing one, so a
    // procedure under a keyword's name remains.
    records[key];
    log.push_back("keyword " + key);
    return MakeWord(name);
  }
  void EnterPrimitiveName(const ByteString& name, const PrimitiveNameUpdate& update) override {
    std::string key = ToUtf8(name);
    log.push_back("name " + key);
    updates.push_back({key, update});
    FakeRecord& r = records[key];
    // A procedure is spared when the update allows it and the name had this same code before the
    // last forget. With "fd" going 151, 0, 151 the procedure stays; with "pr" going 151, 0, 69 it
    // is dropped.
    bool spared = update.spareSameCode && r.codeBeforeForget == update.code;
    r.code = update.code;
    r.inputs = update.inputs;
    // Bits are set first and cleared second, and bits in neither mask stay as they were. "pr" with
    // 0x21 as an English name, then updated with set 0x30 and clear 0x01, ends as 0x30.
    r.flags = static_cast<uint8_t>((r.flags | update.setFlags) & ~update.clearFlags);
    if (r.procedure && !spared) r.procedure = false;
  }
  bool NamesUserProcedure(const ByteString& name) override {
    // find() and not operator[], so that asking about a name doesn't create a record for it.
    auto it = records.find(ToUtf8(name));
    return it != records.end() && it->second.procedure;
  }
  // Records stay in the map with code 0 and lose the two flags that depend on the language. Their
  // other flags, inputs and procedures are untouched, which is what lets a later load spare a
  // procedure.
  void ForgetPrimitiveCodes() override {
    log.push_back("forget");
    for (auto& [name, r] : records) {
      // Has to be saved before the next line sets the code to 0.
      r.codeBeforeForget = r.code;
      r.code = 0;
      r.flags &= static_cast<uint8_t>(~(kNameSecondLanguage | kNameAbbreviation));
    }
  }
  void RefreshMemoryWindow() override {
    ++refreshes;
    log.push_back("refresh");
  }

  // Searches from the newest update, as a name may be entered again by a later load. Null means
  // that the name never took the primitive path. The pointer is into a vector, so it holds only
  // until the next update is added.
  const PrimitiveNameUpdate* UpdateOf(const std::string& name) const {
    for (auto it = updates.rbegin(); it != updates.rend(); ++it) {
      if (it->first == name) return &it->second;
    }
    return nullptr;
  }
};

class PrimitiveNameLoading : public testing::HeapTest {
 protected:
  void SetUp() override {
    // The heap fixture comes first, then the name state is reset, since keyword texts left by an
    // earlier test would otherwise still be there.
    HeapTest::SetUp();
    InitPrimitiveNames();
  }
  void TearDown() override {
    // The word is a heap value held in a global, so it is emptied while the test's heap still
    // stands.
    Keywords.ToplevelWord = Value();
    HeapTest::TearDown();
  }
  FakeSink sink;
  // Left empty except where a test sets a hook; loading has to cope with unset ones.
  NameLoadHooks hooks;
};

TEST_F(PrimitiveNameLoading, EnglishNamesInTableOrderWithTheirFlags) {
  hooks.enterLibraryNames = [this] { sink.log.push_back("libraries"); };
  LoadEnglishNames(sink, hooks);

  ASSERT_GE(sink.log.size(), 4u);
  EXPECT_EQ(sink.log.front(), "forget");
  EXPECT_EQ(sink.log[1], "name make");
  EXPECT_EQ(sink.log[2], "name setlogo");
  EXPECT_EQ(sink.log[3], "name erase");
  EXPECT_EQ(sink.log[4], "name er");
  // The window is refreshed after the built-in names, and the libraries' hook comes last of all.
  EXPECT_EQ(sink.log[sink.log.size() - 2], "refresh");
  EXPECT_EQ(sink.log.back(), "libraries");
  EXPECT_EQ(sink.refreshes, 1);

  struct Row {
    const char* name;
    uint16_t code;
    uint8_t inputs;
    uint8_t set;
    uint8_t clear;
  };
  // The flag 0x01 goes with the Variable kind and is cleared for the others, so one of the two
  // masks always holds it. 0x20 marks a name that follows another of the same code: "pencolor"
  // carries it although it is longer than "pc", because "pencolour" comes first.
  const Row rows[] = {
      {"make", 3, 2, 0x00, 0x01},        {"erase", 5, 1, 0x01, 0x00},
      {"er", 5, 1, 0x21, 0x00},          {"save", 32, 254, 0x01, 0x00},
      {"forward", 151, 1, 0x00, 0x01},   {"fd", 151, 1, 0x20, 0x01},
      {"pencolour", 157, 0, 0x00, 0x01}, {"pc", 157, 0, 0x20, 0x01},
      {"pencolor", 157, 0, 0x20, 0x01},  {"setframe", 229, 1, 0x00, 0x01},
      {"setphase", 229, 1, 0x20, 0x01},  {"repeat", 256, 2, 0x00, 0x01},
      {"print", 69, 1, 0x01, 0x00},      {"pr", 69, 1, 0x21, 0x00},
      {"if", 272, 3, 0x00, 0x01},        {"=", 285, 2, 0x00, 0x01},
      {"getbox", 327, 1, 0x01, 0x00},    {"po", 38, 1, 0x01, 0x00},
  };
  for (const Row& row : rows) {
    const PrimitiveNameUpdate* u = sink.UpdateOf(row.name);
    ASSERT_NE(u, nullptr) << row.name;
    EXPECT_EQ(u->code, row.code) << row.name;
    EXPECT_EQ(u->inputs, row.inputs) << row.name;
    EXPECT_EQ(u->setFlags, row.set) << row.name;
    EXPECT_EQ(u->clearFlags, row.clear) << row.name;
  }
  // Keywords go to the keyword texts, not through the primitive path.
  for (const char* keyword : {"false", "true", "toplevel", "codearea"}) {
    EXPECT_EQ(sink.UpdateOf(keyword), nullptr) << keyword;
  }
  // The codes 267 to 270 have a slot per language. Loading English names must leave the Lithuanian
  // slots empty.
  EXPECT_EQ(Keywords.KeywordTable.Slot(267, NameLanguage::English), B("false"));
  EXPECT_EQ(Keywords.KeywordTable.Slot(270, NameLanguage::English), B("codearea"));
  EXPECT_TRUE(Keywords.KeywordTable.Slot(267, NameLanguage::Lithuanian).empty());
  EXPECT_EQ(WordText(Keywords.ToplevelWord), B("toplevel"));
  EXPECT_EQ(Keywords.ToWord, B("to"));
  EXPECT_EQ(Keywords.EndWord, B("end"));
  // Every English name but the keywords' went through the primitive path, once.
  size_t names = 0;
  for (const PrimitiveDescriptor& d : PrimitiveTable()) {
    if (d.kind != PrimitiveKind::Keyword) names += BuiltInPrimitiveNames(d.code, NameLanguage::English).size();
  }
  // Counting the updates catches a name entered twice or dropped, which looking up single names
  // would not.
  EXPECT_EQ(sink.updates.size(), names);
}

// The sink doesn't keep the word it returns, so after the clean the word can only be intact if the
// heap treats Keywords.ToplevelWord as a root.
TEST_F(PrimitiveNameLoading, ToplevelWordIsARoot) {
  LoadEnglishNames(sink, hooks);
  BigClean();
  VerifyHeap();
  EXPECT_EQ(WordText(Keywords.ToplevelWord), B("toplevel"));
}

// Nothing is loaded here; the values are those that InitPrimitiveNames left in SetUp.
TEST_F(PrimitiveNameLoading, StartValues) {
  EXPECT_EQ(Keywords.ToWord, B("#to#"));
  EXPECT_EQ(Keywords.EndWord, B("#end#"));
  EXPECT_TRUE(Keywords.ToplevelWord.IsNull());
  for (uint16_t code = 267; code <= 270; ++code) {
    EXPECT_TRUE(Keywords.KeywordTable.Slot(code, NameLanguage::English).empty());
    EXPECT_TRUE(Keywords.KeywordTable.Slot(code, NameLanguage::Lithuanian).empty());
  }
  EXPECT_TRUE(Keywords.KeywordTable.secondCodeAreaName.empty());
}

TEST_F(PrimitiveNameLoading, SecondLanguageOnAndOffAgain) {
  std::vector<std::string> order;
  // Notes how many updates had been made at that moment. An unchanged count proves that debugging
  // is stopped before the first Lithuanian name is entered.
  hooks.stopDebugging = [&] { order.push_back("stop debugging at " + std::to_string(sink.updates.size())); };
  hooks.enterLibrarySecondNames = [&] { order.push_back("library second names"); };
  // No record is a procedure in this test, so any question is a failure.
  hooks.askYesNo = [&](int, int) {
    ADD_FAILURE() << "nothing to ask";
    return false;
  };
  LoadEnglishNames(sink, hooks);
  size_t englishUpdates = sink.updates.size();
  ASSERT_TRUE(LoadSecondLanguageNames(sink, hooks));
  EXPECT_EQ(order, (std::vector<std::string>{"stop debugging at " + std::to_string(englishUpdates),
                                             "library second names"}));

  struct Row {
    const char* name;
    uint16_t code;
    uint8_t flags;
  };
  // The second language is added to the English names: "fd" and "forward" stay at 151, while a
  // name used by both changes hands, as "pr" does from 69 to 151. 0x10 marks the second language,
  // 0x30 one of its abbreviations, and 0x01 is still the Variable flag, as in 0x11 for code 69.
  const Row on[] = {
      {"priekin", 151, 0x10}, {"pr", 151, 0x30},  {"fd", 151, 0x20},  {"forward", 151, 0x00},
      {"po", 264, 0x10},      {"pps", 174, 0x30}, {"ss", 29, 0x30},   {"rašyk", 69, 0x11},
      {"cos", 124, 0x10},     {"kartok", 256, 0x10}, {"tebūnie", 324, 0x11},
  };
  for (const Row& row : on) {
    EXPECT_EQ(sink.records[row.name].code, row.code) << row.name;
    EXPECT_EQ(sink.records[row.name].flags, row.flags) << row.name;
  }
  // Entering the second language replaces a procedure even if the code is the same, which is why
  // the user is asked beforehand.
  EXPECT_FALSE(sink.UpdateOf("kartok")->spareSameCode);
  EXPECT_EQ(Keywords.KeywordTable.Slot(269, NameLanguage::Lithuanian), B("gr\xE1\xFEk"));
  // The current word for leaving to the top level follows the language loaded last, like the two
  // definition words below.
  EXPECT_EQ(WordText(Keywords.ToplevelWord), B("gr\xE1\xFEk"));
  EXPECT_EQ(Keywords.ToWord, B("tai"));
  EXPECT_EQ(Keywords.EndWord, B("ta\xF0kas"));

  // A fresh English load starts by forgetting all codes, and that is how the second language is
  // switched off. Purely Lithuanian names such as "kartok" keep a record with code 0, "pr" returns
  // to 69, and "cos", a name in both languages, keeps 124 but loses 0x10.
  LoadEnglishNames(sink, hooks);
  const Row off[] = {
      {"priekin", 0, 0x00}, {"pr", 69, 0x21}, {"po", 38, 0x01}, {"pps", 14, 0x00},
      {"ss", 177, 0x20},    {"kartok", 0, 0x00}, {"cos", 124, 0x00},
  };
  for (const Row& row : off) {
    EXPECT_EQ(sink.records[row.name].code, row.code) << row.name;
    EXPECT_EQ(sink.records[row.name].flags, row.flags) << row.name;
  }
  EXPECT_EQ(WordText(Keywords.ToplevelWord), B("toplevel"));
  EXPECT_EQ(Keywords.ToWord, B("to"));
  // The Lithuanian keyword texts stay; which language is current is decided elsewhere.
  EXPECT_EQ(Keywords.KeywordTable.Slot(267, NameLanguage::Lithuanian), B("melas"));
}

TEST_F(PrimitiveNameLoading, ReplacingAProcedureNeedsAYes) {
  LoadEnglishNames(sink, hooks);
  // Creates the record itself, as the English load enters no such name.
  sink.records["kartok"].procedure = true;
  std::vector<std::pair<int, int>> asked;
  bool answer = false;
  hooks.askYesNo = [&](int text, int caption) {
    asked.push_back({text, caption});
    return answer;
  };
  int stops = 0;
  hooks.stopDebugging = [&] { ++stops; };

  size_t before = sink.updates.size();
  // A refusal must come before anything has changed: no name entered, debugging not stopped and
  // the procedure still there.
  EXPECT_FALSE(LoadSecondLanguageNames(sink, hooks));
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{485, 484}}));
  EXPECT_EQ(sink.updates.size(), before);
  EXPECT_EQ(stops, 0);
  EXPECT_TRUE(sink.records["kartok"].procedure);

  answer = true;
  EXPECT_TRUE(LoadSecondLanguageNames(sink, hooks));
  // The earlier refusal isn't remembered; the question is put again on the next try.
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(sink.records["kartok"].code, 256);
  EXPECT_FALSE(sink.records["kartok"].procedure);
}

// askYesNo is left unset here, and an unset hook counts as a refusal, so "priekin" never receives
// its code.
TEST_F(PrimitiveNameLoading, WithoutAQuestionBoxTheAnswerIsNo) {
  LoadEnglishNames(sink, hooks);
  sink.records["priekin"].procedure = true;
  EXPECT_FALSE(LoadSecondLanguageNames(sink, hooks));
  EXPECT_EQ(sink.records["priekin"].code, 0);
}

TEST_F(PrimitiveNameLoading, KeywordNamesReplaceNoProcedure) {
  sink.records["tiesa"].procedure = true;
  sink.records["melas"].procedure = true;
  // Both names belong to keywords, which are entered without touching a procedure, so they don't
  // count as taken. The name marked next belongs to an ordinary primitive and does.
  EXPECT_TRUE(CheckNamesFree(BuiltInNameTables().lithuanian, PrimitiveTable(), sink));
  sink.records["taškas"].procedure = true;
  EXPECT_FALSE(CheckNamesFree(BuiltInNameTables().lithuanian, PrimitiveTable(), sink));
}

TEST_F(PrimitiveNameLoading, ALibraryCanRefuseTheSecondLanguage) {
  LoadEnglishNames(sink, hooks);
  int asked = 0;
  // No record is a procedure, so the libraries' objection alone must bring up the question, and a
  // no then stops the load.
  hooks.libraryNamesFree = [] { return false; };
  hooks.askYesNo = [&](int, int) {
    ++asked;
    return false;
  };
  EXPECT_FALSE(LoadSecondLanguageNames(sink, hooks));
  EXPECT_EQ(asked, 1);
}

TEST_F(PrimitiveNameLoading, SwitchingOffSparesProceduresOfTheSameCode) {
  hooks.askYesNo = [](int, int) { return true; };
  LoadEnglishNames(sink, hooks);
  // English updates carry this flag, and the sink compares the code from before the forget with
  // the new one.
  EXPECT_TRUE(sink.UpdateOf("fd")->spareSameCode);
  ASSERT_TRUE(LoadSecondLanguageNames(sink, hooks));
  // Procedures defined while primitives could be redefined.
  sink.records["fd"].procedure = true;  // still code 151 after the switch
  sink.records["pr"].procedure = true;  // 151 now, 69 after the switch
  LoadEnglishNames(sink, hooks);
  EXPECT_TRUE(sink.records["fd"].procedure);
  EXPECT_FALSE(sink.records["pr"].procedure);
}

// The fields are code, inputs, kind and input kinds. 270 is a built-in keyword's code that a
// library names too, and 402 is a keyword for which the keyword table has no slot.
const PrimitiveDescriptor kLibraryTable[] = {
    {400, 1, PrimitiveKind::Fixed, kNoChooser},
    {401, 2, PrimitiveKind::Variable, 0x11},
    {270, 0, PrimitiveKind::Keyword, kNoChooser},
    {402, 0, PrimitiveKind::Keyword, kNoChooser},
};

TEST_F(PrimitiveNameLoading, LibraryNamesDuringTheEnglishReload) {
  // Library codes from 400 use the two-byte form: 0 then code - 256 (400 = 0, 144).
  const std::vector<ByteString> entries = {
      ByteString(std::string("\0\x90" "beep \0\x90" "bp \0\x91" "chime ", 20)),
      ByteString(std::string("\0\x91" "ch \0\x92" "nothing \0\xC8" "nodesc ", 24)),
  };
  // Run from inside the English load, after the built-in codes were forgotten and entered again.
  // The second entry begins with another name of 401, so abbreviations have to be recognised
  // across the border between two entries.
  hooks.enterLibraryNames = [&] {
    LoadPrimitiveNames(entries, NameLanguage::English, kLibraryTable, sink);
  };
  LoadEnglishNames(sink, hooks);
  // One refresh from the built-in names and one from the library's own load.
  EXPECT_EQ(sink.refreshes, 2);
  struct Row {
    const char* name;
    uint16_t code;
    uint8_t set;
  };
  const Row rows[] = {{"beep", 400, 0x00}, {"bp", 400, 0x20}, {"chime", 401, 0x01}, {"ch", 401, 0x21}};
  for (const Row& row : rows) {
    const PrimitiveNameUpdate* u = sink.UpdateOf(row.name);
    ASSERT_NE(u, nullptr) << row.name;
    EXPECT_EQ(u->code, row.code);
    EXPECT_EQ(u->setFlags, row.set) << row.name;
    EXPECT_TRUE(u->spareSameCode) << row.name;
  }
  // A keyword-kind code other than the four has no slot; a code the table lacks is skipped.
  EXPECT_EQ(sink.records.count("nothing"), 0u);
  EXPECT_EQ(sink.records.count("nodesc"), 0u);
}

TEST_F(PrimitiveNameLoading, LastLoadedCodeStartsAfreshInEachLoad) {
  // A library whose first name has the code of the last built-in name is no abbreviation.
  const PrimitiveDescriptor table[] = {{327, 1, PrimitiveKind::Fixed, kNoChooser}};
  LoadEnglishNames(sink, hooks);
  EXPECT_EQ(Keywords.LastLoadedCode, 327);
  // The bytes 0 and 0x47 mean 256 + 71 = 327, the same code that LastLoadedCode holds at this
  // point. A load that didn't start afresh would mark "box" as an abbreviation.
  LoadPrimitiveNames(std::vector<ByteString>{ByteString(std::string("\0\x47" "box ", 6))},
                     NameLanguage::English, table, sink);
  EXPECT_EQ(sink.UpdateOf("box")->setFlags, 0x00);
  // An ignored name does not become the name before the next one.
  LoadPrimitiveNames(std::vector<ByteString>{ByteString(std::string("\0\x47" "box2 \x05" "x \0\x47" "box3 ", 17))},
                     NameLanguage::English, table, sink);
  EXPECT_EQ(sink.UpdateOf("box2")->setFlags, 0x00);
  // Code 5 isn't in this table, so "x" is skipped and the name before "box3" is still "box2", also
  // 327.
  EXPECT_EQ(sink.UpdateOf("box3")->setFlags, 0x20);
}

TEST_F(PrimitiveNameLoading, SecondCodeAreaName) {
  hooks.askYesNo = [](int, int) { return true; };
  LoadEnglishNames(sink, hooks);
  ASSERT_TRUE(LoadSecondLanguageNames(sink, hooks));
  EXPECT_EQ(Keywords.KeywordTable.Slot(270, NameLanguage::Lithuanian), B("kodo.sritis"));
  // The built-in names give 270 a single Lithuanian text, so nothing has been moved yet.
  EXPECT_TRUE(Keywords.KeywordTable.secondCodeAreaName.empty());

  LoadPrimitiveNames(std::vector<ByteString>{ByteString(std::string("\0\x0E" "kodas ", 8))},
                     NameLanguage::Lithuanian, kLibraryTable, sink);
  // The newer name takes the slot and the one that was there moves to secondCodeAreaName, so both
  // texts are kept. The bytes 0 and 0x0E mean 256 + 14 = 270.
  EXPECT_EQ(Keywords.KeywordTable.Slot(270, NameLanguage::Lithuanian), B("kodas"));
  EXPECT_EQ(Keywords.KeywordTable.secondCodeAreaName, B("kodo.sritis"));
  // English names of 270 never move to the second slot.
  LoadPrimitiveNames(std::vector<ByteString>{ByteString(std::string("\0\x0E" "area ", 7))},
                     NameLanguage::English, kLibraryTable, sink);
  EXPECT_EQ(Keywords.KeywordTable.Slot(270, NameLanguage::English), B("area"));
  EXPECT_EQ(Keywords.KeywordTable.secondCodeAreaName, B("kodo.sritis"));
}

TEST_F(PrimitiveNameLoading, KeywordAndDefinitionWordsKeepThirtyCharacters) {
  const PrimitiveDescriptor table[] = {{35, 0, PrimitiveKind::Fixed, kNoChooser},
                                       {267, 0, PrimitiveKind::Keyword, kNoChooser}};
  std::string longName(40, 'a');
  // The character # is byte 35, the code of the first name; the bytes 0 and 0x0B mean 256 + 11 =
  // 267. The second pair needs its explicit length because a zero byte would end a C string.
  LoadPrimitiveNames(std::vector<ByteString>{ByteString("#" + longName + " " + std::string("\0\x0B", 2) + longName + " ")},
                     NameLanguage::English, table, sink);
  EXPECT_EQ(Keywords.ToWord, ByteString(std::string(30, 'a')));
  EXPECT_EQ(Keywords.KeywordTable.Slot(267, NameLanguage::English), ByteString(std::string(30, 'a')));
  EXPECT_EQ(sink.UpdateOf(longName)->code, 35);  // the record keeps the whole name
}

TEST_F(PrimitiveNameLoading, KeywordTextFallsBackToEnglish) {
  hooks.askYesNo = [](int, int) { return true; };
  LoadEnglishNames(sink, hooks);
  // The Lithuanian slot is still empty here, so the English text stands in until the second
  // language is loaded.
  EXPECT_EQ(KeywordText(268, NameLanguage::Lithuanian), B("true"));
  ASSERT_TRUE(LoadSecondLanguageNames(sink, hooks));
  EXPECT_EQ(KeywordText(268, NameLanguage::Lithuanian), B("tiesa"));
  EXPECT_EQ(KeywordText(268, NameLanguage::English), B("true"));
  // 151 is a primitive but not a keyword, so there is no text to give.
  EXPECT_TRUE(KeywordText(151, NameLanguage::English).empty());
}

// ---------------------------------------------------------------------------------
// Choosing among the records of one code

// The walk over the records of a code in ascending order of their names.
std::string Choose(const std::vector<std::pair<std::string, uint8_t>>& records, unsigned variant) {
  // Starts from the first record and moves on only when a later one is strictly preferred, so
  // among equals the first by name wins. The list must not be empty, as the chosen record is read
  // at the end.
  size_t choice = 0;
  for (size_t i = 1; i < records.size(); ++i) {
    if (NameChoiceReplaces(records[choice].second, records[i].second, variant)) choice = i;
  }
  return records[choice].first;
}

// Bit 0 of the variant asks for the second language and bit 1 for an abbreviation, which line up
// with the flags 0x10 and 0x20: variant 3 wants 0x30. Without the second language, variant 1 still
// gives the full name and variant 3 still the abbreviation.
TEST(PrimitiveNameChoice, ForwardWithAndWithoutTheSecondLanguage) {
  const std::vector<std::pair<std::string, uint8_t>> off = {{"fd", 0x20}, {"forward", 0x00}};
  EXPECT_EQ(Choose(off, 0), "forward");
  EXPECT_EQ(Choose(off, 1), "forward");
  EXPECT_EQ(Choose(off, 2), "fd");
  EXPECT_EQ(Choose(off, 3), "fd");
  const std::vector<std::pair<std::string, uint8_t>> on = {
      {"fd", 0x20}, {"forward", 0x00}, {"pr", 0x30}, {"priekin", 0x10}};
  EXPECT_EQ(Choose(on, 0), "forward");
  EXPECT_EQ(Choose(on, 1), "priekin");
  EXPECT_EQ(Choose(on, 2), "fd");
  EXPECT_EQ(Choose(on, 3), "pr");
  // Three English names: the first abbreviation in order is kept.
  const std::vector<std::pair<std::string, uint8_t>> colour = {
      {"pc", 0x20}, {"pencolor", 0x20}, {"pencolour", 0x00}, {"pieštuko.spalva", 0x10}, {"psp", 0x30}};
  EXPECT_EQ(Choose(colour, 0), "pencolour");
  EXPECT_EQ(Choose(colour, 2), "pc");
  EXPECT_EQ(Choose(colour, 1), "pieštuko.spalva");
  EXPECT_EQ(Choose(colour, 3), "psp");
  // A code without a name in the wanted form falls back to the nearest one.
  const std::vector<std::pair<std::string, uint8_t>> make = {{"make", 0x00}, {"tebus", 0x10}};
  EXPECT_EQ(Choose(make, 2), "make");
  EXPECT_EQ(Choose(make, 3), "tebus");
}

TEST(PrimitiveNameChoice, ListedCodesAndVariants) {
  // 274 and 296 are refused while their neighbours 273 and 297 are accepted, which pins the edges
  // of that stretch of codes.
  for (uint16_t code : {0, 1, 2, 274, 280, 285, 286, 296}) EXPECT_FALSE(ListedPrimitiveCode(code)) << code;
  for (uint16_t code : {3, 151, 273, 297, 327, 400}) EXPECT_TRUE(ListedPrimitiveCode(code)) << code;
  struct Row {
    uint8_t flags;
    unsigned variant;
    bool listed;
  };
  // The rows fit the rule that a name needs at least the flags the variant asks for. Variant 0
  // asks for none, so even 0x30 is listed, while 0x20 fails variant 3 for want of 0x10. The flag
  // 0x01 in 0x21 makes no difference.
  const Row rows[] = {{0x00, 0, true},  {0x30, 0, true},  {0x00, 1, false}, {0x10, 1, true},
                      {0x21, 2, true},  {0x10, 2, false}, {0x30, 3, true},  {0x20, 3, false}};
  for (const Row& row : rows) EXPECT_EQ(ListedInVariant(row.flags, row.variant), row.listed);
}

// ---------------------------------------------------------------------------------
// The handler table

std::string Written;

std::vector<std::pair<uint16_t, int>> Calls;
// Returns a fixed raw value, so that a test can tell that the result came from this dispatcher and
// passed through the table unchanged. It leaves the operands alone.
Value RecordingDispatcher(uint16_t code, int count) {
  Calls.push_back({code, count});
  return Value::FromRaw(0x00020010);
}

class PrimitiveHandlers : public ::testing::Test {
 protected:
  void SetUp() override {
    Written.clear();
    Calls.clear();
    // Collects the text as bytes, so the tests see line ends exactly as the sink gets them.
    SetTextSink([](const ByteString& text) { Written += text.bytes(); });
    InitHeap();
    InitValues();
    // The start table, whatever dispatchers an earlier test left installed.
    for (auto group : kBuiltLater) InstallGroupDispatcher(group, nullptr);
  }
  void TearDown() override {
    // The handler table and the text sink outlive the test, so both are put back. A null
    // dispatcher returns a group's slots to UnknownPrimitive.
    for (auto group : kBuiltLater) InstallGroupDispatcher(group, nullptr);
    SetTextSink(nullptr);
    ReleaseHeap();
  }
  // The groups whose slots a dispatcher may take over here. Inline is left out, because its slots
  // hold the trap from the start.
  static constexpr PrimitiveGroup kBuiltLater[] = {
      PrimitiveGroup::Workspace, PrimitiveGroup::File, PrimitiveGroup::Video, PrimitiveGroup::TextIo,
      PrimitiveGroup::Turtle, PrimitiveGroup::Data, PrimitiveGroup::Library};
};

TEST_F(PrimitiveHandlers, GroupsOfCodes) {
  for (const Row& row : kRows) EXPECT_EQ(GroupOfCode(row.code), row.group) << row.code;
  // Codes beyond the table are the libraries'.
  for (uint16_t code : {kFirstLibraryCode + 1, 5000, 65535}) {
    EXPECT_EQ(GroupOfCode(code), PrimitiveGroup::Library) << code;
  }
}

TEST_F(PrimitiveHandlers, StartTable) {
  ASSERT_EQ(PrimitiveHandlerTable.size(), kCodeTableSize);
  for (uint16_t code = 0; code < kCodeTableSize; ++code) {
    // The expected handler follows from the group alone: the trap for codes the evaluator handles
    // itself, the unknown line for everything else.
    PrimitiveHandler expected =
        GroupOfCode(code) == PrimitiveGroup::Inline ? &TrapInlinePrimitive : &UnknownPrimitive;
    EXPECT_EQ(PrimitiveHandlerTable[code], expected) << code;
  }
}

TEST_F(PrimitiveHandlers, AGroupNotBuiltYetWritesTheUnknownLine) {
  PushOperand(EmptyList);
  // The count passed has to match the operands pushed, since the handler takes that many off the
  // stack. It must do so although it can't carry out the call, or the stack would be left uneven.
  Value v = PrimitiveHandlerTable[151](151, 1);
  EXPECT_TRUE(v.IsNull());
  EXPECT_EQ(Written, "??????\r\n");
  EXPECT_EQ(OperandCount(), 0) << "the inputs are taken";
}

TEST_F(PrimitiveHandlers, InstalledDispatcherTakesEverySlotOfItsGroup) {
  InstallGroupDispatcher(PrimitiveGroup::Turtle, &RecordingDispatcher);
  // The group's codes are not one unbroken run: 92 and 255 fall between them and must keep their
  // own handlers.
  for (uint16_t code : {90, 151, 200, 254, 325, 327}) {
    EXPECT_EQ(PrimitiveHandlerTable[code], &RecordingDispatcher) << code;
  }
  EXPECT_EQ(PrimitiveHandlerTable[92], &UnknownPrimitive);
  EXPECT_EQ(PrimitiveHandlerTable[255], &TrapInlinePrimitive);
  // Calling through the slot shows that the code and the count reach the dispatcher, which serves
  // many codes and has to tell them apart.
  Value v = PrimitiveHandlerTable[151](151, 1);
  EXPECT_EQ(v.raw(), 0x00020010u);
  EXPECT_EQ(Calls, (std::vector<std::pair<uint16_t, int>>{{151, 1}}));
  EXPECT_TRUE(Written.empty());
  InstallGroupDispatcher(PrimitiveGroup::Turtle, nullptr);
  EXPECT_EQ(PrimitiveHandlerTable[151], &UnknownPrimitive);
}

TEST_F(PrimitiveHandlers, UnknownLineGoesToStandardOutputByDefault) {
  // Without a sink the text goes to standard output, where the line ends in a bare line feed, not
  // in the CR LF a sink receives.
  SetTextSink(nullptr);
  ::testing::internal::CaptureStdout();
  PushOperand(EmptyList);
  UnknownPrimitive(92, 1);
  std::fflush(stdout);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "??????\n");
}

// Writes to standard error because that is the stream EXPECT_EXIT matches its pattern against.
void ReportToStandardError(int number) { std::fprintf(stderr, "internal error %d\n", number); }

TEST_F(PrimitiveHandlers, InlineCodeThroughTheTableIsAnInternalError) {
  for (uint16_t code : {0, 256, 267, 272, 290, 324, 328}) {
    // The statement runs in a child process, so neither the exit nor the reporter set there
    // affects the tests that follow. The reporter itself returns, so the exit status 99 has to
    // come from the error handling after it.
    EXPECT_EXIT(
        {
          SetInternalErrorReporter(&ReportToStandardError);
          PrimitiveHandlerTable[code](code, 2);
        },
        ::testing::ExitedWithCode(99), "internal error 25")
        << code;
  }
}

}  // namespace
}  // namespace tav
