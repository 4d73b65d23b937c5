#include "core/heap/block_source.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAV_BLOCKS_POISONED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(TAV_BLOCKS_POISONED)
#define TAV_BLOCKS_POISONED 1
#endif
#ifdef TAV_BLOCKS_POISONED
#include <sanitizer/asan_interface.h>
#endif

namespace tav::heap_detail {
namespace {

// Under the address sanitizer the free blocks of a chunk are poisoned, as the
// allocator's freed memory is, so that a stale use of one is reported; a chunk is
// unpoisoned before it is unmapped, for whatever is mapped there next.
void MarkFree(uint8_t* room, size_t bytes = kBlockBytes) {
#ifdef TAV_BLOCKS_POISONED
  ASAN_POISON_MEMORY_REGION(room, bytes);
#else
  (void)room, (void)bytes;
#endif
}

void MarkTaken(uint8_t* room, size_t bytes = kBlockBytes) {
#ifdef TAV_BLOCKS_POISONED
  ASAN_UNPOISON_MEMORY_REGION(room, bytes);
#else
  (void)room, (void)bytes;
#endif
}

constexpr size_t kSpareSingles = 16;

uint8_t* ChunkBase(const uint8_t* block) {
  return reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(block) & ~uintptr_t{kChunkBytes - 1});
}

// The pages of the block's first bytes, made in one call: the same work as their first
// writes' faults but for the entry into the kernel and the lookup of every fault. A
// failure (a kernel without it, no memory) leaves them to be made as they are touched.
void MakePages(uint8_t* block, uint32_t bytes) {
  constexpr uint32_t kPage = 4096;
  if (bytes > 0) madvise(block, std::min<uint32_t>((bytes + kPage - 1) / kPage * kPage, kBlockBytes), MADV_POPULATE_WRITE);
}

void* MapAnonymous(size_t bytes, void* hint) {
  void* room = mmap(hint, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return room == MAP_FAILED ? nullptr : room;
}

}  // namespace

void* BlockSource::MapAlignedChunk(size_t bytes, void* hint) {
  // Most often the room next to the last chunk is free and aligned; otherwise twice the
  // room is mapped for a moment and all but an aligned chunk given back at once.
  void* room = MapAnonymous(bytes, hint);
  if (room && reinterpret_cast<uintptr_t>(room) % bytes != 0) {
    munmap(room, bytes);
    room = MapAnonymous(2 * bytes, nullptr);
    if (!room) return nullptr;
    auto* start = static_cast<uint8_t*>(room);
    const size_t lead = (bytes - reinterpret_cast<uintptr_t>(start) % bytes) % bytes;
    if (lead > 0) munmap(start, lead);
    munmap(start + lead + bytes, bytes - lead);
    room = start + lead;
  }
  return room;
}

std::vector<BlockSource::Chunk>::iterator BlockSource::ChunkOf(const uint8_t* block) {
  uint8_t* base = ChunkBase(block);
  auto it = std::lower_bound(chunks_.begin(), chunks_.end(), base,
                             [](const Chunk& c, const uint8_t* b) { return c.base < b; });
  return it != chunks_.end() && it->base == base ? it : chunks_.end();
}

bool BlockSource::MapNewChunk() {
  // Next below the lowest chunk, as the kernel maps new room downwards.
  const uintptr_t lowest = chunks_.empty() ? 0 : reinterpret_cast<uintptr_t>(chunks_.front().base);
  void* hint = lowest > kChunkBytes ? reinterpret_cast<void*>(lowest - kChunkBytes) : nullptr;
  auto* base = static_cast<uint8_t*>(map_(kChunkBytes, hint));
  if (!base) return false;
  MarkFree(base, kChunkBytes);
  auto it = std::lower_bound(chunks_.begin(), chunks_.end(), base,
                             [](const Chunk& c, const uint8_t* b) { return c.base < b; });
  chunks_.insert(it, Chunk{base, kBlocksPerChunk, 0});
  // Taken from its start up.
  for (uint32_t i = kBlocksPerChunk; i-- > 0;) free_.push_back(base + size_t{kBlockBytes} * i);
  return true;
}

uint8_t* BlockSource::Take(bool mayMapChunk, uint32_t firstBytes) {
  if (free_.empty() && !spareSingles_.empty()) {
    uint8_t* block = spareSingles_.back();
    spareSingles_.pop_back();
    return block;
  }
  if (free_.empty() && !(mayMapChunk && MapNewChunk())) {
    auto* block = static_cast<uint8_t*>(std::malloc(kBlockBytes));
    if (block) singles_.insert(block);
    return block;
  }
  uint8_t* block = free_.back();
  free_.pop_back();
  auto chunk = ChunkOf(block);
  --chunk->freeBlocks;
  MarkTaken(block);
  const uint32_t bit = uint32_t{1} << ((block - chunk->base) / kBlockBytes);
  if (!(chunk->handedOut & bit)) {
    chunk->handedOut |= bit;
    MakePages(block, firstBytes);
  }
  return block;
}

void BlockSource::Give(uint8_t* block) {
  auto it = ChunkOf(block);
  if (it == chunks_.end()) {
    if (spareSingles_.size() < kSpareSingles) {
      spareSingles_.push_back(block);
    } else {
      singles_.erase(block);
      std::free(block);
    }
    return;
  }
  free_.push_back(block);
  MarkFree(block);
  if (++it->freeBlocks < kBlocksPerChunk || free_.size() - kBlocksPerChunk < kBlocksPerChunk) return;
  uint8_t* base = it->base;
  std::erase_if(free_, [base](const uint8_t* b) { return ChunkBase(b) == base; });
  MarkTaken(base, kChunkBytes);
  munmap(base, kChunkBytes);
  chunks_.erase(it);
}

void BlockSource::Release() {
  for (const Chunk& c : chunks_) {
    MarkTaken(c.base, kChunkBytes);
    munmap(c.base, kChunkBytes);
  }
  for (uint8_t* block : singles_) std::free(block);
  chunks_.clear();
  singles_.clear();
  spareSingles_.clear();
  free_.clear();
}

}  // namespace tav::heap_detail
