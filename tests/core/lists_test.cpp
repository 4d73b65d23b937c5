/*
 * Checks how lists are built, copied, joined and compared. Inputs are written as text and go
 * through the operand stack or are held in Root handles, which keep them valid while further cells
 * are allocated. Contents are compared as printed text; where a result must share cells with its
 * input, the cells themselves are compared.
 */
#include "core/data/lists.h"

#include <gtest/gtest.h>

#include "core/data/numbers.h"
#include "core/data/words.h"
#include "core/heap/cell_layout.h"
#include "tests/core/heap_fixture.h"

namespace tav {
namespace {

using testing::BuildValue;
using testing::DescribeValue;
using ListTest = testing::HeapTest;

// Each value goes on the stack before the next is built, so the stack keeps it alive during that
// allocation. The last one ends on top.
void PushAll(std::initializer_list<const char*> values) {
  for (const char* v : values) PushOperand(BuildValue(v));
}

TEST_F(ListTest, MakeListKeepsInputOrder) {
  PushAll({"a", "[b c]", "[]"});
  EXPECT_EQ(DescribeValue(MakeList(3)), "[a [b c] []]");
  EXPECT_EQ(MakeList(0), EmptyList);
}

// Words go in whole and lists give up their items: [b c] adds b and c, [] adds nothing, and [[d]]
// adds the list [d], which is not opened further.
TEST_F(ListTest, MakeSentenceFlattensOneLevel) {
  PushAll({"a", "[b c]", "[]", "[[d]]"});
  EXPECT_EQ(DescribeValue(MakeSentence(4)), "[a b c [d]]");
  Root only(BuildValue("[x y]"));
  PushOperand(only);
  EXPECT_EQ(MakeSentence(1), only.get()) << "a single list input is shared";
  PushAll({"[]", "[]"});
  EXPECT_EQ(MakeSentence(2), EmptyList);
}

TEST_F(ListTest, CopiesAndReversal) {
  Root l(BuildValue("[1 2 3 4]"));
  EXPECT_EQ(DescribeValue(CopyAllButLast(l)), "[1 2 3]");
  EXPECT_EQ(DescribeValue(CopyFirstN(2, l)), "[1 2]");
  EXPECT_EQ(DescribeValue(CopyFirstN(9, l)), "[1 2 3 4]");
  EXPECT_EQ(DescribeValue(ReverseList(l)), "[4 3 2 1]");
  EXPECT_EQ(DescribeValue(l), "[1 2 3 4]") << "inputs are never changed";
  Root one(BuildValue("[x]"));
  EXPECT_EQ(ReverseList(one), one.get());
  // Nothing remains of a one-item list, and the result is a null value, not EmptyList.
  EXPECT_FALSE(CopyAllButLast(one));
  Root tail(BuildValue("[z]"));
  Value joined = AppendLists(l, tail);
  EXPECT_EQ(DescribeValue(joined), "[1 2 3 4 z]");
  // The tail has a single cell, so the last cell of the joined list must be that very cell.
  Value last = joined;
  while (ListNext(last)) last = ListNext(last);
  EXPECT_EQ(last, tail.get()) << "the second list is shared";
}

TEST_F(ListTest, DeepEquality) {
  struct Row { const char* a; const char* b; bool folding; bool equal; };
  const Row rows[] = {
      {"[1 [2 3]]", "[1.0 [2 3]]", true, true},
      {"[a]", "[A]", true, true},
      {"[a]", "[A]", false, false},
      {"[]", "[[]]", true, false},
      {"[a b]", "[a b c]", true, false},
      {"[a b c]", "[a b]", true, false},
      {"[[a [b]] c]", "[[a [b]] c]", true, true},
      {"[[a [b]] c]", "[[a [B]] d]", true, false},
      {"[1 01 1e0]", "[1.0 1 1]", true, true},
      {"abc", "ABC", true, true},
      {"abc", "[abc]", true, false},
  };
  for (const Row& row : rows) {
    DataOptions.CaseFolding = row.folding;
    Root a(BuildValue(row.a));
    Root b(BuildValue(row.b));
    // Both orders are tried, since a shorter list may stand on either side. The operand count
    // afterwards shows that a comparison that stops early leaves nothing on the stack.
    EXPECT_EQ(ValuesEqual(a, b), row.equal) << row.a << " vs " << row.b;
    EXPECT_EQ(ValuesEqual(b, a), row.equal) << row.b << " vs " << row.a;
    EXPECT_EQ(OperandCount(), 0);
  }
  DataOptions.CaseFolding = 1;
}

TEST_F(ListTest, DeeplyNestedListsNeedNoRecursion) {
  Root a, b;
  // Under stress every allocation copies the whole live set.
  int depth = HeapStressMode() ? 2000 : 100000;
  // Each round wraps the list so far in a new cell. The two chains are built separately, so their
  // outer cells differ and the comparison has to go down through the levels.
  for (int i = 0; i < depth; ++i) {
    a = NewListCell(0, a.get() ? a.get() : EmptyList, Value());
    b = NewListCell(0, b.get() ? b.get() : EmptyList, Value());
  }
  EXPECT_TRUE(ValuesEqual(a, b));
}

TEST_F(ListTest, NumberWordsEqualTheirText) {
  Root whole(IntegerWord(5)), text(BuildValue("5.0"));
  EXPECT_TRUE(AtomsEqual(whole, text));
  // The two values differ by one across the top of the signed 32-bit range; clamping the real to
  // an integer would make them equal.
  Root big(NumberWord(NumberRecord::Real(2147483648.0L))), whole2(IntegerWord(2147483647));
  EXPECT_FALSE(AtomsEqual(big, whole2));
}

TEST_F(ListTest, ImagesEqualOnlyWithTheSamePhases) {
  auto image = [](Value phase) {
    // NewWordNode may move cells, so the phase is rooted before the call. The new node needs no
    // root because nothing is allocated after it.
    Root p(phase);
    Value w = NewWordNode(kWordImage + 1, 4);
    SetRef(w, word_node::kData, p);
    return w;
  };
  Root phase(NewPhase(0, 0));
  // a and b hold the same phase cell; c holds another made from the same arguments. Equality
  // therefore goes by the cell, not by its contents.
  Root a(image(phase)), b(image(phase)), c(image(NewPhase(0, 0)));
  EXPECT_TRUE(AtomsEqual(a, b));
  EXPECT_FALSE(AtomsEqual(a, c));
  EXPECT_FALSE(AtomsEqual(EmptyWord, a));
  EXPECT_FALSE(AtomsEqual(a, EmptyWord));
}

}  // namespace
}  // namespace tav
