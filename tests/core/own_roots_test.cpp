// The roots of their own that a unit above the heap registers with it (core/heap/roots.h).

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "tests/core/heap_fixture.h"

namespace tav {
namespace {

using testing::BuildValue;
using testing::DescribeValue;
using testing::HeapTest;

// 5000-byte regions, so that a few hundred words make the chain grow.
HeapOptions SmallRegions() {
  HeapOptions o;
  o.freeMemoryAtStart = 200000;
  return o;
}

// A chain of cells of their own, as the turtles keep one, and its pattern.
Value gChain;
Value gPattern;

Value NewTurtleCell() {
  Value t = CleanIfNeeded(turtle::kSize, Chain::kCells);
  std::memset(CellPtr(t), 0, turtle::kSize);
  SetU8(t, 0, kTagTurtle);
  return t;
}

int gPatternsMade = 0;
Value MakePattern() {
  ++gPatternsMade;
  return NewTurtleCell();
}

const OwnRoots kOwnRoots = {&gChain, &gPattern, MakePattern};

class OwnRootsTest : public HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    ReleaseHeap();
    RegisterOwnRoots(&kOwnRoots);
    gPatternsMade = 0;
    StartHeap(SmallRegions());
  }
  void TearDown() override {
    HeapTest::TearDown();
    RegisterOwnRoots(nullptr);
  }
};

TEST_F(OwnRootsTest, EverySetUpRegistersBothAndMakesThePatternAndEveryReleaseEmptiesBoth) {
  // Both variables on the root stack, the chain's first, before the error state's roots;
  // the pattern made once, as the set-up's last cell: it lies before the empty list and
  // word that the values made after it.
  ASSERT_GE(RootStackDepth(), 2);
  EXPECT_EQ(RootStackEntry(0).single, &gChain);
  EXPECT_EQ(RootStackEntry(1).single, &gPattern);
  EXPECT_EQ(gPatternsMade, 1);
  ASSERT_TRUE(gPattern);
  EXPECT_EQ(TagOf(gPattern), kTagTurtle);
  if (!HeapStressMode()) {
    EXPECT_EQ(gPattern.offset(), 0);
  }
  gChain = NewTurtleCell();
  ReleaseHeap();
  EXPECT_FALSE(gChain);
  EXPECT_FALSE(gPattern);
  StartHeap(SmallRegions());
  EXPECT_EQ(gPatternsMade, 2);
  EXPECT_TRUE(gPattern);
}

// The cells of their own are written whole and noted nowhere: a cell of the chain, or
// the pattern, in an older region than the cells it refers to is reached only through
// them, at every collection of the younger regions.
TEST_F(OwnRootsTest, YoungCellsThatOnlyTheChainAndThePatternReachSurviveCollections) {
  gChain = NewTurtleCell();
  {
    Root second(NewTurtleCell());
    SetRef(gChain, turtle::kNext, second);
  }
  RootedList garbage;
  const size_t regions = CellRegionInfo().size();
  while (CellRegionInfo().size() < regions + 2) garbage.push_back(NewWordNode(kWordText, 90));
  garbage.clear();
  ASSERT_FALSE(IsInNewestRegion(gChain));
  ASSERT_FALSE(IsInNewestRegion(gPattern));
  // The chain and the pattern lie in older regions now; their fields get young cells.
  auto set = [](Value* cell, bool second, unsigned field, const char* notation) {
    Root value(BuildValue(notation));
    SetRef(second ? GetRef(*cell, turtle::kNext) : *cell, field, value);
  };
  set(&gChain, true, turtle::kShape, "[second shape]");
  set(&gChain, true, turtle::kTintCache, "[tint]");
  set(&gChain, false, turtle::kShape, "[first shape]");
  set(&gPattern, false, turtle::kShape, "[pattern shape]");
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 400; ++i) NewWordNode(kWordText, 90);
    BigClean();
  }
  VerifyHeap();
  EXPECT_EQ(DescribeValue(GetRef(gChain, turtle::kShape)), "[first shape]");
  EXPECT_EQ(DescribeValue(GetRef(GetRef(gChain, turtle::kNext), turtle::kShape)), "[second shape]");
  EXPECT_EQ(DescribeValue(GetRef(GetRef(gChain, turtle::kNext), turtle::kTintCache)), "[tint]");
  EXPECT_EQ(DescribeValue(GetRef(gPattern, turtle::kShape)), "[pattern shape]");
}

TEST_F(OwnRootsTest, TheyRegisterOnlyWhileNoHeapIsSetUp) {
  // The heap set up already has neither variable on its root stack.
  EXPECT_EXIT(RegisterOwnRoots(&kOwnRoots), ::testing::ExitedWithCode(99), "");
}

}  // namespace
}  // namespace tav
