/*
 * Keeps one Qt timer for each pair of target and number, and turns its timeouts into queued timer
 * messages. A timeout posts only while the record's flag is clear, and then sets it; the notice
 * that the message was taken clears it. Timeouts in between are dropped, not counted.
 */
#include "platform/timers.h"

#include <QTimer>
#include <map>
#include <memory>
#include <utility>

#include "platform/message_queue.h"
#include "platform/window_messages.h"

namespace tav::platform {
namespace {

struct TimerRecord {
  std::unique_ptr<QTimer> timer;
  bool messageWaiting = false;
};

using TimerKey = std::pair<MessageTarget*, int>;

std::map<TimerKey, TimerRecord>& Timers() {
  static std::map<TimerKey, TimerRecord> timers;
  return timers;
}

void TimerMessageTaken(MessageTarget* target, int id) {
  auto it = Timers().find({target, id});
  if (it != Timers().end()) it->second.messageWaiting = false;
}

// What the message queue tells the timers; installed with the first timer, since until
// then there is nothing to tell.
constexpr TimerNotices kTimerNotices{KillTimers, TimerMessageTaken};

}  // namespace

void SetTimer(MessageTarget* target, int id, int ms) {
  SetTimerNotices(&kTimerNotices);
  // A restart finds the old record, so a message still waiting goes on holding back new ones.
  TimerRecord& record = Timers()[{target, id}];
  if (!record.timer) {
    record.timer = std::make_unique<QTimer>();
    record.timer->setTimerType(Qt::PreciseTimer);
    // Runs under Qt's dispatcher: it only posts.
    QObject::connect(record.timer.get(), &QTimer::timeout, [target, id] {
      auto it = Timers().find({target, id});
      if (it == Timers().end() || it->second.messageWaiting) return;
      it->second.messageWaiting = true;
      PostMessage(target, kWmTimer, id);
    });
  }
  // Qt fires a zero-interval timer on every pass of the event loop, so 0 becomes 1 ms.
  record.timer->start(ms < 1 ? 1 : ms);
}

// Erasing the record first destroys its QTimer, so no later timeout can post behind the removal.
void KillTimer(MessageTarget* target, int id) {
  auto it = Timers().find({target, id});
  if (it == Timers().end()) return;
  Timers().erase(it);
  RemoveTimerMessage(target, id);
}

bool TimerRunning(MessageTarget* target, int id) { return Timers().contains({target, id}); }

void KillTimers(MessageTarget* target) {
  std::erase_if(Timers(), [target](const auto& entry) { return entry.first.first == target; });
}


}  // namespace tav::platform
