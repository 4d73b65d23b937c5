// The source of the heap's host blocks: distinct whole blocks carved from chunks, kept
// for reuse when given back, single blocks of the allocator's when a chunk is refused,
// and everything given back to the host at release.

#include "core/heap/block_source.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace tav::heap_detail {
namespace {

// Whether the page at the address is mapped in this process.
bool Mapped(const void* address) {
  auto* page = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(address) & ~uintptr_t{4095});
  return msync(page, 4096, MS_ASYNC) == 0 || errno != ENOMEM;
}

// Which of the first `pages` pages of the block are resident.
std::vector<bool> Resident(uint8_t* block, size_t pages) {
  std::vector<unsigned char> in(pages);
  EXPECT_EQ(mincore(block, pages * 4096, in.data()), 0);
  std::vector<bool> resident;
  for (unsigned char page : in) resident.push_back(page & 1);
  return resident;
}

// Hands out chunks as the program does while gAllowChunks holds, and refuses them otherwise.
bool gAllowChunks = true;
int gChunksAsked = 0;
void* MapIfAllowed(size_t bytes, void* hint) {
  ++gChunksAsked;
  return gAllowChunks ? BlockSource::MapAlignedChunk(bytes, hint) : nullptr;
}

class BlockSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gAllowChunks = true;
    gChunksAsked = 0;
  }
  std::vector<uint8_t*> TakeMany(BlockSource& source, size_t n) {
    std::vector<uint8_t*> blocks;
    for (size_t i = 0; i < n; ++i) {
      uint8_t* b = source.Take();
      EXPECT_NE(b, nullptr);
      blocks.push_back(b);
    }
    return blocks;
  }
};

TEST_F(BlockSourceTest, BlocksAreDistinctWholeAndCarvedFromAlignedChunks) {
  BlockSource source(MapIfAllowed);
  std::vector<uint8_t*> blocks = TakeMany(source, 2 * kBlocksPerChunk + 5);
  EXPECT_EQ(source.Chunks(), 3u);
  EXPECT_EQ(gChunksAsked, 3);
  EXPECT_EQ(source.SingleBlocks(), 0u);
  EXPECT_EQ(source.FreeBlocks(), kBlocksPerChunk - 5);
  // Each one is written whole with a byte of its own; no other block's writes reach it.
  for (size_t i = 0; i < blocks.size(); ++i) std::memset(blocks[i], static_cast<int>(i + 1), kBlockBytes);
  for (size_t i = 0; i < blocks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(blocks[i][0], static_cast<uint8_t>(i + 1));
    EXPECT_EQ(blocks[i][kBlockBytes - 1], static_cast<uint8_t>(i + 1));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[i]) % kBlockBytes, 0u);
  }
  std::vector<uint8_t*> sorted = blocks;
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 1; i < sorted.size(); ++i) EXPECT_GE(sorted[i] - sorted[i - 1], ptrdiff_t{kBlockBytes});
  std::vector<uintptr_t> chunks;
  for (uint8_t* b : blocks) chunks.push_back(reinterpret_cast<uintptr_t>(b) & ~uintptr_t{kChunkBytes - 1});
  std::sort(chunks.begin(), chunks.end());
  EXPECT_EQ(std::unique(chunks.begin(), chunks.end()) - chunks.begin(), 3);
}

TEST_F(BlockSourceTest, BlocksGivenBackAreTakenAgainBeforeANewChunk) {
  BlockSource source(MapIfAllowed);
  std::vector<uint8_t*> blocks = TakeMany(source, 2 * kBlocksPerChunk);
  ASSERT_EQ(source.FreeBlocks(), 0u);
  // The last one given back comes back first.
  std::vector<uint8_t*> given = {blocks[40], blocks[3], blocks[17]};
  for (uint8_t* b : given) source.Give(b);
  EXPECT_EQ(source.FreeBlocks(), 3u);
  for (size_t i = given.size(); i-- > 0;) EXPECT_EQ(source.Take(), given[i]);
  EXPECT_EQ(gChunksAsked, 2);
  // A chunk that empties is kept while the others keep less than a chunk's worth of free
  // blocks, and given back to the host once they keep more.
  std::sort(blocks.begin(), blocks.end());
  for (size_t i = kBlocksPerChunk; i < blocks.size(); ++i) source.Give(blocks[i]);
  EXPECT_EQ(source.Chunks(), 2u);
  EXPECT_TRUE(Mapped(blocks.back()));
  for (size_t i = 0; i < kBlocksPerChunk; ++i) source.Give(blocks[i]);
  EXPECT_EQ(source.Chunks(), 1u);
  EXPECT_EQ(source.FreeBlocks(), kBlocksPerChunk);
  EXPECT_FALSE(Mapped(blocks.front()));
  EXPECT_EQ(source.Take(), blocks.back());
}

