#include "core/heap/cell_heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "core/data/lists.h"
#include "core/data/words.h"
#include "core/heap/cell_layout.h"
#include "platform/handle_table.h"
#include "tests/core/eval_fixture.h"
#include "tests/core/heap_fixture.h"

namespace tav {
namespace {

using testing::BuildValue;
using testing::DescribeValue;
using testing::HeapTest;

// 5000-byte regions, as on a machine with little memory; `limit` bounds the whole heap.
HeapOptions SmallHeap(uint64_t limit = 64u << 20) {
  HeapOptions o;
  o.memoryLimit = limit;
  o.freeMemoryAtStart = 200000;
  return o;
}

// Allocates `bytes` of garbage in words of 100 characters.
void Churn(int bytes) {
  for (int done = 0; done < bytes; done += 106) NewWordNode(kWordText, 100);
}

void ExpectNumbersConsecutive() {
  std::vector<RegionInfo> regions = CellRegionInfo();  // newest first
  for (size_t i = 0; i < regions.size(); ++i)
    EXPECT_EQ(regions[i].number, regions.size() - i) << "region " << i << " from the newest";
}

TEST_F(HeapTest, DumpOfAFreshHeap) {
  if (HeapStressMode()) GTEST_SKIP() << "handles are handed out in another order under stress";
  // The error state's four roots and the empty list's and word's; the empty list (10)
  // and the empty word (8). No unit registered roots of its own here: the program's
  // fresh heap, with the turtles', is tests/graphics/turtle_roots_test.cpp's.
  EXPECT_EQ(HeapDump(),
            " Temp=6 Stack=0 OpStack=0 Tmp=(32000,1) MaxRegion=32000\n"
            " TempOp=1 TempSt=1\n"
            " CreatedImages=0, DeletedImages=0, Difference=0\n"
            " Images=0\n"
            "REGIONY:\n"
            " 1   0    18 32000     2\n"
            "32768   0     0\n");
}

TEST_F(HeapTest, RegionSizesFollowTheMemoryAtStart) {
  struct Row { uint64_t limit; uint16_t maxRegion, mergeLimit, lowWater; };
  const Row rows[] = {{200000, 5000, 5000, 1000}, {300000, 10000, 10000, 2000},
                      {400000, 32000, 60000, 6400}, {256u << 20, 32000, 60000, 6400}};
  for (const Row& row : rows) {
    HeapOptions o;
    o.memoryLimit = row.limit;
    StartHeap(o);
    HeapStats s = GetHeapStats();
    EXPECT_EQ(s.maxRegion, row.maxRegion) << row.limit;
    EXPECT_EQ(s.mergeLimit, row.mergeLimit) << row.limit;
    EXPECT_EQ(s.lowWater, row.lowWater) << row.limit;
  }
}

// The shadow of a kept value, to check it after many collections.
struct Shadow {
  std::variant<std::string, std::vector<int>> node;  // a word, or indexes of kept values
};

std::string DescribeShadow(const std::vector<Shadow>& all, int index) {
  const Shadow& s = all[index];
  if (auto* w = std::get_if<std::string>(&s.node)) return *w;
  std::string out = "[";
  for (int child : std::get<std::vector<int>>(s.node)) {
    if (out.size() > 1) out += ' ';
    out += DescribeShadow(all, child);
  }
  return out + "]";
}

void RandomGraphs(uint64_t seed, int rounds) {
  std::mt19937_64 rng(seed);
  RootedList kept;
  std::vector<Shadow> shadows;
  for (int round = 0; round < rounds; ++round) {
    int choice = static_cast<int>(rng() % 10);
    if (choice < 3 || kept.empty()) {
      std::string text = "w" + std::to_string(rng() % 100000);
      kept.push_back(MakeWord(ByteString(text)));
      shadows.push_back({text});
    } else if (choice < 6) {
      // A list of up to five kept values, some of them shared.
      int n = static_cast<int>(rng() % 6);
      std::vector<int> children;
      for (int k = 0; k < n; ++k) {
        int child = static_cast<int>(rng() % kept.size());
        children.push_back(child);
        PushOperand(kept[child]);
      }
      kept.push_back(MakeList(n));
      shadows.push_back({children});
    } else {
      // Garbage: lists and words that nobody keeps.
      Root junk(BuildValue("[x [y z] q]"));
      for (int k = 0; k < 20; ++k) {
        Root word(MakeWord(ByteString::Ascii("junk")));
        junk = NewListCell(0, word, junk);
      }
    }
  }
  VerifyHeap();
  for (size_t i = 0; i < kept.size(); ++i)
    ASSERT_EQ(DescribeValue(kept[i]), DescribeShadow(shadows, static_cast<int>(i))) << "value " << i;
}

TEST_F(HeapTest, KeptGraphsSurviveThousandsOfCollections) {
  StartHeap(SmallHeap());
  RandomGraphs(1, HeapStressMode() ? 1500 : 20000);
  EXPECT_GT(GetHeapStats().collections, HeapStressMode() ? 1000u : 100u);
  ExpectNumbersConsecutive();
}

TEST_F(HeapTest, KeptGraphsSurviveBigCleans) {
  StartHeap(SmallHeap());
  RootedList kept;
  for (int i = 0; i < 200; ++i) {
    kept.push_back(BuildValue("[a [b " + std::to_string(i) + "] []]"));
    Churn(500);
    if (i % 50 == 0) BigClean();
  }
  BigClean();
  VerifyHeap();
  for (int i = 0; i < 200; ++i)
    ASSERT_EQ(DescribeValue(kept[i]), "[a [b " + std::to_string(i) + "] []]");
}

// Name records are roots that collections reach through the records noted for each
// region: values set at different times lie in different regions, and a variable set
// to the values of two regions in turn, thousands of times, must stay reachable too.
TEST_F(HeapTest, NameRecordsKeepValuesOfEveryRegion) {
  StartHeap(SmallHeap());
  RootedList records;
  for (int i = 0; i < 300; ++i) {
    records.push_back(NewNameRecord());
    Root value(BuildValue("[v " + std::to_string(i) + "]"));
    SetRef(records[i], name_record::kValue, value);
    Churn(200);
  }
  Root a(BuildValue("[a]"));
  Churn(6000);
  Root b(BuildValue("[b]"));
  for (int k = 0; k < 5000; ++k) SetRef(records[k % 7], name_record::kProcedure, k % 2 ? a : b);
  a = Value();
  b = Value();
  for (int round = 0; round < 3; ++round) {
    Churn(20000);
    BigClean();
    VerifyHeap();
  }
  for (int i = 0; i < 300; ++i) {
    ASSERT_EQ(DescribeValue(GetRef(records[i], name_record::kValue)), "[v " + std::to_string(i) + "]");
    if (i >= 7) continue;
    const int last = i + 7 * ((4999 - i) / 7);  // the last k that set record i
    EXPECT_EQ(DescribeValue(GetRef(records[i], name_record::kProcedure)), last % 2 ? "[a]" : "[b]");
  }
}

// Keeps words until the chain has `regions` cell regions.
void GrowTo(size_t regions, RootedList& kept) {
  while (CellRegionInfo().size() < regions) kept.push_back(NewWordNode(kWordText, 90));
}

TEST_F(HeapTest, RegionWithoutSurvivorsLeavesTheChain) {
  StartHeap(SmallHeap());
  RootedList kept;
  GrowTo(4, kept);
  Root live(BuildValue("[live]"));  // in the newest region
  kept.clear();                     // the three older regions hold nothing alive now
  std::vector<RegionInfo> before = CellRegionInfo();
  BigClean();
  std::vector<RegionInfo> after = CellRegionInfo();
  EXPECT_LT(after.size(), before.size());
  ExpectNumbersConsecutive();
  EXPECT_EQ(DescribeValue(live), "[live]");
  VerifyHeap();
}

TEST_F(HeapTest, SmallNeighboursMerge) {
  StartHeap(SmallHeap());
  RootedList kept;
  GrowTo(6, kept);
  // Keep one word in ten: every old region becomes small, and neighbours merge.
  RootedList few;
  for (size_t i = 0; i < kept.size(); i += 10) few.push_back(kept[i]);
  kept.clear();
  size_t before = CellRegionInfo().size();
  BigClean();
  std::vector<RegionInfo> after = CellRegionInfo();
  EXPECT_LT(after.size(), before - 2);
  // Older regions are packed to their used size.
  for (size_t i = 1; i < after.size(); ++i) EXPECT_EQ(after[i].used, after[i].capacity);
  ExpectNumbersConsecutive();
  for (size_t i = 0; i < few.size(); ++i) ASSERT_EQ(GetU16(few[i], word_node::kCapacity), 90);
  VerifyHeap();
}

TEST_F(HeapTest, QueueBacksOffWithSurvivedCollections) {
  StartHeap(SmallHeap(20u << 20));
  RootedList kept;
  for (int i = 0; i < 3000; ++i) {
    kept.push_back(MakeWord(ByteString::Ascii("keep")));
    Churn(300);
  }
  // Queued regions are in deadline order, and every older region is queued.
  std::vector<RegionInfo> regions = CellRegionInfo();
  ASSERT_GE(regions.size(), 2u);
  EXPECT_FALSE(regions[0].queued);
  for (size_t i = 1; i < regions.size(); ++i) EXPECT_TRUE(regions[i].queued);
  EXPECT_EQ(GetHeapStats().queued, static_cast<int>(regions.size()) - 1);
  VerifyHeap();
}

TEST_F(HeapTest, RegionsOfEqualDeadlineLeaveTheQueueInTheOrderQueued) {
  StartHeap(SmallHeap(20u << 20));
  RootedList kept;
  for (int i = 0; i < 400; ++i) {
    kept.push_back(MakeWord(ByteString::Ascii("keep")));
    Churn(300);
  }
  BigClean();
  // Every older region is queued at once, from the second newest to the oldest; those
  // that survived as many collections share a deadline and keep that order.
  std::vector<RegionInfo> regions = CellRegionInfo();
  std::vector<uint16_t> order = CollectionQueueOrder();
  ASSERT_EQ(order.size(), regions.size() - 1);
  std::vector<RegionInfo> expected(regions.begin() + 1, regions.end());
  std::stable_sort(expected.begin(), expected.end(),
                   [](const RegionInfo& a, const RegionInfo& b) { return a.deadline < b.deadline; });
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], expected[i].handle) << "place " << i;
}

