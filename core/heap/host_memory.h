#pragma once
// The host's memory when it runs short (an address-space limit, a full machine): a block
// held back from the start is given up at the first refusal, so that what runs then (the
// collector's bookkeeping, the error report, the window system) still gets its memory,
// and the heap takes the refusal as its limit and fails with out of memory at its next
// allocation. A refusal with nothing held back any more is the internal error that ends
// the program: operator new never throws std::bad_alloc while the guard is installed.

#include <cstddef>

namespace tav {

inline constexpr size_t kHeldBackBytes = size_t{8} << 20;
// What the start asks of the host past the block held back (the window system's and the
// font library's first needs, a thread's stack, the first regions of the heap). Those
// libraries do not all survive a refusal, so the start makes sure of it first.
inline constexpr size_t kStartRoomBytes = size_t{24} << 20;

// Holds back the block and makes operator new ask the guard before it gives up. The
// program installs it at its start; false when the block cannot be had.
bool InstallHostMemoryGuard(size_t heldBack = kHeldBackBytes);
void RemoveHostMemoryGuard();
// Whether the host would give this much more memory now (under an address-space limit,
// its room); asks for it and gives it back at once.
bool HostHasRoomFor(size_t bytes);

// A host allocation failed (operator new's, or the heap's own blocks'): the block held
// back is given up; false when none was held back.
bool HostMemoryRefused();
// Whether the host refused memory since the last call, which clears it.
bool TakeHostRefusal();
// Tries to hold the block back again once memory has been freed; true when it is held.
bool HoldBackAgain();
bool HoldingBack();

}  // namespace tav
