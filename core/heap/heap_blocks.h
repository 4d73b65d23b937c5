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
#include <deque>
#include <type_traits>

#include "core/heap/block_source.h"

namespace tav::heap_detail {

struct Region;

// Every block is kBlockBytes (block_source.h) in host memory, so a region always grows in
// place; what the heap counts against its limit is the header and the capacity.
constexpr uint32_t kHeaderSize = 32;
constexpr uint8_t kPoison = 0xDB;

struct Block {
  uint8_t* mem = nullptr;
  uint32_t size = 0;  // header + capacity, as counted against the limit
  Region* region = nullptr;
};
// The table of blocks is zeroed memory of the host's.
static_assert(std::is_trivially_copyable_v<Block> && std::is_trivially_destructible_v<Block>);

// The numbers from 1 to 65535 that blocks are known by (selectors, handles): from 1 up at
// first, then the one given back last first. First-in first-out, from 65535 down
// and then in the order given back, makes a number come back as late as it can.
class NumberPool {
 public:
  void Reset(bool firstInFirstOut) {
    fifo_ = firstInFirstOut;
    fresh_ = fifo_ ? 65535 : 1;
    given_.clear();
  }
  // 0 when every number is in use.
  uint16_t Take() {
    if (fifo_) {
      if (fresh_ >= 1) return static_cast<uint16_t>(fresh_--);
      if (given_.empty()) return 0;
      const uint16_t h = given_.front();
      given_.pop_front();
      return h;
    }
    if (!given_.empty()) {
      const uint16_t h = given_.back();
      given_.pop_back();
      return h;
    }
    if (fresh_ > 65535) return 0;
    return static_cast<uint16_t>(fresh_++);
  }
  void Give(uint16_t h) { given_.push_back(h); }

 private:
  bool fifo_ = false;
  uint32_t fresh_ = 1;  // the next never handed out
  std::deque<uint16_t> given_;
};

// Under stress a freed block's selector and handle wait this long before they are
// handed out again, so that a stale reference finds a poisoned block.
constexpr size_t kFreedWaiting = 64;

// The blocks and what they count against the limit. Owned by heap_blocks.cpp; the heap's
// release resets it and keeps the table for the next heap.
struct HostBlocks {
  Block* blocks = nullptr;              // by selector, 65536 once the heap is made
  NumberPool selectors;                 // reused first-in first-out under stress
  uint32_t selectorsEnd = 1;            // past the highest selector handed out
  NumberPool handles;
  std::deque<uint16_t> handlesWaiting;  // given back under stress, not yet reusable
  std::deque<uint16_t> poisoned;        // freed blocks kept poisoned under stress

  uint64_t memoryInUse = 0;
  // What blocks may use in all: the configured limit, or more for a while when live
  // data fill it (LeaveRoomToRecover).
  uint64_t limit = 0;
  // What the host gave when it first refused more: the heap never holds more after
  // that, and leaves room below it to recover, until the host gives again.
  uint64_t hostCeiling = UINT64_MAX;
  // What the heap was set up with: the limit it was given, the room to recover from an
  // out of memory (two fresh regions: one for the line and the report, one for a copy),
  // and whether freed blocks wait poisoned (stress mode).
  uint64_t configuredLimit = 0;
  uint64_t recoveryRoom = 0;
  bool poisonFreed = false;
};
extern HostBlocks gHostBlocks;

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