// Every region's place and figures, its block's handle among them.
std::string HeapPicture() {
  std::string out = std::to_string(GetHeapStats().collections) + "\n";
  auto add = [&out](const std::vector<RegionInfo>& regions) {
    for (const RegionInfo& r : regions) {
      out += std::to_string(r.number) + " " + std::to_string(r.collections) + " " + std::to_string(r.used) +
             " " + std::to_string(r.capacity) + " " + std::to_string(r.handle) + " " +
             std::to_string(r.deadline) + "\n";
    }
  };
  add(CellRegionInfo());
  add(NameRegionInfo());
  return out;
}

// A region whose cells would all keep their places is collected by leaving them where
// they lie; every region must end with the figures and the handle that the copy cell by
// cell leaves, and the variables hold the same values, also when running procedures
// writes name records into their text, younger lists share older tails and variables
// change.
class CollectionInPlaceTest : public testing::EvalTest {
 protected:
  void SetUp() override {}
  std::string Pictures(bool inPlace) {
    HeapOptions options = SmallHeap();
    options.collectInPlace = inPlace;
    StartInterpreter(options);
    const int procedures = 150, junk = 3000;
    for (int i = 0; i < procedures; ++i)
      Define("p" + std::to_string(i),
             "[[a] [make \"x fput :a [q r s]] [output se :a [w" + std::to_string(i) + " x y z]]]");
    Run("[make \"keep []]");
    std::string pictures;
    for (int round = 0; round < 4; ++round) {
      for (int i = round; i < procedures; i += 7)
        Run("[make \"keep fput p" + std::to_string(i) + " " + std::to_string(round) + " :keep]");
      Run("[repeat " + std::to_string(junk) + " [make \"junk se [a b c] [d e f]]]");
      VerifyHeap();
      pictures += HeapPicture();
      for (const char* name : {"keep", "junk", "x"}) pictures += DescribeValue(Variable(name)) + "\n";
    }
    inPlaceCollections = GetHeapStats().collectionsInPlace;
    return pictures;
  }
  uint64_t inPlaceCollections = 0;
};

