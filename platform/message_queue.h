#pragma once
// Our message queue: the one road by which events reach the program's handlers.
//
// Qt handlers never run the program's code: they post a message here (a command, a close
// request, a timer, a size change) and return. The pump (pump.h) empties the queue in the
// interpreter's context, in posting order, so every handler runs at Qt-handler depth 0.
// A message posted while the queue is being emptied is handled in the same drain.
//
// A target that is destroyed takes its waiting messages (and its timers) with it, so no
// message ever reaches a dead object.

#include <cstdint>
#include <functional>

#include "platform/byte_string.h"

namespace tav::platform {

class MessageTarget;

struct Message {
  MessageTarget* target = nullptr;
  uint32_t code = 0;
  intptr_t wParam = 0;
  intptr_t lParam = 0;
  ByteString text;  // the text of a typing message
};

class MessageTarget {
 public:
  MessageTarget() = default;
  virtual ~MessageTarget();
  MessageTarget(const MessageTarget&) = delete;
  MessageTarget& operator=(const MessageTarget&) = delete;

  // Runs in the interpreter's context only.
  virtual void HandleMessage(const Message& message) = 0;
};

// Appends a message and wakes a pump that waits. Safe inside Qt handlers.
void PostMessage(MessageTarget* target, uint32_t code, intptr_t wParam = 0, intptr_t lParam = 0,
                 ByteString text = ByteString());
// Handles the message at once (the caller must be outside Qt handlers).
void SendMessage(MessageTarget* target, uint32_t code, intptr_t wParam = 0, intptr_t lParam = 0,
                 ByteString text = ByteString());
// Asks the program to end with `code`: the quit handler runs when the pump reaches it.
void PostQuitMessage(int code);
// Installed by the application: what a quit message does (it may throw to unwind).
// Without one, the pump only records the code (QuitCode).
void SetQuitHandler(std::function<void(int code)> handler);
// The code of the last quit message handled without a quit handler, or -1.
int QuitCode();

bool MessagesWaiting();
// Drops the waiting messages of `target` with `code` (all codes when code is 0).
void RemoveMessages(MessageTarget* target, uint32_t code = 0);
// Drops the waiting timer message of timer `id` of `target`.
void RemoveTimerMessage(MessageTarget* target, int id);
// For the pump: handles every waiting message, those posted meanwhile too. True when at
// least one was handled.
bool DispatchWaitingMessages();

// What the queue tells the timers (timers.h), which sit above it and install this when
// they start their first timer: a target is going away (its timers stop), a timer's
// waiting message was taken (the timer may post again).
struct TimerNotices {
  void (*targetGone)(MessageTarget* target);
  void (*messageTaken)(MessageTarget* target, int id);
};
void SetTimerNotices(const TimerNotices* notices);

}  // namespace tav::platform
