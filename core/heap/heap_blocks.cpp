#include "core/heap/heap_blocks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/heap/block_source.h"
#include "core/heap/heap_state.h"
#include "core/heap/host_memory.h"

namespace tav {

namespace heap_detail {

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
uint8_t* TakeBuffer(uint32_t size) { return Source().Take(gHeap.host.hostCeiling == UINT64_MAX, size); }

void GiveBackBuffer(uint8_t* mem) { Source().Give(mem); }

uint16_t NewSelector() {
  const uint16_t h = gHeap.host.selectors.Take();
  if (h >= gHeap.host.selectorsEnd) gHeap.host.selectorsEnd = h + 1u;
  return h;
}

}  // namespace

bool MakeBlockTable() {
  // Zeroed memory of the host's is empty blocks; its pages are made as they are used.
  if (!gHeap.host.blocks) gHeap.host.blocks = static_cast<Block*>(std::calloc(65536, sizeof(Block)));
  return gHeap.host.blocks != nullptr;
}

uint32_t ReleaseHostBlocks() {
  // Every block, handed out or free, goes back to the host at once; only the selectors
  // handed out have anything to reset. The block table is kept for the next heap.
  const uint32_t used = gHeap.host.selectorsEnd;
  Block* const blocks = gHeap.host.blocks;
  Source().Release();
  std::fill_n(blocks, used, Block{});
  gHeap.host = HostBlocks{};
  gHeap.host.blocks = blocks;
  std::fill_n(gHeap.selectors.blockMem, used, nullptr);
  return used;
}

void GiveBackHandle(uint16_t h) {
  if (!gHeap.host.poisonFreed) {
    gHeap.host.handles.Give(h);
    return;
  }
  gHeap.host.handlesWaiting.push_back(h);
  if (gHeap.host.handlesWaiting.size() > kFreedWaiting) {
    gHeap.host.handles.Give(gHeap.host.handlesWaiting.front());
    gHeap.host.handlesWaiting.pop_front();
  }
}

uint64_t ConfiguredLimit() {
  const uint64_t configured = gHeap.host.configuredLimit;
  if (gHeap.host.hostCeiling == UINT64_MAX) return configured;
  const uint64_t room = gHeap.host.recoveryRoom;
  return std::min(configured, gHeap.host.hostCeiling - room);
}

// After the host refused memory (to the heap or to anyone else), what the heap holds
// now is the most it will hold for its data, and the room to recover from the out of
// memory comes out of the memory that the guard gave up: the heap's limit takes over
// from the host's refusals, so that the heap fails with out of memory at its own
// allocations and its collections find their reserve, while the rest of what was given
// up serves the rest of the program.
void TakeInHostRefusal() {
  if (!TakeHostRefusal()) return;
  gHeap.host.hostCeiling = std::min(gHeap.host.hostCeiling, gHeap.host.memoryInUse + gHeap.host.recoveryRoom);
  gHeap.host.limit = std::min(gHeap.host.limit, gHeap.host.memoryInUse);
}

// The selector of a block of `size` counted bytes, or 0 when the limit or the host
// refuses.
uint16_t AllocBlock(uint32_t size) {
  TakeInHostRefusal();
  if (gHeap.host.memoryInUse + size > gHeap.host.limit) return 0;
  uint16_t h = NewSelector();
  if (!h) return 0;
  uint8_t* mem = TakeBuffer(size);
  if (!mem) {
    gHeap.host.selectors.Give(h);
    HostMemoryRefused();
    TakeInHostRefusal();
    return 0;
  }
  gHeap.host.blocks[h] = {mem, size, nullptr};
  gHeap.selectors.blockMem[h] = mem;
  gHeap.host.memoryInUse += size;
  return h;
}

void FreeBlock(uint16_t h) {
  Block& b = gHeap.host.blocks[h];
  gHeap.host.memoryInUse -= b.size;
  gHeap.selectors.blockMem[h] = nullptr;
  if (gHeap.host.poisonFreed) {
    // Keep a few freed blocks poisoned so that a stale reference reads garbage tags.
    std::memset(b.mem, kPoison, kBlockBytes);
    gHeap.host.poisoned.push_back(h);
    if (gHeap.host.poisoned.size() > kFreedWaiting) {
      uint16_t old = gHeap.host.poisoned.front();
      gHeap.host.poisoned.pop_front();
      GiveBackBuffer(gHeap.host.blocks[old].mem);
      gHeap.host.blocks[old].mem = nullptr;
      gHeap.selectors.blockMem[old] = nullptr;
      gHeap.host.selectors.Give(old);
    }
    gHeap.selectors.blockMem[h] = b.mem;  // still readable, never valid
    b.region = nullptr;
    b.size = 0;
    return;
  }
  GiveBackBuffer(b.mem);
  b = Block{};
  gHeap.host.selectors.Give(h);
}

bool GrowBlock(uint16_t h, uint32_t newSize) {
  TakeInHostRefusal();
  Block& b = gHeap.host.blocks[h];
  if (newSize > kBlockBytes) return false;
  if (newSize > b.size && gHeap.host.memoryInUse + (newSize - b.size) > gHeap.host.limit) return false;
  gHeap.host.memoryInUse = gHeap.host.memoryInUse - b.size + newSize;
  b.size = newSize;
  return true;
}

}  // namespace heap_detail
}  // namespace tav
