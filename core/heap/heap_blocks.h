#pragma once
// Host blocks: the memory that regions live in, one block of the host's for each
// selector, counted against the heap's limit. The blocks come from block_source.h.
//
// Invariants:
// - Every block is kBlockBytes of host memory, so a region grows and shrinks in place;
//   what counts against the limit is the block's counted size (region header and
//   capacity). `memoryInUse` is the sum of the counted sizes of the blocks handed out,
//   the reserve's included, and no block is handed out or grown past `limit`.
// - Once the host refused memory the heap never holds more than `hostCeiling`, until the
//   guard of the host's memory holds its block back again.
// - gHeap.selectors.blockMem[selector] is the block's memory while a region holds it (under stress also
//   while a freed block waits poisoned, never valid); null otherwise, and for the reserve.
// - Selectors and handles are numbers from 1 to 65535. Under stress a freed one waits
//   kFreedWaiting frees before it is handed out again, so that a stale reference finds a
//   poisoned block.

#include <cstddef>
#include <cstdint>

#include "core/heap/block_source.h"
#include "core/heap/heap_state.h"

namespace tav::heap_detail {

// Every block is kBlockBytes (block_source.h) in host memory, so a region always grows in
// place; what the heap counts against its limit is the header and the capacity.
constexpr uint32_t kHeaderSize = 32;
constexpr uint8_t kPoison = 0xDB;

// Under stress a freed block's selector and handle wait this long before they are
// handed out again, so that a stale reference finds a poisoned block.
constexpr size_t kFreedWaiting = 64;

// Makes the table of blocks once; false when the host refuses it.
bool MakeBlockTable();
// Gives every block back to the host and empties the record, keeping the table.
// Returns the end of the selectors that were handed out.
uint32_t ReleaseHostBlocks();

// The selector of a block of `size` counted bytes, or 0 when the limit or the host
// refuses.
uint16_t AllocBlock(uint32_t size);
void FreeBlock(uint16_t h);
// Grows or shrinks the block's counted size in place; false past the limit.
bool GrowBlock(uint16_t h, uint32_t newSize);
void GiveBackHandle(uint16_t h);

// The configured limit, below the host's ceiling by the room to recover.
uint64_t ConfiguredLimit();
// After the host refused memory: the heap's limit takes over from the host's refusals.
void TakeInHostRefusal();

}  // namespace tav::heap_detail
