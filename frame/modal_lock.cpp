/*
 * Keeps the user out of all windows but the one in use while a modal dialog or wait runs.
 * DisableOtherWindows counts the lock and gathers the windows it disables in a list; the caller
 * must hand that list to EnableOtherWindows to end the lock. The event filter, installed once for
 * the application, drops input meant for a locked window.
 */
#include "frame/modal_lock.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>

#include "frame/logo_window.h"
#include "frame/main_window_handle.h"

namespace tav {
namespace {

int gLocks = 0;

bool IsInputEvent(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

class ModalInputFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only a close coming from the window system counts as input; one the program asks for passes,
    // so code can still close a locked window.
    bool input = IsInputEvent(event->type()) || (event->type() == QEvent::Close && event->spontaneous());
    // An application filter also sees events of objects that are not widgets; the cast below needs
    // this test first.
    if (!input || !watched->isWidgetType()) return false;
    if (!LogoWindow::InputLocked(static_cast<QWidget*>(watched))) return false;
    event->ignore();
    return true;
  }
};

}  // namespace

std::unique_ptr<ModalLockList> DisableOtherWindows(LogoWindow* keep) {
  auto list = std::make_unique<ModalLockList>();
  ++gLocks;
  LogoWindow* main = MainWindowBase();
  if (main != nullptr) {
    // Only a window still enabled is recorded, so ending an inner lock does not enable what an
    // outer one disabled.
    if (main->IsEnabled() && main != keep) {
      main->Enable(false);
      list->Add(main);
    }
    main->ModalLock(keep, *list);
  }
  return list;
}

void EnableOtherWindows(std::unique_ptr<ModalLockList> list) {
  if (!list) return;
  if (gLocks > 0) --gLocks;
  list->EnableAll();
}

bool ModalLockActive() { return gLocks > 0; }

void InstallModalInputFilter() {
  static QPointer<ModalInputFilter> filter;
  // The application owns the filter; when it is destroyed, the pointer turns null and a later
  // application gets a new filter.
  if (!filter.isNull() || QCoreApplication::instance() == nullptr) return;
  filter = new ModalInputFilter(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(filter);
}

}  // namespace tav
