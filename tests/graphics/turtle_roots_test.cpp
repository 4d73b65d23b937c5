// The turtles' roots as the heap keeps them: registered before the heap is set up, as the
// program registers them when the turtle graphics installs itself.

#include <gtest/gtest.h>

#include <cstring>

#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/roots.h"
#include "graphics/turtle_roots.h"
#include "tests/core/heap_fixture.h"

namespace tav {
namespace {

class TurtleRootsTest : public testing::HeapTest {
 protected:
  void SetUp() override {
    RegisterTurtleRoots();
    HeapTest::SetUp();
  }
  void TearDown() override {
    HeapTest::TearDown();
    UnregisterTurtleRoots();
  }
};

TEST_F(TurtleRootsTest, AFreshHeapHoldsTheTemplateFirst) {
  if (HeapStressMode()) GTEST_SKIP() << "handles are handed out in another order under stress";
  // The list's and the template's roots, the error state's four and the empty list's and
  // word's; the template turtle (176), the empty list (10) and the empty word (8).
  EXPECT_EQ(HeapDump(),
            " Temp=8 Stack=0 OpStack=0 Tmp=(32000,1) MaxRegion=32000\n"
            " TempOp=1 TempSt=1\n"
            " CreatedImages=0, DeletedImages=0, Difference=0\n"
            " Images=0\n"
            "REGIONY:\n"
            " 1   0   194 32000     2\n"
            "32768   0     0\n");
  EXPECT_EQ(gTurtleRoots.defaultTurtle.offset(), 0);
  EXPECT_FALSE(gTurtleRoots.turtleList);
}

TEST_F(TurtleRootsTest, TheTemplateIsMadeWithItsDefaultsAndReleasedWithTheHeap) {
  const Value t = gTurtleRoots.defaultTurtle;
  ASSERT_TRUE(t);
  EXPECT_EQ(TagOf(t), kTagTurtle);
  EXPECT_EQ(GetU8(t, turtle::kPhase), 1);
  EXPECT_EQ(GetU8(t, turtle::kPen), 1);
  EXPECT_EQ(GetU8(t, turtle::kPenColour), 0);
  EXPECT_EQ(GetU16(t, turtle::kPenWidth), 1);
  EXPECT_EQ(GetU8(t, turtle::kFlags), 1);
  EXPECT_FALSE(GetRef(t, turtle::kShape));
  Root copy(CloneDefaultTurtle());
  EXPECT_EQ(std::memcmp(CellPtr(copy), CellPtr(gTurtleRoots.defaultTurtle), turtle::kSize), 0);
  gTurtleRoots.turtleList = copy;
  ReleaseHeap();
  EXPECT_FALSE(gTurtleRoots.turtleList);
  EXPECT_FALSE(gTurtleRoots.defaultTurtle);
  StartHeap(HeapOptions{});
}

}  // namespace
}  // namespace tav
