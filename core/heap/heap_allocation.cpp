/*
 * Hands out heap bytes by advancing the used end of a chain's head region. A head that is too
 * short is collected or replaced by a fresh region, with a whole clean as the last resort before
 * the error; otherwise at most one due region of the queue is collected. The same whole clean lets
 * the memory limit be set from live data alone.
 */
#include "core/heap/heap_allocation.h"

#include <algorithm>

#include "core/codes/error_numbers.h"
#include "core/heap/catch_point.h"
#include "core/heap/collector.h"
#include "core/heap/error_state.h"
#include "core/heap/heap_blocks.h"
#include "core/heap/heap_regions.h"
#include "core/heap/heap_state.h"
#include "core/heap/host_memory.h"
#include "core/heap/internal_error.h"

namespace tav {

using namespace heap_detail;

namespace {

[[noreturn]] void OutOfMemory() {
  if (!CatchPointExists()) InternalError(kInternalOutOfMemoryAtStart);
  SetError(kErrorOutOfMemory);
  JumpToCatchPoint();
}

// The reserve is refused here, so null can come back while a collection still has room for its
// copy. The caller must move the chain's head.
Region* NewNewest(Region* r) {
  return CreateRegion(gHeap.regions.maxRegion, r->kind, static_cast<uint16_t>(r->number + 1), 0, nullptr, r,
                      false);
}

}  // namespace

Value CleanIfNeeded(uint32_t n, Chain chain) {
  if (gHeap.regions.collecting) InternalError(kInternalHeapCheckFailed);
  gHeap.regions.allocationCounter += n;
  ChainHeadVar& head = chain == Chain::kCells ? gHeap.regions.cellRegions : gHeap.regions.nameRegions;

  if (gHeap.regions.stress && chain == Chain::kCells) StressCollect();

  if (FreeBytes(head) < n) {
    if (chain == Chain::kCells) CollectNewest(head, gHeap.regions.lowWater);
    Region* r = head;
    // With a capacity of 1000, more than 800 bytes used is too full; after 20 collections the
    // region must also be down to lowWater.
    bool roomy = FreeBytes(r) >= n && r->used <= r->capacity - r->capacity / 5 &&
                 (r->collections <= 20 || r->used <= gHeap.regions.lowWater);
    if (!roomy) {
      Region* fresh = NewNewest(r);
      if (!fresh && FreeBytes(r) < n) {
        BigClean();
        // The clean may have replaced the head, so it is read again.
        r = head;
        fresh = NewNewest(r);
      }
      if (fresh) {
        head = fresh;
        if (chain == Chain::kCells) {
          // A count of 0 would give a delay of 0 and make the region due at once.
          r->collections = 1;
          QueueRegion(r);
        }
      }
    }
  } else if (!gHeap.regions.queue.empty() &&
             static_cast<int64_t>(gHeap.regions.allocationCounter) >= gHeap.regions.queue.front().deadline) {
    Region* q = QueueHead();
    Dequeue(q);
    CollectRegion(q, true, gHeap.regions.lowWater);
    if (q && !q->queued && q != gHeap.regions.cellRegions) QueueRegion(q);
  }

  Region* r = head;
  if (FreeBytes(r) < n) OutOfMemory();
  // Selector 3 with 0x40 bytes used gives 0x00030040.
  uint32_t raw = (uint32_t(r->block) << 16) | r->used;
  r->used = static_cast<uint16_t>(r->used + n);
  return HeapAccess::Make(raw);
}

Value AllocateCellsWithoutCollecting(uint32_t n) { return TakeCellsWithoutCollecting(n); }

void LeaveRoomToRecover() {
  TakeInHostRefusal();
  // Once the memory held back for a refusal can be had again, the host gives again.
  if (gHeap.host.hostCeiling != UINT64_MAX && HoldBackAgain()) gHeap.host.hostCeiling = UINT64_MAX;
  const uint64_t room = gHeap.host.recoveryRoom;
  const uint64_t configured = ConfiguredLimit();
  if (gHeap.host.memoryInUse + room <= configured) {
    gHeap.host.limit = configured;
    return;
  }
  // Only what is live counts: garbage would otherwise raise the limit line by line.
  BigClean();
  // With 100 configured, 95 live and room 10, the limit becomes 105, unless the host's ceiling is
  // lower.
  gHeap.host.limit = std::min(std::max(configured, gHeap.host.memoryInUse + room), gHeap.host.hostCeiling);
}

void BigClean() {
  // A picture that cannot be made before the heap exists has nothing to clean for it.
  if (!gHeap.regions.initialised) return;
  EmptyQueue();
  for (int pass = 0; pass < 2; ++pass) {
    CollectNewest(gHeap.regions.cellRegions, gHeap.regions.mergeLimit);
    CollectOlderRegions(gHeap.regions.mergeLimit);
  }
  RequeueAll();
}

}  // namespace tav
