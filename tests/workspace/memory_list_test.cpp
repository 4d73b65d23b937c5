// The memory list as a model: its order, its search and its texts, and how the
// interpreter's refresh keeps it in step with the workspace (through a stand-in window
// that holds only the list).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_layout.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "core/services/memory_window_services.h"
#include "tests/core/eval_fixture.h"
#include "workspace/memory_list.h"

namespace tav::testing {
namespace {

// Checks the memory list in three layers: the reading and ordering of single entries, the list on
// its own, and the list driven by the interpreter. An entry's text is a kind digit, the name, a
// space and a state digit, and the tests fill and compare lists in that form. The refresh tests
// install a window that forwards its calls to a list, run Logo instructions, call
// RefreshMemoryWindow, then compare the list and what its hooks recorded. Case folding is a global
// option, so tests that depend on it set it before the list is filled.
std::vector<std::string> TextsOf(const MemoryList& list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list.Count(); ++i) texts.push_back(list.EntryTextAt(i).bytes());
  return texts;
}

// Gives bare names in list order, not in the order of selection; entries of different kinds with
// one name look the same here.
std::vector<std::string> SelectedOf(const MemoryList& list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list.Count(); ++i) {
    if (list.Selected(i)) texts.push_back(list.Entry(i).name.bytes());
  }
  return texts;
}

TEST(MemoryEntryTest, TextsReadBackAsTheyWereWritten) {
  struct Row {
    const char* text;
    uint8_t kind;
    const char* name;
    uint8_t state;
  };
  // "ab" has neither kind digit nor state and reads as a procedure with state '0'. In "1a b 1" the
  // last space ends the name, so the inner one stays part of it.
  for (const Row& row : {Row{"1square 2", '1', "square", '2'}, Row{"2x 1", '2', "x", '1'},
                         Row{"0start 3", '0', "start", '3'}, Row{"ab", '1', "ab", '0'},
                         Row{"1a b 1", '1', "a b", '1'}}) {
    const MemoryEntry entry = EntryFromText(ByteString::Ascii(row.text));
    EXPECT_EQ(entry.kind, row.kind) << row.text;
    EXPECT_EQ(entry.name.bytes(), row.name) << row.text;
    EXPECT_EQ(entry.state, row.state) << row.text;
  }
  MemoryEntry entry = EntryFromText(ByteString::Ascii("3rex 2"));
  EXPECT_EQ(EntryText(entry).bytes(), "3rex 2");
  // The key is the text without its state but with the space after the name, the form the searches
  // below use.
  EXPECT_EQ(EntryKey(entry).bytes(), "3rex ");
}

TEST(MemoryEntryTest, KindsComeFirstThenNamesByTheCaseOption) {
  auto compare = [](const char* a, const char* b, bool folding) {
    return CompareMemoryEntries(EntryFromText(ByteString::Ascii(a)), EntryFromText(ByteString::Ascii(b)), folding);
  };
  EXPECT_EQ(compare("0zz 1", "1aa 1", true), -1);  // the start procedure before every procedure
  EXPECT_EQ(compare("1zz 1", "2aa 1", true), -1);
  EXPECT_EQ(compare("3aa 1", "2zz 1", true), 1);
  EXPECT_EQ(compare("1Abc 1", "1abc 3", true), 0);  // the state never counts
  // Without folding the character codes decide: 'A' (65) sorts before 'a' (97), so names that were
  // equal above now differ.
  EXPECT_EQ(compare("1Abc 1", "1abc 1", false), -1);
  EXPECT_EQ(compare("1b 1", "1A 1", false), 1);
}

class MemoryListModelTest : public ::testing::Test {
 protected:
  MemoryList list{MemoryListHooks{}};

  void Add(std::initializer_list<const char*> texts) {
    for (const char* t : texts) list.AddEntryFromText(ByteString::Ascii(t));
  }
};

TEST_F(MemoryListModelTest, EntriesSortAsTheyAreAddedAndAreFoundByKindAndName) {
  DataOptions.CaseFolding = 1;
  Add({"3rex 1", "2size 1", "1square 1", "1Arc 1", "0go 1", "2abc 1", "1zigzag 1"});
  EXPECT_EQ(TextsOf(list), (std::vector<std::string>{"0go 1", "1Arc 1", "1square 1", "1zigzag 1", "2abc 1", "2size 1",
                                                      "3rex 1"}));
  struct Row {
    const char* key;
    int index;
  };
  // The state in a key is ignored and its closing space is optional, so "1SQUARE 3" and "1square"
  // both find row 2. A key without a name, "1" or "", finds nothing.
  for (const Row& row : {Row{"1square 1", 2}, Row{"1square ", 2}, Row{"1SQUARE 3", 2}, Row{"1square", 2},
                         Row{"2square ", -1}, Row{"3rex ", 6}, Row{"1", -1}, Row{"", -1}, Row{"1nothing ", -1}}) {
    EXPECT_EQ(list.FindMemoryEntry(ByteString::Ascii(row.key)), row.index) << row.key;
  }
}