TEST_F(CollectionInPlaceTest, KeepsWhatTheCopyKeeps) {
  // Under stress, which takes seconds here, every collection in place scans its cells and
  // checks them against its map (in every test).
  // The heap is not started yet here, so the mode is read where the heap reads it.
  const char* stress = std::getenv("TAVRINO_GC_STRESS");
  if (stress && std::strcmp(stress, "1") == 0) GTEST_SKIP() << "too slow with a collection at every allocation";
  const std::string copied = Pictures(false);
  EXPECT_EQ(inPlaceCollections, 0u);
  const std::string inPlace = Pictures(true);
  EXPECT_GT(inPlaceCollections, 20u);
  EXPECT_EQ(copied, inPlace);
}

class OutOfMemoryTest : public HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    SetCatchPointExists(true);
  }
};

TEST_F(OutOfMemoryTest, WordLargerThanARegion) {
  int depth = RootStackDepth();
  try {
    NewWordNode(kWordText, 33000);
    FAIL() << "no error";
  } catch (const LogoJump&) {
    EXPECT_EQ(ErrorState.ErrorCode, kErrorOutOfMemory);
  }
  EXPECT_EQ(RootStackDepth(), depth);
  // The heap goes on working.
  Root v(BuildValue("[after]"));
  EXPECT_EQ(DescribeValue(v), "[after]");
}

