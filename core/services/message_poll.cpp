#include "core/services/message_poll.h"

#include <cstdint>
#include <ctime>

#include "core/heap/error_state.h"

namespace tav {
namespace {

MessagePump gPump = nullptr;
bool gStopRequested = false;
// Milliseconds of a clock that is cheap to read at every loop round; a few milliseconds
// of resolution are plenty for a quarter of a second.
int64_t CoarseNow() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int64_t gLastPump = 0;
constexpr int64_t kPumpInterval = 250;

}  // namespace

void SetMessagePump(MessagePump pump) { gPump = pump; }

void LetMessagesThrough() {
  gLastPump = CoarseNow();
  if (gPump) gPump();
}

void RequestStop() { gStopRequested = true; }
bool StopRequested() { return gStopRequested; }
void ClearStopRequest() { gStopRequested = false; }

bool TakeStopRequest() {
  if (gStopRequested) {
    gStopRequested = false;
    if (!ErrorState.ErrorCode) SetError(kErrorStop);
  }
  return ErrorState.ErrorCode != 0;
}

bool PollKeyboard() {
  if (gPump && CoarseNow() - gLastPump >= kPumpInterval) LetMessagesThrough();
  return TakeStopRequest();
}

}  // namespace tav
