/*
 * Runs the installed pump from PollKeyboard, at least 250 ms apart, and turns a pending stop
 * request into an error there.
 */
#include "core/message_poll.h"

#include <chrono>

#include "core/error_state.h"

namespace tav {
namespace {

MessagePump gPump = nullptr;
bool gStopRequested = false;
std::chrono::steady_clock::time_point gLastPump;
constexpr auto kPumpInterval = std::chrono::milliseconds(250);

}  // namespace

void SetMessagePump(MessagePump pump) { gPump = pump; }

void LetMessagesThrough() {
  // Set before the pump runs, so a poll made inside it does not start it again at once.
  gLastPump = std::chrono::steady_clock::now();
  if (gPump) gPump();
}

void RequestStop() { gStopRequested = true; }
bool StopRequested() { return gStopRequested; }
void ClearStopRequest() { gStopRequested = false; }

bool PollKeyboard() {
  if (gPump && std::chrono::steady_clock::now() - gLastPump >= kPumpInterval) LetMessagesThrough();
  if (gStopRequested) {
    // The request is used up even when an earlier error stands and is kept.
    gStopRequested = false;
    if (!ErrorCode) SetError(kErrorStop);
  }
  return ErrorCode != 0;
}

}  // namespace tav
