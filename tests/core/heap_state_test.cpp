// The heap object as a whole (core/heap/heap_state.h).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/heap/cell_heap.h"
#include "core/heap/heap_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "tests/core/heap_fixture.h"

namespace tav {
namespace {

using testing::BuildValue;
using testing::HeapTest;

// 5000-byte regions, so that a few hundred words make the chain grow.
HeapOptions SmallRegions() {
  HeapOptions o;
  o.freeMemoryAtStart = 200000;
  return o;
}

// Every part of the heap object is set back by the next set-up: a heap set up over a busy
// one (regions queued, notes, stacks, roots, free cells) is a fresh heap in all it shows.
TEST_F(HeapTest, ASetUpOverABusyHeapIsAFreshHeap) {
  StartHeap(SmallRegions());
  const std::string fresh = HeapDump();
  const HeapStats freshStats = GetHeapStats();
  {
    RootedList kept;
    for (int i = 0; i < 300; ++i) {
      kept.push_back(BuildValue("[busy " + std::to_string(i) + "]"));
      NewWordNode(kWordText, 90);
    }
    for (int i = 0; i < 5; ++i) PushOperand(kept[i]);
    PushOperator(kFrameLoop, 0, 0, 0, kept[0]);
    PushOperator(kFrameProcedure, 0, 0, 0, kept[1]);
    PopOperand();  // a free operand cell
    EXPECT_GT(GetHeapStats().queued, 0);
    StartHeap(SmallRegions());
  }
  EXPECT_EQ(HeapDump(), fresh);
  const HeapStats again = GetHeapStats();
  EXPECT_EQ(again.allocationCounter, freshStats.allocationCounter);
  EXPECT_EQ(again.cellRegions, freshStats.cellRegions);
  EXPECT_EQ(again.queued, freshStats.queued);
  EXPECT_EQ(again.collections, freshStats.collections);
  EXPECT_EQ(again.memoryInUse, freshStats.memoryInUse);
  EXPECT_FALSE(gHeap.stacks.stack);
  EXPECT_FALSE(gHeap.stacks.opStack);
  EXPECT_EQ(gHeap.stacks.procedureDepth, 0);
  EXPECT_FALSE(InnermostLoopFrame());
  EXPECT_FALSE(gHeap.freeLists.operands);
  EXPECT_FALSE(gHeap.freeLists.frames);
  EXPECT_TRUE(gHeap.regions.written.empty());
  for (const std::vector<uint16_t>& feeds : gHeap.notes.feeds) EXPECT_TRUE(feeds.empty());
  for (const std::vector<uint32_t>& records : gHeap.notes.nameRecordsInto) EXPECT_TRUE(records.empty());
}

}  // namespace
}  // namespace tav
