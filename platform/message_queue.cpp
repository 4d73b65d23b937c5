/*
 * Holds posted messages in one queue and hands each to its target, or to the quit handler when it
 * has no target. Posting only appends and wakes the event dispatcher; DispatchWaitingMessages and
 * SendMessage both run handlers through Dispatch, which first checks that no Qt handler is active.
 * Queue, quit state and timer notices share one static state without a lock.
 */
#include "platform/message_queue.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <deque>

#include "platform/qt_handler_depth.h"
#include "platform/window_messages.h"

namespace tav::platform {
namespace {

struct QueueState {
  std::deque<Message> messages;
  std::function<void(int)> quitHandler;
  int quitCode = -1;
  const TimerNotices* timers = nullptr;
};

QueueState& State() {
  static QueueState state;
  return state;
}

// Quit messages carry no target; their code travels in wParam.
constexpr uint32_t kQuit = 0x0012;

void WakeDispatcher() {
  // Before the application object exists there is nothing to wake; the message simply waits in the
  // queue.
  if (QCoreApplication::instance() == nullptr) return;
  if (auto* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
}

void Dispatch(const Message& message) {
  CheckOutsideQtHandlers("message dispatch");
  if (message.target == nullptr) {
    if (message.code != kQuit) return;
    QueueState& state = State();
    int code = static_cast<int>(message.wParam);
    if (state.quitHandler) {
      state.quitHandler(code);
    } else {
      state.quitCode = code;
    }
    return;
  }
  // The timers are told before the handler runs, since the handler may destroy the target or
  // throw.
  if (message.code == kWmTimer && State().timers)
    State().timers->messageTaken(message.target, static_cast<int>(message.wParam));
  message.target->HandleMessage(message);
}

}  // namespace

MessageTarget::~MessageTarget() {
  // The timers go first, so a timer message still waiting after that is removed by the next call.
  if (State().timers) State().timers->targetGone(this);
  RemoveMessages(this);
}

void PostMessage(MessageTarget* target, uint32_t code, intptr_t wParam, intptr_t lParam, ByteString text) {
  State().messages.push_back(Message{target, code, wParam, lParam, std::move(text)});
  WakeDispatcher();
}

void SendMessage(MessageTarget* target, uint32_t code, intptr_t wParam, intptr_t lParam, ByteString text) {
  Dispatch(Message{target, code, wParam, lParam, std::move(text)});
}

void PostQuitMessage(int code) {
  State().messages.push_back(Message{nullptr, kQuit, code, 0, ByteString()});
  WakeDispatcher();
}

void SetQuitHandler(std::function<void(int code)> handler) { State().quitHandler = std::move(handler); }

int QuitCode() { return State().quitCode; }

bool MessagesWaiting() { return !State().messages.empty(); }

void RemoveMessages(MessageTarget* target, uint32_t code) {
  std::erase_if(State().messages, [&](const Message& m) {
    return m.target == target && (code == 0 || m.code == code);
  });
}

void RemoveTimerMessage(MessageTarget* target, int id) {
  std::erase_if(State().messages, [&](const Message& m) {
    return m.target == target && m.code == kWmTimer && m.wParam == id;
  });
}

// Only the pointer is kept, so the notices must outlive their use by the queue.
void SetTimerNotices(const TimerNotices* notices) { State().timers = notices; }

bool DispatchWaitingMessages() {
  QueueState& state = State();
  bool any = false;
  // The message leaves the queue before it is handled, so a handler that throws does not get it
  // again, and a nested drain continues with the next one. Testing for empty on each round picks
  // up messages that handlers post.
  while (!state.messages.empty()) {
    Message message = std::move(state.messages.front());
    state.messages.pop_front();
    any = true;
    Dispatch(message);
  }
  return any;
}

}  // namespace tav::platform
