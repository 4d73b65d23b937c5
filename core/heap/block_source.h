#pragma once
// Where the heap's host blocks come from: blocks of kBlockBytes carved from chunks of
// address space of our own, 2 MB long and aligned to their length, so that a block's
// chunk is found from its address. The heap's blocks are written from their start as the
// collector copies into them: from the allocator, every 4 kB page of a new block was a
// page fault of its own when first written, and a block given back could be trimmed and
// faulted in anew when it was taken again. Here the first time a block is handed out,
// the bytes the heap counts for it (its region's header and capacity) are made at once,
// in one call into the kernel (MADV_POPULATE_WRITE; where the kernel lacks it, the pages
// are made as they are touched, as before); a block given back keeps its pages for the
// next Take. Huge pages are not asked for: a huge page is zeroed and held whole, twice
// what a half-filled region uses, and on a virtual machine that hands free memory back to
// its host one is often made anew on the host at every first touch, which took longer
// than the small pages' faults it saves.
//
// Invariants:
// - Every block handed out is kBlockBytes long and distinct from every other one handed
//   out; it lies in one chunk, or it is a single block of the allocator's, taken only
//   when a chunk could not be had (or was not to be asked for).
// - A block given back is kept for the next Take, the last one given back first: a
//   collection takes a block for its copy just after it gave one back, whose memory is
//   still in the cache. A chunk whose blocks are all free is unmapped once the other
//   chunks keep a chunk's worth of free blocks, so that the host holds the heap's peak in
//   whole chunks and at most one chunk more. Single blocks keep the allocator's rule: a
//   few spares, the rest freed.
// - Release unmaps every chunk and frees every single block, handed out or not.

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace tav::heap_detail {

// Every block of the heap's is this big in host memory (heap_blocks.h).
constexpr uint32_t kBlockBytes = 65536;

constexpr size_t kChunkBytes = size_t{2} << 20;
constexpr uint32_t kBlocksPerChunk = static_cast<uint32_t>(kChunkBytes / kBlockBytes);
static_assert(kBlocksPerChunk == 32, "which of a chunk's blocks were handed out is one 32-bit mask");

class BlockSource {
 public:
  // Maps `bytes` of fresh address space aligned to `bytes`, or null when the host
  // refuses; the hint is where room is likely to be free.
  using MapChunk = void* (*)(size_t bytes, void* hint);
  explicit BlockSource(MapChunk map = MapAlignedChunk) : map_(map) {}
  BlockSource(const BlockSource&) = delete;
  BlockSource& operator=(const BlockSource&) = delete;
  ~BlockSource() { Release(); }

  // A block of kBlockBytes, or null when the host refuses even a single block; a block of
  // a chunk handed out for the first time has its first `firstBytes` made. A new chunk is
  // mapped only when `mayMapChunk`: once the host has refused memory, the heap grows a
  // block at a time, as it did before chunks.
  uint8_t* Take(bool mayMapChunk = true, uint32_t firstBytes = 0);
  void Give(uint8_t* block);
  void Release();

  size_t Chunks() const { return chunks_.size(); }
  size_t SingleBlocks() const { return singles_.size(); }
  // Free blocks kept in chunks and as spare single blocks.
  size_t FreeBlocks() const { return free_.size() + spareSingles_.size(); }

  static void* MapAlignedChunk(size_t bytes, void* hint);

 private:
  struct Chunk {
    uint8_t* base;
    uint32_t freeBlocks;
    uint32_t handedOut;  // bit i: block i was handed out before, so its pages are made
  };
  // The chunk holding the block, or chunks_.end().
  std::vector<Chunk>::iterator ChunkOf(const uint8_t* block);
  bool MapNewChunk();

  MapChunk map_;
  std::vector<Chunk> chunks_;   // by address
  std::vector<uint8_t*> free_;  // the free blocks of the chunks, the last given back last
  std::unordered_set<uint8_t*> singles_;  // every single block, handed out or spare
  std::vector<uint8_t*> spareSingles_;
};

}  // namespace tav::heap_detail
