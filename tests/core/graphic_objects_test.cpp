// Graphic objects made with a collection and one retry.

#include <gtest/gtest.h>

#include <memory>

#include "core/heap/cell_heap.h"
#include "core/heap/graphic_objects.h"
#include "tests/core/heap_fixture.h"

namespace tav::testing {
namespace {

// Sets the global success flag before and after each test, since a failure left over from one test
// would keep the next from collecting.
class GraphicObjectsTest : public HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    gGraphicObjects.lastCreationSucceeded = true;
  }
  void TearDown() override {
    gGraphicObjects.lastCreationSucceeded = true;
    HeapTest::TearDown();
  }
  static uint64_t Collections() { return GetHeapStats().collections; }
};

TEST_F(GraphicObjectsTest, AFailureCollectsOnceAndTriesAgain) {
  int attempts = 0;
  uint64_t before = Collections();
  auto made = CreateWithRetry([&] {
    ++attempts;
    // Fails on the first call and succeeds on the second, the one made after the collection.
    return std::unique_ptr<int>(attempts == 2 ? new int(7) : nullptr);
  });
  ASSERT_TRUE(made);
  EXPECT_EQ(attempts, 2);
  EXPECT_GT(Collections(), before);
  // The flag records the first attempt, so it is false although the retry delivered an object.
  EXPECT_FALSE(gGraphicObjects.lastCreationSucceeded);
}

TEST_F(GraphicObjectsTest, TwoFailuresInARowCollectOnce) {
  auto fail = [] { return std::unique_ptr<int>(); };
  uint64_t start = Collections();
  EXPECT_FALSE(CreateWithRetry(fail));
  uint64_t afterFirst = Collections();
  EXPECT_GT(afterFirst, start);
  EXPECT_FALSE(CreateWithRetry(fail));
  // With the flag already false the second failure returns without a collection, so a lasting
  // shortage does not cost one for every request.
  EXPECT_EQ(Collections(), afterFirst);
  EXPECT_FALSE(gGraphicObjects.lastCreationSucceeded);
}

TEST_F(GraphicObjectsTest, ASuccessReArmsTheRetry) {
  auto fail = [] { return std::unique_ptr<int>(); };
  EXPECT_FALSE(CreateWithRetry(fail));
  EXPECT_TRUE(CreateWithRetry([] { return std::make_unique<int>(1); }));
  EXPECT_TRUE(gGraphicObjects.lastCreationSucceeded);
  // Counted after the success, so the increase can come from the last failure alone.
  uint64_t before = Collections();
  EXPECT_FALSE(CreateWithRetry(fail));
  EXPECT_GT(Collections(), before);
}

TEST_F(GraphicObjectsTest, BitmapsAndContexts) {
  auto colour = CreateCompatibleBitmapRetry(3, 2);
  ASSERT_TRUE(colour);
  EXPECT_TRUE(colour->IsColour());
  auto mono = CreateBitmapRetry(3, 2, 1);
  ASSERT_TRUE(mono);
  EXPECT_TRUE(mono->IsMono());
  EXPECT_TRUE(CreateCompatibleDCRetry());
  // A size the engine refuses is a failure after the collection.
  uint64_t before = Collections();
  // A width of 0 is refused. The creations above succeeded and left the flag true, which is why
  // this failure collects.
  EXPECT_FALSE(CreateCompatibleBitmapRetry(0, 5));
  EXPECT_GT(Collections(), before);
  EXPECT_FALSE(GdiResourcesLow());
}

}  // namespace
}  // namespace tav::testing
