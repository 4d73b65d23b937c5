/*
 * Shows the cursors as the application's override cursor while an event filter on the whole
 * application watches the input. TryCursors pumps events until the filter sets its ended flag or a
 * stop is requested. The filter lives on that function's stack, so it must be removed before the
 * function returns, and the one override set must be restored.
 */
#include "media/cursor_trial.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "core/services/message_poll.h"
#include "platform/pump.h"

namespace tav {
namespace {

class Trial : public QObject {
 public:
  Trial(const QCursor& normal, const QCursor& pressed, QWidget* endButton)
      : normal_(normal), pressed_(pressed), endButton_(endButton) {}

  bool ended = false;

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::ShortcutOverride:
        ended = true;
        return true;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || OnEndButton(target)) {
          ended = true;
          return true;
        }
        QApplication::changeOverrideCursor(pressed_);
        // Passing the press on keeps the left button working in the program; only a press that
        // ends the trial is swallowed.
        return false;
      }
      case QEvent::MouseButtonRelease:
        QApplication::changeOverrideCursor(normal_);
        return false;
      case QEvent::MouseMove: return false;
      case QEvent::KeyRelease:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::InputMethod: return true;
      default: return false;
    }
  }

 private:
  bool OnEndButton(QObject* target) const {
    auto* widget = qobject_cast<QWidget*>(target);
    // A press may reach a child of the button instead, so its descendants count as well. A null
    // button matches nothing.
    return widget != nullptr && endButton_ != nullptr && (widget == endButton_ || endButton_->isAncestorOf(widget));
  }

  QCursor normal_, pressed_;
  QWidget* endButton_;
};

}  // namespace

void TryCursors(const QCursor& normal, const QCursor& pressed, QWidget* endButton) {
  Trial trial(normal, pressed, endButton);
  QApplication::setOverrideCursor(normal);
  qApp->installEventFilter(&trial);
  while (!trial.ended && !StopRequested()) platform::pump(platform::PumpWait::kWait);
  qApp->removeEventFilter(&trial);
  QApplication::restoreOverrideCursor();
}

}  // namespace tav