TEST_F(MemoryListModelTest, ATypedLetterSelectsTheNextNameWithItAndWrapsRound) {
  DataOptions.CaseFolding = 1;
  Add({"1apple 1", "1banana 1", "1avocado 1", "2ant 1"});
  // apple, avocado, banana, ant: from the caret (0) the next "a" is avocado, then ant,
  // then round to apple.
  EXPECT_EQ(list.SelectByFirstLetter('A'), 1);
  EXPECT_EQ(list.SelectByFirstLetter('a'), 3);
  EXPECT_EQ(list.SelectByFirstLetter('a'), 0);
  EXPECT_EQ(SelectedOf(list), (std::vector<std::string>{"apple"}));
  // A letter that starts no name gives -1 and leaves the selection as it was.
  EXPECT_EQ(list.SelectByFirstLetter('q'), -1);
  EXPECT_EQ(SelectedOf(list), (std::vector<std::string>{"apple"}));
}

TEST_F(MemoryListModelTest, RangesAndScrollingFollowTheCaret) {
  // Counting from 100 keeps every name at three digits, so text order equals number order and row
  // i holds p(100+i).
  for (int i = 0; i < 20; ++i) list.AddEntryFromText(ByteString::Ascii("1p" + std::to_string(100 + i) + " 1"));
  list.SetVisibleRows(5);
  list.SetAnchorIndex(3);
  list.SelectRangeTo(6);
  // Both ends belong to the range: rows 3, 4, 5 and 6.
  EXPECT_EQ(list.SelectedCount(), 4);
  list.ScrollEntryIntoView(12);
  // Scrolling goes just far enough: with 5 rows visible, row 12 becomes the last one when the top
  // is 12 - 5 + 1 = 8.
  EXPECT_EQ(list.TopIndex(), 8);
  list.ScrollEntryIntoView(2);
  // Row 2 lies above the top row 8, so it becomes the top row itself.
  EXPECT_EQ(list.TopIndex(), 2);
  list.DeselectAll();
  EXPECT_EQ(list.SelectedCount(), 0);
}

TEST_F(MemoryListModelTest, SelectingOneRowKeepsTheAnchor) {
  for (int i = 0; i < 6; ++i) list.AddEntryFromText(ByteString::Ascii("1p" + std::to_string(100 + i) + " 1"));
  list.SetAnchorIndex(1);
  list.SelectRangeTo(3);
  list.SelectOnly(5);
  EXPECT_EQ(list.SelectedCount(), 1);
  EXPECT_TRUE(list.Selected(5));
  EXPECT_EQ(list.CaretIndex(), 5);
  // The caret moves to row 5 while the anchor stays at row 1, where the range began.
  EXPECT_EQ(list.AnchorIndex(), 1);
}

// A window that is nothing but its list, installed as the interpreter's memory window.
class ListOnlyWindow : public MemoryWindowServices {
 public:
  explicit ListOnlyWindow(MemoryListHooks hooks) : list(std::move(hooks)) {}
  void BeginMemoryListUpdate() override { list.BeginMemoryListUpdate(); }
  void PutEntry(MemoryEntryKind kind, Value record) override { list.PutEntry(kind, record); }
  void PruneMemoryWindow() override { list.PruneMemoryList(); }
  void EndMemoryListUpdate() override { list.EndMemoryListUpdate(); }
  void ClearMemoryWindow() override { list.Clear(); }
  MemoryList list;
};