TEST_F(BlockSourceTest, ARefusedChunkFallsBackToSingleBlocks) {
  BlockSource source(MapIfAllowed);
  gAllowChunks = false;
  std::vector<uint8_t*> singles = TakeMany(source, 3);
  EXPECT_EQ(source.Chunks(), 0u);
  EXPECT_EQ(source.SingleBlocks(), 3u);
  for (uint8_t* b : singles) std::memset(b, 0x5A, kBlockBytes);
  // A single block given back is a spare for the next Take.
  source.Give(singles[1]);
  EXPECT_EQ(source.Take(), singles[1]);
  // Once chunks can be had again, they serve; and where none may be asked for, the free
  // blocks of the chunks serve first, then single blocks.
  gAllowChunks = true;
  uint8_t* inChunk = source.Take();
  EXPECT_EQ(source.Chunks(), 1u);
  EXPECT_EQ(source.SingleBlocks(), 3u);
  std::vector<uint8_t*> rest;
  for (uint32_t i = 1; i < kBlocksPerChunk; ++i) rest.push_back(source.Take(false));
  EXPECT_EQ(source.Chunks(), 1u);
  EXPECT_EQ(source.SingleBlocks(), 3u);
  const int asked = gChunksAsked;
  uint8_t* single = source.Take(false);
  EXPECT_EQ(gChunksAsked, asked);
  EXPECT_EQ(source.SingleBlocks(), 4u);
  EXPECT_NE(single, inChunk);
}

// The first time a block is handed out the pages of its first bytes are made at once,
// and only those; taken again, it keeps what it has.
TEST_F(BlockSourceTest, AFreshBlockHasThePagesOfItsFirstBytesMade) {
  BlockSource source(MapIfAllowed);
  uint8_t* block = source.Take(true, 20000);
  ASSERT_NE(block, nullptr);
  const std::vector<bool> pages = Resident(block, 16);
  if (!pages[0]) GTEST_SKIP() << "the kernel makes no pages ahead of their first writes";
  EXPECT_EQ(pages, std::vector<bool>({1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  source.Give(block);
  ASSERT_EQ(source.Take(true, 60000), block);
  EXPECT_FALSE(Resident(block, 16)[8]);
  EXPECT_EQ(Resident(source.Take(true, 0), 16), std::vector<bool>(16, false));
}

TEST_F(BlockSourceTest, ReleaseGivesEveryChunkAndSingleBlockBack) {
  BlockSource source(MapIfAllowed);
  std::vector<uint8_t*> blocks = TakeMany(source, kBlocksPerChunk);
  gAllowChunks = false;
  blocks.push_back(source.Take());
  source.Give(blocks[0]);
  ASSERT_EQ(source.Chunks(), 1u);
  ASSERT_EQ(source.SingleBlocks(), 1u);
  source.Release();
  EXPECT_EQ(source.Chunks(), 0u);
  EXPECT_EQ(source.SingleBlocks(), 0u);
  EXPECT_EQ(source.FreeBlocks(), 0u);
  EXPECT_FALSE(Mapped(blocks[1]));
  EXPECT_FALSE(Mapped(blocks[kBlocksPerChunk - 1]));
  // The source serves again after its release, from a fresh chunk.
  gAllowChunks = true;
  uint8_t* b = source.Take();
  ASSERT_NE(b, nullptr);
  std::memset(b, 1, kBlockBytes);
  EXPECT_EQ(source.Chunks(), 1u);
}

}  // namespace
}  // namespace tav::heap_detail
