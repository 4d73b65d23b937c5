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

constexpr int64_t kPumpInterval = 250;

// The pump is due once the coarse clock reads `kPumpInterval` milliseconds after its last
// run: from the second `dueSecond` on, or within that second from `dueNanoseconds` on (a
// whole millisecond), so that the poll compares the clock's two fields and divides
// nothing. Zero at start: the first poll lets messages through.
struct PumpDue {
  time_t dueSecond = 0;
  long dueNanoseconds = 0;
};
PumpDue gDue;

}  // namespace

void SetMessagePump(MessagePump pump) { gPump = pump; }

void LetMessagesThrough() {
  const int64_t due = CoarseNow() + kPumpInterval;
  gDue.dueSecond = static_cast<time_t>(due / 1000);
  gDue.dueNanoseconds = static_cast<long>(due % 1000) * 1000000;
  if (gPump) gPump();
}

void RequestStop() { gStopRequested = true; }
bool StopRequested() { return gStopRequested; }
void ClearStopRequest() { gStopRequested = false; }

namespace {
// TakeStopRequest, inline in the poll.
[[gnu::always_inline]] inline bool TakeStop() {
  if (gStopRequested) {
    gStopRequested = false;
    if (!ErrorState.ErrorCode) SetError(kErrorStop);
  }
  return ErrorState.ErrorCode != 0;
}
}  // namespace

bool TakeStopRequest() { return TakeStop(); }

bool PollKeyboard() {
  if (gPump) {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    if (ts.tv_sec > gDue.dueSecond || (ts.tv_sec == gDue.dueSecond && ts.tv_nsec >= gDue.dueNanoseconds))
      LetMessagesThrough();
  }
  return TakeStop();
}

}  // namespace tav