class MemoryListRefreshTest : public EvalTest {
 protected:
  void SetUp() override {
    EvalTest::SetUp();
    DataOptions.CaseFolding = 1;
    MemoryListHooks hooks;
    // The hooks capture the fixture and write to its vectors, so the window holding them must not
    // outlive it.
    hooks.closeWindowOf = [this](const MemoryEntry& entry) { closed.push_back(entry.name.bytes()); };
    hooks.refreshView = [this](Value record, uint8_t kind) {
      // The kind digit goes before the name, so a changed variable v is recorded as "2v".
      refreshed.push_back(std::string(1, static_cast<char>(kind)) + GetString(GetRef(record, name_record::kName)).bytes());
    };
    window_ = std::make_unique<ListOnlyWindow>(std::move(hooks));
    previous_ = SetMemoryWindowServices(window_.get());
  }
  void TearDown() override {
    // The previous services go back before the window is destroyed; otherwise the interpreter
    // would be left with a pointer to a dead object.
    SetMemoryWindowServices(previous_);
    window_.reset();
    EvalTest::TearDown();
  }
  // A procedure as `to` makes it, its change marks set.
  void DefineProcedure(const std::string& name, const std::string& text) {
    Define(name, text);
    MarkItemSet(LookupName(NameStore.NameTree, ByteString(name)), WorkspaceItem::Procedure, false);
  }
  // Runs the instructions and refreshes as the top-level loop does after each line.
  void Step(const std::string& instructions) {
    Run(instructions);
    // An expectation rather than an assertion, so the refresh still runs after a failed
    // instruction.
    EXPECT_EQ(ErrorState.ErrorCode, 0) << instructions;
    RefreshMemoryWindow();
  }
  MemoryList& List() { return window_->list; }

  std::vector<std::string> closed, refreshed;

 private:
  std::unique_ptr<ListOnlyWindow> window_;
  MemoryWindowServices* previous_ = nullptr;
};

TEST_F(MemoryListRefreshTest, TheListFollowsTheWorkspace) {
  struct Row {
    const char* instructions;
    std::vector<std::string> texts;
  };
  // The rows build on each other, each starting from the workspace the last one left. The three
  // erase forms remove the procedure, the variable and the property list of square in turn.
  // Burying size hides its entry without erasing it, which is why setbury "true brings it back;
  // the next row hides it again and removes rex's last property, leaving the list empty.
  const std::vector<Row> rows = {
      {"[make \"size 100 pprop \"rex \"age 3]", {"1square 1", "2size 1", "3rex 1"}},
      // A procedure, a variable and a property list of one name: three entries, in that order.
      {"[make \"square 5 pprop \"square \"a 1]", {"1square 1", "2size 1", "2square 1", "3rex 1", "3square 1"}},
      {"[erase \"square erase \":square erase \"\"square]", {"2size 1", "3rex 1"}},
      {"[bury \":size]", {"3rex 1"}},
      {"[setbury \"true]", {"2size 1", "3rex 1"}},
      {"[setbury \"false remprop \"rex \"age]", {}},
      // Made and erased between two refreshes: no trace.
      {"[make \"gone 1 erase \":gone]", {}},
  };
  // No refresh follows here, so the first row's refresh brings in square together with size and
  // rex.
  DefineProcedure("square", "[[n] [fd :n]]");
  for (const Row& row : rows) {
    Step(row.instructions);
    EXPECT_EQ(TextsOf(List()), row.texts) << row.instructions;
  }
}

TEST_F(MemoryListRefreshTest, AnEntryLeavesWithItsWindowAndAChangedItemIsLaidOutAgain) {
  DefineProcedure("a", "[[] [print 1]]");
  Step("[make \"v 1]");
  Step("[make \"v 2]");
  // One record from two refreshes: putting v in for the first time does not call the hook,
  // changing its value does, and the untouched procedure a is not reported.
  EXPECT_EQ(refreshed, (std::vector<std::string>{"2v"}));
  Step("[erase \"a]");
  EXPECT_EQ(closed, (std::vector<std::string>{"a"}));
}

TEST_F(MemoryListRefreshTest, ABatchKeepsTheSelectedEntryAtItsRow) {
  for (int i = 0; i < 10; ++i) DefineProcedure("p" + std::to_string(i), "[[] [print 1]]");
  RefreshMemoryWindow();
  List().SetVisibleRows(4);
  List().SelectMemoryEntry(ByteString::Ascii("1p5 "), true);
  List().SetTopIndex(4);  // p5 shows on the second row
  DefineProcedure("a", "[[] [print 2]]");
  RefreshMemoryWindow();
  // The new entry was selected while it went in; afterwards the old selection is back,
  // on the same row.
  EXPECT_EQ(SelectedOf(List()), (std::vector<std::string>{"p5"}));
  // "a" sorts before p0, so p5 moves from row 5 to row 6 and the top must move from 4 to 5 to keep
  // p5 on the second visible row.
  EXPECT_EQ(List().TopIndex(), List().FindMemoryEntry(ByteString::Ascii("1p5 ")) - 1);
}

}  // namespace
}  // namespace tav::testing
