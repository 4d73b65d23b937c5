#pragma once
// The regions' life and their queue: making a region, taking it out of its chain, giving
// it back (or keeping it as the reserve), and queuing older cell regions for their
// collection. What a region is and what it keeps true: core/heap/region.h.

#include <cstdint>

#include "core/heap/region.h"

namespace tav::heap_detail {

// A region of `capacity` linked between the two neighbours, or null when no block can be
// had. Only a collection's copy may spend the reserve (mayUseReserve): a heap grown into
// it could never collect again, since every collection needs room for its copy.
Region* CreateRegion(uint16_t capacity, uint16_t kind, uint16_t number, uint16_t collections,
                     Region* younger, Region* older, bool mayUseReserve);
// Takes the region out of its chain; the younger regions' numbers drop by one.
void UnlinkRegion(Region* r);
// Gives the region's block back, or keeps it as the reserve when it is the larger.
void FreeRegion(Region* r);
void FreeReserve();
// The head of the chain the region belongs to.
ChainHeadVar& ChainHead(const Region* r);
// Deletes the region objects kept for reuse (the heap's release).
void DropSpareRegions();

// The queue.
Region* QueueHead();
void Dequeue(Region* r);
// Queues the region at a deadline that backs off with the collections it survived.
void QueueRegion(Region* r);
void EmptyQueue();

}  // namespace tav::heap_detail
