#include "core/services/message_poll.h"

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>

#include "core/heap/error_state.h"

namespace tav {
namespace {

// Milliseconds of a clock that is cheap to read at every loop round; a few milliseconds
// of resolution are plenty for a quarter of a second.
int64_t CoarseNow() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

constexpr int64_t kPumpInterval = 250;

// The poll's state.
//
// The pump is due `kPumpInterval` milliseconds after its last run. The ticker, a thread of
// its own, sleeps until then and raises `pumpDue`, so that the poll at every loop round
// reads one flag where it would read the clock (a read of the coarse clock costs about as
// much as a pass of the smallest loop body). It is started with the first pump and runs
// until the program ends; it reads `dueMilliseconds`, writes `pumpDue` and touches nothing
// else. Where no thread can be had (no room for even its small stack), the poll reads the
// clock against `dueMilliseconds` itself. Zero at start and the flag up: the first poll
// lets messages through.
struct PollState {
  MessagePump pump = nullptr;
  bool stopRequested = false;
  bool ticking = false;
  std::atomic<bool> pumpDue{true};
  std::atomic<int64_t> dueMilliseconds{0};
};
PollState gPoll;

void SleepUntil(int64_t milliseconds) {
  const timespec at{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

void* Tick(void*) {
  for (;;) {
    if (gPoll.pumpDue.load(std::memory_order_relaxed)) {
      // The flag is up until a poll runs the pump, which sets the next due time.
      SleepUntil(CoarseNow() + kPumpInterval);
      continue;
    }
    const int64_t due = gPoll.dueMilliseconds.load(std::memory_order_relaxed);
    SleepUntil(due);
    // A pump that ran meanwhile set a later due time of its own.
    if (gPoll.dueMilliseconds.load(std::memory_order_relaxed) == due) gPoll.pumpDue.store(true, std::memory_order_relaxed);
  }
  return nullptr;
}

void StartTicker() {
  if (gPoll.ticking) return;
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return;
  pthread_t thread;
  // The ticker's own frames take a few hundred bytes.
  constexpr size_t kTickerStack = 64 * 1024;
  const bool started = pthread_attr_setstacksize(&attr, kTickerStack) == 0 &&
                       pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED) == 0 &&
                       pthread_create(&thread, &attr, Tick, nullptr) == 0;
  pthread_attr_destroy(&attr);
  gPoll.ticking = started;
}

// Whether the pump is due: the ticker's flag, or the clock where there is no ticker.
[[gnu::always_inline]] inline bool PumpDueNow() {
  if (gPoll.ticking) return gPoll.pumpDue.load(std::memory_order_relaxed);
  return CoarseNow() >= gPoll.dueMilliseconds.load(std::memory_order_relaxed);
}

}  // namespace

void SetMessagePump(MessagePump pump) {
  gPoll.pump = pump;
  if (pump) StartTicker();
}

void LetMessagesThrough() {
  const int64_t due = CoarseNow() + kPumpInterval;
  // Set before the pump runs, so that a tick during the pump is not lost.
  gPoll.dueMilliseconds.store(due, std::memory_order_relaxed);
  gPoll.pumpDue.store(false, std::memory_order_relaxed);
  if (gPoll.pump) gPoll.pump();
}

void RequestStop() { gPoll.stopRequested = true; }
bool StopRequested() { return gPoll.stopRequested; }
void ClearStopRequest() { gPoll.stopRequested = false; }

namespace {
// TakeStopRequest, inline in the poll.
[[gnu::always_inline]] inline bool TakeStop() {
  if (gPoll.stopRequested) {
    gPoll.stopRequested = false;
    if (!ErrorState.ErrorCode) SetError(kErrorStop);
  }
  return ErrorState.ErrorCode != 0;
}
}  // namespace

bool TakeStopRequest() { return TakeStop(); }

bool PollKeyboard() {
  if (gPoll.pump && PumpDueNow()) LetMessagesThrough();
  return TakeStop();
}

}  // namespace tav
