/*
 * Keeps the stop request in one atomic flag; relaxed order suffices because the flag guards no
 * other data.
 */
#include "core/stop_request.h"

#include <atomic>

namespace tav {
namespace {
std::atomic<bool> gStopRequested{false};
}

bool StopRequested() { return gStopRequested.load(std::memory_order_relaxed); }
void RequestStop() { gStopRequested.store(true, std::memory_order_relaxed); }
void ClearStopRequest() { gStopRequested.store(false, std::memory_order_relaxed); }

}  // namespace tav
