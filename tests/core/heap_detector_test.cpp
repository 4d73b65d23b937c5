// The heap's detectors fire: each fault below is one the collection stress runs and the
// checked builds are there to catch, so each must end the program with its internal
// error rather than pass unseen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "core/codes/error_numbers.h"
#include "core/data/values.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/roots.h"

namespace tav {
namespace {

// A heap that collects only when it must, whatever the environment asks, so that a
// fault stays where the test put it.
void QuietHeap() {
  unsetenv("TAVRINO_GC_STRESS");
  ASSERT_TRUE(InitHeap());
  InitValues();
}

TEST(HeapDetectorDeathTest, RootsReleasedOutOfOrder) {
  EXPECT_EXIT(
      {
        QuietHeap();
        auto first = std::make_unique<Root>();
        auto second = std::make_unique<Root>();
        first.reset();  // the younger root is still registered
      },
      ::testing::ExitedWithCode(99), " 5\n");
}

TEST(HeapDetectorDeathTest, AnOlderCellPointingAtAYoungerOneFailsTheHeapCheck) {
  EXPECT_EXIT(
      {
        QuietHeap();
        Root old(NewListCell(0, Value(), Value()));
        // Live cells until one lands in a later region than the old cell's.
        Root young;
        do {
          young = NewListCell(0, Value(), young);
        } while (young.get().selector() == old.get().selector());
        // Cells are filled once when made: a later write to a younger cell is the fault.
        SetRef(old, list_cell::kNext, young);
        VerifyHeap();
      },
      ::testing::ExitedWithCode(99), " 9102\n");
}

TEST(HeapDetectorDeathTest, AReferenceKeptAcrossACollection) {
#if !TAVRINO_CHECK_REFS
  GTEST_SKIP() << "references are checked only in builds with TAVRINO_CHECK_REFS";
#endif
  EXPECT_EXIT(
      {
        QuietHeap();
        Value stale = NewListCell(0, Value(), Value());  // not a root
        BigClean();
        (void)TagOf(stale);
      },
      // A stale reference (9101), or one into a region the collection gave back (9100).
      ::testing::ExitedWithCode(99), " 910[01]\n");
}

}  // namespace
}  // namespace tav
