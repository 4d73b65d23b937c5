#include "core/heap/heap_regions.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/data/words.h"
#include "core/heap/heap_allocation.h"
#include "core/heap/heap_state.h"
#include "core/heap/heap_verify.h"
#include "core/heap/region.h"
#include "core/heap/region_notes.h"
#include "core/heap/roots.h"
#include "tests/core/heap_fixture.h"

namespace tav {
namespace {

using namespace heap_detail;
using testing::DescribeValue;
using testing::HeapTest;

// The registered variables and the vectors of temporaries between them are met in the
// order of the root stack: their words, made in one region, lie in that order after the
// collections, each as it was.
TEST_F(HeapTest, RegisteredVariablesAndVectorsAreMetInTheirOrder) {
  Root first(MakeWord(ByteString::Ascii("first")));
  RootedList many;
  many.push_back(MakeWord(ByteString::Ascii("second")));
  many.push_back(MakeWord(ByteString::Ascii("third")));
  RootedList none;
  Root last(MakeWord(ByteString::Ascii("last")));
  BigClean();
  VerifyHeap();
  const Value kept[] = {first, many[0], many[1], last};
  const char* const words[] = {"first", "second", "third", "last"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(DescribeValue(kept[i]), words[i]);
    EXPECT_EQ(kept[i].selector(), kept[0].selector()) << words[i];
    if (i > 0) {
      EXPECT_GT(kept[i].offset(), kept[i - 1].offset()) << words[i];
    }
  }
}

// The region objects given back are handed out again for the next regions: one made
// again starts as a new one, whatever the region it served held.
TEST_F(HeapTest, ARegionMadeAgainStartsAsANewOne) {
  Region* r = CreateRegion(64, 0, 7, 3, nullptr, nullptr, false);
  ASSERT_NE(r, nullptr);
  r->used = 40;
  r->compacted = true;
  r->phaseChain = 0x10001;
  r->refs.older = {{0, 4}, {8, 12}};
  r->refs.rootsEnd = 40;
  r->refs.complete = true;
  r->refs.madeByCopy = true;
  r->incoming[5].push_back(16);
  r->incomingChanged = true;
  r->incomingCheck.valid = true;
  r->incomingCheck.sources = 1;
  FreeRegion(r);

  Region* n = CreateRegion(64, 0, 8, 0, nullptr, nullptr, false);
  ASSERT_NE(n, nullptr);
  // Under stress every object given back is deleted, so that a stale pointer shows.
  if (!gHeap.regions.stress) {
    EXPECT_EQ(n, r) << "the object given back last is handed out first";
  }
  EXPECT_EQ(n->used, 0);
  EXPECT_EQ(n->capacity, 64);
  EXPECT_EQ(n->number, 8);
  EXPECT_EQ(n->collections, 0);
  EXPECT_FALSE(n->compacted);
  EXPECT_EQ(n->phaseChain, 0u);
  EXPECT_EQ(n->deadline, kNever);
  EXPECT_FALSE(n->queued);
  EXPECT_TRUE(n->refs.older.empty());
  EXPECT_EQ(n->refs.rootsEnd, 0u);
  EXPECT_FALSE(n->refs.complete);
  EXPECT_FALSE(n->refs.madeByCopy);
  EXPECT_TRUE(n->incoming.empty());
  EXPECT_FALSE(n->incomingChanged);
  EXPECT_FALSE(n->incomingCheck.valid);
  EXPECT_EQ(n->incomingCheck.sources, 0);
  FreeRegion(n);
}

// The lists noted into last are remembered until they are forgotten; a forgetting with
// nothing noted since is free, so every note after one must be forgotten the next time.
TEST_F(HeapTest, ANoteAfterItsListWentFindsANewList) {
  Region* older = CreateRegion(64, 0, 50, 0, nullptr, nullptr, false);
  Region* younger = CreateRegion(64, 0, 51, 0, nullptr, nullptr, false);
  ASSERT_NE(older, nullptr);
  ASSERT_NE(younger, nullptr);
  const uint32_t into = uint32_t(older->block) << 16;
  const uint16_t from = younger->block;
  NoteIncoming(into, from, 8);
  ForgetLastIncoming();
  ForgetLastIncoming();
  NoteIncoming(into, from, 16);
  EXPECT_EQ(older->incoming[from], (std::vector<uint16_t>{8, 16}));
  // The lists change: the one noted into goes.
  older->incoming.clear();
  ForgetLastIncoming();
  NoteIncoming(into, from, 24);
  EXPECT_EQ(older->incoming[from], std::vector<uint16_t>{24});
  FreeRegion(younger);
  FreeRegion(older);
}

}  // namespace
}  // namespace tav