TEST_F(OutOfMemoryTest, LiveDataFillingTheLimit) {
  StartHeap(SmallHeap(HeapStressMode() ? 60000 : 200000));
  SetCatchPointExists(true);
  Root chain;
  bool jumped = false;
  try {
    for (int i = 0; i < 100000; ++i) {
      Root word(MakeWord(ByteString::Ascii("x")));
      chain = NewListCell(0, word, chain);
    }
  } catch (const LogoJump&) {
    jumped = true;
  }
  ASSERT_TRUE(jumped);
  EXPECT_EQ(ErrorState.ErrorCode, kErrorOutOfMemory);
  // Dropping the data lets the program go on.
  chain = Value();
  BigClean();
  Root v(BuildValue("[a b]"));
  EXPECT_EQ(DescribeValue(v), "[a b]");
}

TEST(HeapDeathTest, OutOfMemoryBeforeAnyCatchPoint) {
  EXPECT_EXIT(
      {
        InitHeap();
        NewWordNode(kWordText, 40000);
      },
      ::testing::ExitedWithCode(99), "1024");
}

class PhaseTest : public HeapTest {
 protected:
  static uint16_t Bitmap() { return HandleTable::Instance().Add(std::make_unique<StandInBitmap>(8, 8)); }
  static Value ImageOf(Value phase) {
    Root p(phase);
    Value image = NewWordNode(kWordImage + 1, 4);
    SetRef(image, word_node::kData, p);
    return image;
  }
};

TEST_F(PhaseTest, DeadPhasesLoseTheirBitmaps) {
  size_t live = HandleTable::Instance().LiveCount();
  Root kept(ImageOf(NewPhase(Bitmap(), Bitmap())));
  ImageOf(NewPhase(Bitmap(), Bitmap()));  // dropped at once
  EXPECT_EQ(HandleTable::Instance().LiveCount(), live + 4);
  BigClean();
  HeapStats s = GetHeapStats();
  EXPECT_EQ(s.createdImages, 2u);
  EXPECT_EQ(s.deletedImages, 1u);
  EXPECT_EQ(HandleTable::Instance().LiveCount(), live + 2);
  EXPECT_NE(HeapDump().find(" Images=1\n"), std::string::npos);
}

TEST_F(PhaseTest, FreedBitmapsAreNotDeletedTwice) {
  size_t live = HandleTable::Instance().LiveCount();
  Root image(ImageOf(NewPhase(Bitmap(), Bitmap())));
  FreeImageBitmaps(image);
  EXPECT_TRUE(IsEmptyImage(image));
  EXPECT_EQ(HandleTable::Instance().LiveCount(), live);
  // A new bitmap may take a freed handle; the dead phase must not delete it.
  uint16_t other = Bitmap();
  image = Value();
  BigClean();
  EXPECT_NE(HandleTable::Instance().Get(other), nullptr);
  HandleTable::Instance().Delete(other);
}

}  // namespace
}  // namespace tav
