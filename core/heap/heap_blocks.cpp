#include "core/heap/heap_blocks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/heap/block_source.h"
#include "core/heap/cell_layout.h"
#include "core/heap/host_memory.h"

namespace tav {

namespace heap_detail {

HostBlocks gHostBlocks;

namespace {

// Made once and never destroyed, so that a heap released at the program's end still
// finds it.
BlockSource& Source() {
  static BlockSource* const source = new BlockSource;
  return *source;
}

// The block's counted bytes are what its region writes. Once the host has refused memory
// the heap grows by a block at a time, so that a chunk's worth of address space is not
// taken from the rest of the program for the few blocks the heap may still take.
uint8_t* TakeBuffer(uint32_t size) { return Source().Take(gHostBlocks.hostCeiling == UINT64_MAX, size); }

void GiveBackBuffer(uint8_t* mem) { Source().Give(mem); }

uint16_t NewSelector() {
  const uint16_t h = gHostBlocks.selectors.Take();
  if (h >= gHostBlocks.selectorsEnd) gHostBlocks.selectorsEnd = h + 1u;
  return h;
}

}  // namespace

bool MakeBlockTable() {
  // Zeroed memory of the host's is empty blocks; its pages are made as they are used.
  if (!gHostBlocks.blocks) gHostBlocks.blocks = static_cast<Block*>(std::calloc(65536, sizeof(Block)));
  return gHostBlocks.blocks != nullptr;
}

uint32_t ReleaseHostBlocks() {
  // Every block, handed out or free, goes back to the host at once; only the selectors
  // handed out have anything to reset. The block table is kept for the next heap.
  const uint32_t used = gHostBlocks.selectorsEnd;
  Block* const blocks = gHostBlocks.blocks;
  Source().Release();
  std::fill_n(blocks, used, Block{});
  gHostBlocks = HostBlocks{};
  gHostBlocks.blocks = blocks;
  std::fill_n(gHeap.selectors.blockMem, used, nullptr);
  return used;
}

void GiveBackHandle(uint16_t h) {
  if (!gHostBlocks.poisonFreed) {
    gHostBlocks.handles.Give(h);
    return;
  }
  gHostBlocks.handlesWaiting.push_back(h);
  if (gHostBlocks.handlesWaiting.size() > kFreedWaiting) {
    gHostBlocks.handles.Give(gHostBlocks.handlesWaiting.front());
    gHostBlocks.handlesWaiting.pop_front();
  }
}

uint64_t ConfiguredLimit() {
  const uint64_t configured = gHostBlocks.configuredLimit;
  if (gHostBlocks.hostCeiling == UINT64_MAX) return configured;
  const uint64_t room = gHostBlocks.recoveryRoom;
  return std::min(configured, gHostBlocks.hostCeiling - room);
}

// After the host refused memory (to the heap or to anyone else), what the heap holds
// now is the most it will hold for its data, and the room to recover from the out of
// memory comes out of the memory that the guard gave up: the heap's limit takes over
// from the host's refusals, so that the heap fails with out of memory at its own
// allocations and its collections find their reserve, while the rest of what was given
// up serves the rest of the program.
void TakeInHostRefusal() {
  if (!TakeHostRefusal()) return;
  gHostBlocks.hostCeiling = std::min(gHostBlocks.hostCeiling, gHostBlocks.memoryInUse + gHostBlocks.recoveryRoom);
  gHostBlocks.limit = std::min(gHostBlocks.limit, gHostBlocks.memoryInUse);
}

// The selector of a block of `size` counted bytes, or 0 when the limit or the host
// refuses.
uint16_t AllocBlock(uint32_t size) {
  TakeInHostRefusal();
  if (gHostBlocks.memoryInUse + size > gHostBlocks.limit) return 0;
  uint16_t h = NewSelector();
  if (!h) return 0;
  uint8_t* mem = TakeBuffer(size);
  if (!mem) {
    gHostBlocks.selectors.Give(h);
    HostMemoryRefused();
    TakeInHostRefusal();
    return 0;
  }
  gHostBlocks.blocks[h] = {mem, size, nullptr};
  gHeap.selectors.blockMem[h] = mem;
  gHostBlocks.memoryInUse += size;
  return h;
}

void FreeBlock(uint16_t h) {
  Block& b = gHostBlocks.blocks[h];
  gHostBlocks.memoryInUse -= b.size;
  gHeap.selectors.blockMem[h] = nullptr;
  if (gHostBlocks.poisonFreed) {
    // Keep a few freed blocks poisoned so that a stale reference reads garbage tags.
    std::memset(b.mem, kPoison, kBlockBytes);
    gHostBlocks.poisoned.push_back(h);
    if (gHostBlocks.poisoned.size() > kFreedWaiting) {
      uint16_t old = gHostBlocks.poisoned.front();
      gHostBlocks.poisoned.pop_front();
      GiveBackBuffer(gHostBlocks.blocks[old].mem);
      gHostBlocks.blocks[old].mem = nullptr;
      gHeap.selectors.blockMem[old] = nullptr;
      gHostBlocks.selectors.Give(old);
    }
    gHeap.selectors.blockMem[h] = b.mem;  // still readable, never valid
    b.region = nullptr;
    b.size = 0;
    return;
  }
  GiveBackBuffer(b.mem);
  b = Block{};
  gHostBlocks.selectors.Give(h);
}

bool GrowBlock(uint16_t h, uint32_t newSize) {
  TakeInHostRefusal();
  Block& b = gHostBlocks.blocks[h];
  if (newSize > kBlockBytes) return false;
  if (newSize > b.size && gHostBlocks.memoryInUse + (newSize - b.size) > gHostBlocks.limit) return false;
  gHostBlocks.memoryInUse = gHostBlocks.memoryInUse - b.size + newSize;
  b.size = newSize;
  return true;
}

}  // namespace heap_detail
}  // namespace tav
