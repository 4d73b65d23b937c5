/*
 * Fills the name tree through MakeName and then examines what NameStore.NameTree holds: balance,
 * sorted order, lookups with and without case folding, and the lists of buried names drawn from
 * it. The fixture sets up the heap first and the tree after it. Two tests flip global switches,
 * DataOptions.CaseFolding and SetBuriedShown, and set them back once the changed state has been
 * checked.
 */
#include "core/names/name_tree.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/data/words.h"
#include "core/heap/cell_layout.h"
#include "tests/core/heap_fixture.h"

namespace tav {
namespace {

using testing::DescribeValue;

class NameTreeTest : public testing::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    InitNameTree();
  }
  static ByteString B(const char* s) { return ByteString::Ascii(s); }
};

// Checks the order and the balance marks of every subtree; answers its height.
int CheckSubtree(Value node) {
  if (!node) return 0;
  Value left = GetRef(node, name_record::kLeft), right = GetRef(node, name_record::kRight);
  if (left) {
    EXPECT_LT(CompareWordsExact(GetRef(left, name_record::kName), GetRef(node, name_record::kName)), 1);
  }
  int hl = CheckSubtree(left), hr = CheckSubtree(right);
  uint8_t balance = GetU8(node, name_record::kBalance);
  // Mark 0 stands for equal heights, 1 for a taller right side and 2 for a taller left side: with
  // hl 2 and hr 3 the record must hold 1.
  EXPECT_EQ(balance, hl == hr ? 0 : (hr > hl ? 1 : 2));
  EXPECT_LE(std::abs(hl - hr), 1);
  return 1 + std::max(hl, hr);
}

TEST_F(NameTreeTest, OrderedInsertionsStayBalanced) {
  const int n = HeapStressMode() ? 200 : 1000;
  char buf[16];
  for (int i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "n%05d", i);
    MakeName(B(buf));
  }
  // These names fall and sort before the whole first batch, so the tree now grows at its left edge
  // after growing at its right; rebalancing is needed in both directions.
  for (int i = n; i-- > 0;) {
    std::snprintf(buf, sizeof buf, "m%05d", i);
    MakeName(B(buf));
  }
  int height = CheckSubtree(NameStore.NameTree);
  // A height-balanced tree of N nodes is at most about 1.44 * log2(N + 2) high. For 2000 names the
  // limit here is about 15.9, so 15 levels pass and 16 fail.
  EXPECT_LE(height, 1.45 * std::log2(2.0 * n + 2));
  for (int i = 0; i < n; i += 37) {
    std::snprintf(buf, sizeof buf, "N%05d", i);
    Value r = LookupName(NameStore.NameTree, B(buf));
    ASSERT_TRUE(r) << buf;
    std::snprintf(buf, sizeof buf, "n%05d", i);
    EXPECT_EQ(WordText(r), B(buf));
  }
  int count = 0;
  ByteString last;
  WalkNameTree(NameStore.NameTree, [&](Value r) {
    ByteString name = WordText(r);
    // The first name has no predecessor to compare with; the strict comparison of the later ones
    // also rules out duplicates.
    if (count++) {
      EXPECT_LT(last, name);
    }
    last = name;
  });
  EXPECT_EQ(count, 2 * n);
}

TEST_F(NameTreeTest, CaseFoldingDecidesWhetherCasesMeetOneRecord) {
  Value forward = MakeName(B("forward"));
  EXPECT_EQ(MakeName(B("Forward")), forward);
  EXPECT_EQ(LookupName(NameStore.NameTree, B("FORWARD")), forward);
  DataOptions.CaseFolding = 0;
  EXPECT_FALSE(LookupName(NameStore.NameTree, B("FORWARD")));
  Value upper = MakeName(B("FORWARD"));
  EXPECT_NE(upper, forward);
  EXPECT_EQ(LookupName(NameStore.NameTree, B("forward")), forward);
  DataOptions.CaseFolding = 1;
  // Both records are still found exactly; a folded lookup finds one of them.
  EXPECT_EQ(LookupName(NameStore.NameTree, B("FORWARD")), upper);
  EXPECT_EQ(LookupName(NameStore.NameTree, B("forward")), forward);
  EXPECT_TRUE(LookupName(NameStore.NameTree, B("Forward")));
  CheckSubtree(NameStore.NameTree);
}

TEST_F(NameTreeTest, BuriedListsProceduresThenVariablesThenProperties) {
  auto make = [&](const char* name, unsigned field, uint8_t flags) {
    Value r = MakeName(B(name));
    SetRef(r, field, EmptyList);
    SetU8(r, name_record::kFlags, GetU8(r, name_record::kFlags) | flags);
  };
  make("zeta", name_record::kProcedure, kNameProcedureBuried);
  make("alpha", name_record::kProcedure, kNameProcedureBuried);
  make("hidden", name_record::kProcedure, kNameProcedureBuried | kNameSecret);
  make("open", name_record::kProcedure, 0);
  make("size", name_record::kValue, kNameVariableBuried);
  make("colour", name_record::kProperties, kNamePropertiesBuried);
  // A call puts its names in front of the list passed in, so the kinds are asked for backwards, 3,
  // 2, 1, to end with procedures first. The secret name is left out.
  Root buried(ListWorkspaceNames(3));
  buried = ListWorkspaceNames(2, buried);
  buried = ListWorkspaceNames(1, buried);
  EXPECT_EQ(DescribeValue(buried), "[alpha zeta :size \"colour]");
  EXPECT_EQ(DescribeValue(EmptyIfNil(ListWorkspaceNames(4))), "[open]");
  SetBuriedShown(true);
  EXPECT_EQ(DescribeValue(EmptyIfNil(ListWorkspaceNames(4))), "[alpha open zeta]");
  SetBuriedShown(false);
}

}  // namespace
}  // namespace tav
