// The host's refusal of memory: the block held back is given up, the heap takes what it
// holds then as its most and fails with out of memory where the program catches it, with
// room left to recover; once memory can be had again, the heap may grow again.

#include "core/heap/host_memory.h"

#include <gtest/gtest.h>

#include <new>

#include "core/codes/error_numbers.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "tests/core/eval_fixture.h"

namespace tav::testing {
namespace {

class HostMemoryTest : public EvalTest {
 protected:
  // Small regions, so that the room to recover is small too.
  void SetUp() override {
    HeapOptions o;
    o.freeMemoryAtStart = 200000;
    StartInterpreter(o);
  }
  void TearDown() override {
    RemoveHostMemoryGuard();
    EvalTest::TearDown();
  }
};

TEST_F(HostMemoryTest, ARefusalIsTheHeapsLimitUntilMemoryCanBeHadAgain) {
  ASSERT_TRUE(InstallHostMemoryGuard(1 << 20));
  Run("[make \"small [a b c]]");
  ASSERT_EQ(ErrorState.ErrorCode, 0);
  const uint64_t held = GetHeapStats().memoryInUse;
  // The host refuses (as operator new's handler or the heap's own blocks report it).
  EXPECT_TRUE(HostMemoryRefused());
  EXPECT_FALSE(HoldingBack());
  Run("[make \"l [] repeat 10000000 [make \"l fput repcount :l]]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorOutOfMemory);
  EXPECT_LT(GetHeapStats().memoryInUse, held + (64u << 10)) << "far below the configured limit";
  // The error's recovery leaves room for the next line, which frees the list; the memory
  // can then be held back again and the heap grows past where it stopped.
  ClearError();
  LeaveRoomToRecover();
  Run("[make \"l []]");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  LeaveRoomToRecover();
  EXPECT_TRUE(HoldingBack());
  Run("[make \"l [] repeat 3000 [make \"l fput repcount :l] print count :l]");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_EQ(output.substr(output.size() - 5), "3000\n");
}

TEST_F(HostMemoryTest, OperatorNewGivesUpTheHeldBackBlockBeforeItFails) {
  ASSERT_TRUE(InstallHostMemoryGuard(1 << 20));
  EXPECT_TRUE(HoldingBack());
  // The handler operator new calls when the host refuses: the block is given up (and
  // the allocation is tried again), the heap is told.
  std::new_handler handler = std::get_new_handler();
  ASSERT_NE(handler, nullptr);
  handler();
  EXPECT_FALSE(HoldingBack());
  EXPECT_TRUE(TakeHostRefusal());
  EXPECT_FALSE(TakeHostRefusal());
  // With nothing held back a refusal is the end of the program: exit code 99.
  EXPECT_EXIT(handler(), ::testing::ExitedWithCode(99), "");
}

}  // namespace
}  // namespace tav::testing
