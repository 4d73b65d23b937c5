#pragma once
// Timers of our windows: after every `ms` milliseconds a timer message (kWmTimer with the
// timer's number in wParam) is posted to its target, until the timer is killed. At most
// one message per timer waits in the queue; killing a timer also drops its waiting
// message. All timers are precise timers, so short waits keep their length.

namespace tav::platform {

class MessageTarget;

// Starts or restarts timer `id` of `target`.
void SetTimer(MessageTarget* target, int id, int ms);
void KillTimer(MessageTarget* target, int id);
bool TimerRunning(MessageTarget* target, int id);
// Kills every timer of the target; the message queue does so for a target that is going
// away.
void KillTimers(MessageTarget* target);

}  // namespace tav::platform
