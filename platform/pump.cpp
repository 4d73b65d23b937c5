#include "platform/pump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>

#include "platform/backed_widget.h"
#include "platform/message_queue.h"
#include "platform/qt_handler_depth.h"

namespace tav::platform {
namespace {

// Enough rounds for a burst of input; a source that never runs dry (a 0 ms timer) cannot
// starve our own queue.
constexpr int kQtRounds = 64;

}  // namespace

void pump(PumpWait wait) {
  CheckOutsideQtHandlers("pump");
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher != nullptr) {
    if (wait == PumpWait::kWait && !MessagesWaiting() && !PaintsPending()) {
      dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    for (int round = 0; round < kQtRounds; ++round) {
      if (!dispatcher->processEvents(QEventLoop::AllEvents)) break;
    }
  }
  DispatchWaitingMessages();
  RunPendingPaints();
  if (QCoreApplication::instance() != nullptr) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace tav::platform
