#include "core/heap/host_memory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

#include "core/codes/error_numbers.h"
#include "core/heap/internal_error.h"

namespace tav {
namespace {

void* gHeldBack = nullptr;
size_t gHeldBackSize = 0;
bool gRefused = false;
bool gInstalled = false;

// Called by operator new when the host refused: the block held back makes room for the
// retry; without one nothing can be done but to end the program as its fault.
void OnNewFailure() {
  if (!HostMemoryRefused()) InternalError(kInternalHostMemoryExhausted);
}

}  // namespace

bool InstallHostMemoryGuard(size_t heldBack) {
  gHeldBackSize = heldBack;
  gRefused = false;
  if (!gHeldBack) gHeldBack = std::malloc(heldBack);
  gInstalled = true;
  std::set_new_handler(OnNewFailure);
  return gHeldBack != nullptr;
}

void RemoveHostMemoryGuard() {
  gRefused = false;
  if (!gInstalled) return;
  std::set_new_handler(nullptr);
  std::free(gHeldBack);
  gHeldBack = nullptr;
  gInstalled = false;
}

bool HostHasRoomFor(size_t bytes) {
  // A mapping of its own, so that the allocator's thresholds stay as they were.
  void* room = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (room == MAP_FAILED) return false;
  munmap(room, bytes);
  return true;
}

bool HostMemoryRefused() {
  gRefused = true;
  if (!gHeldBack) return false;
  std::free(gHeldBack);
  gHeldBack = nullptr;
  return true;
}

bool TakeHostRefusal() {
  const bool refused = gRefused;
  gRefused = false;
  return refused;
}

bool HoldBackAgain() {
  if (!gInstalled || gHeldBack) return gHeldBack != nullptr;
  gHeldBack = std::malloc(gHeldBackSize);
  return gHeldBack != nullptr;
}

bool HoldingBack() { return gHeldBack != nullptr; }

}  // namespace tav
