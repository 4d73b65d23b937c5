#pragma once
// Letting window messages through while a program runs, and the stop request.
//
// The evaluator calls PollKeyboard at every procedure call, line end and loop round; at
// most every 250 ms it runs the message pump that the frame installed. STOP (F12, the
// STOP button, Ctrl+Break) only requests a stop; the poll turns the request into error
// 25, which the evaluator takes like any other error.

namespace tav {

using MessagePump = void (*)();

// The pump that lets queued messages through; null for none (tests, start-up).
void SetMessagePump(MessagePump pump);
// Runs the pump now, whatever the time.
void LetMessagesThrough();

void RequestStop();
bool StopRequested();
void ClearStopRequest();
// A wait that ends on a stop request takes the request as error 25 at once, as the poll
// would: the waiting primitive or reader then fails with it, and no later wait ends on
// the same request again. True when `ErrorCode` is set afterwards.
bool TakeStopRequest();

// True when `ErrorCode` is set afterwards (a stop request becomes error 25 here).
bool PollKeyboard();

}  // namespace tav
